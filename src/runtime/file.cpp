/*
 * Reads regular files through POSIX descriptors. RtOpenRead fills an RtFile that the reading
 * functions take by value, so copies share one descriptor and one file position. RtSeek and RtRead
 * work through that position, while RtReadAt brings its own offset and leaves it alone.
 */
#include "runtime/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

bool RtOpenRead(const char* path, RtFile* file) {
    // Set first, so that after a failed open the other functions see a file that is not open.
    file->descriptor = -1;
    // Opened without blocking, so that a pipe or device of that name is
    // turned away at once instead of waiting for a writer; a regular file
    // then reads as usual.
    int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file->descriptor = fd;
    return true;
}

void RtClose(RtFile* file) {
    if (file->descriptor >= 0) ::close(file->descriptor);
    // Makes a second close of the same RtFile harmless; the system may already have given the old
    // number to another file.
    file->descriptor = -1;
}

bool RtSeek(RtFile file, u32 offset) {
    if (file.descriptor < 0) return false;
    return ::lseek(file.descriptor, static_cast<off_t>(offset), SEEK_SET) ==
           static_cast<off_t>(offset);
}

std::size_t RtRead(RtFile file, u8* destination, std::size_t count) {
    if (file.descriptor < 0) return 0;
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = ::read(file.descriptor, destination + done, count - done);
        // A signal that arrives before any byte is read is no end of file, so the read is tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::size_t RtReadAt(RtFile file, std::uint64_t offset, u8* destination, std::size_t count) {
    if (file.descriptor < 0) return 0;
    std::size_t done = 0;
    while (done < count) {
        // A short read continues where it stopped: with offset 100 and count 50, 20 bytes read
        // leave 30 to read at 120.
        ssize_t n = ::pread(file.descriptor, destination + done, count - done,
                            static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::uint64_t RtFileSize(RtFile file) {
    struct stat info {};
    if (file.descriptor < 0 || ::fstat(file.descriptor, &info) != 0) return 0;
    return static_cast<std::uint64_t>(info.st_size);
}
