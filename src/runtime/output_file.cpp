#include "runtime/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;

// The read-only attribute of the file system the program was written for:
// a file without any write bit. The superuser may open such a file for
// writing here, so the test is made by hand.
bool IsReadOnly(const struct stat& info) { return S_ISREG(info.st_mode) && (info.st_mode & kAnyWrite) == 0; }

}  // namespace

bool RtOpenOutput(const char* path, RtOutputMode mode, RtFile* file) {
    file->descriptor = -1;
    // Never O_TRUNC at the open: a file is emptied only once it is known to
    // be writable. Opened without blocking, so a pipe of that name cannot
    // hold the program up at the open.
    const int fd = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || IsReadOnly(info)) {
        ::close(fd);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (mode == RtOutputMode::Replace && S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return false;
    }
    file->descriptor = fd;
    return true;
}

std::size_t RtWrite(RtFile file, const u8* bytes, std::size_t count) {
    if (file.descriptor < 0) return 0;
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(file.descriptor, bytes + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

bool RtSetPosition(RtFile file, std::uint64_t offset) {
    if (file.descriptor < 0 || offset > static_cast<std::uint64_t>(INT64_MAX)) return false;
    return ::lseek(file.descriptor, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}
