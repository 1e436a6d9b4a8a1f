/*
 * Makes writes to one folder run out of space, either on a small tmpfs that Fill packs with
 * page-sized files or, when the mount fails, through a write hook that counts down a byte budget.
 * The hook keeps its folder and budget in file-wide variables, so a later Fill on another
 * unmounted folder replaces them. The destructor takes the hook out before it leaves and unmounts
 * the folder.
 */
#include "support/full_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "runtime/output_file.h"

namespace {

constexpr std::size_t kPage = 4096;

// The hook's disk: the folder and the bytes still free on it.
std::string hookFolder;
std::atomic<std::size_t> hookRoom{0};

bool InFolder(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0) return false;
    const std::string_view name(target, static_cast<std::size_t>(n));
    // The slash keeps a neighbour out: with /tmp/full as the folder, /tmp/full2/a is not inside
    // it.
    return name.size() > hookFolder.size() && name.substr(0, hookFolder.size()) == hookFolder &&
           name[hookFolder.size()] == '/';
}

ssize_t FullDiskWrite(int fd, const void* bytes, std::size_t count) {
    if (!InFolder(fd)) return ::write(fd, bytes, count);
    const std::size_t room = hookRoom.load();
    if (room == 0) {
        errno = ENOSPC;
        return -1;
    }
    // The write that crosses the limit is cut short: with 100 bytes left, a request for 300 writes
    // 100, and the next call gets ENOSPC.
    const std::size_t n = std::min(room, count);
    const ssize_t written = ::write(fd, bytes, n);
    if (written > 0) hookRoom -= static_cast<std::size_t>(written);
    return written;
}

}  // namespace

FullDisk::FullDisk(std::string path) : path_(std::move(path)) {
    std::filesystem::create_directory(path_);
    mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=64k,mode=0755") == 0;
}

FullDisk::~FullDisk() {
    RtSetWriteHook(nullptr);
    std::error_code ignored;
    const std::filesystem::path here = std::filesystem::current_path(ignored);
    if (here.string().rfind(path_, 0) == 0) (void)::chdir(std::filesystem::path(path_).parent_path().c_str());
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
}

void FullDisk::Fill(std::size_t room) {
    if (!mounted_) {
        // Links under /proc/self/fd give resolved paths, so the folder must be resolved too before
        // InFolder compares them.
        hookFolder = std::filesystem::canonical(path_).string();
        hookRoom = room;
        RtSetWriteHook(FullDiskWrite);
        return;
    }
    // Pages of filler until nothing more goes, then as many given back.
    const std::vector<char> page(kPage, 'f');
    std::vector<std::string> fillers;
    for (int i = 0;; ++i) {
        const std::string name = File(".filler" + std::to_string(i));
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) break;
        const bool whole = ::write(fd, page.data(), page.size()) == static_cast<ssize_t>(page.size());
        ::close(fd);
        if (!whole) {
            ::unlink(name.c_str());
            break;
        }
        fillers.push_back(name);
    }
    // Rounds up to whole pages: a room of 5000 removes two fillers and frees 8192 bytes; 0 removes
    // none.
    for (std::size_t freed = 0; freed < room && !fillers.empty(); freed += kPage) {
        ::unlink(fillers.back().c_str());
        fillers.pop_back();
    }
}
