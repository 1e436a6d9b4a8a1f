/*
 * Makes one temporary folder per process, on first use, and tells whether it lies on tmpfs; asking
 * that also makes the folder. An empty `folder` means that none has been made yet.
 */
#include "scratch_folder.h"

#include <sys/vfs.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr long kTmpfsMagic = 0x01021994;  // TMPFS_MAGIC of <linux/magic.h>

std::string folder;

void RemoveFolder() {
    std::error_code ignored;
    if (!folder.empty()) fs::remove_all(folder, ignored);
}

std::string TemporaryDirectory() {
    const char* chosen = std::getenv("TMPDIR");
    if (chosen != nullptr && *chosen != '\0') return chosen;
    std::error_code ignored;
    if (fs::is_directory("/dev/shm", ignored) && ::access("/dev/shm", W_OK | X_OK) == 0) return "/dev/shm";
    return fs::temp_directory_path().string();
}

}  // namespace

const std::string& ScratchFolder() {
    if (folder.empty()) {
        std::string pattern = (fs::path(TemporaryDirectory()) / "tomelens-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        // Registered once `folder` is constructed, so exit runs this before that string is
        // destroyed; an abort runs no exit handlers and leaves the folder behind.
        std::atexit(RemoveFolder);
    }
    return folder;
}

bool ScratchFolderInMemory() {
    struct statfs info {};
    return ::statfs(ScratchFolder().c_str(), &info) == 0 && static_cast<long>(info.f_type) == kTmpfsMagic;
}
