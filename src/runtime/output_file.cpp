#include "runtime/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <string>

namespace {

constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr mode_t kNewFileMode = 0644;
// Names tried beside a file that is replaced: "<name>.new", "<name>.new1"...
constexpr int kReplacementNames = 100;

std::atomic<RtWriteHook> writeHook{nullptr};

// A write past the file size limit then fails with EFBIG, which is told,
// instead of ending the program.
void IgnoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

ssize_t WriteSome(int fd, const u8* bytes, std::size_t count) {
    if (RtWriteHook hook = writeHook.load()) return hook(fd, bytes, count);
    return ::write(fd, bytes, count);
}

// The read-only attribute of the file system the program was written for:
// a file without any write bit. The superuser may open such a file for
// writing here, so the test is made by hand.
bool IsReadOnly(const struct stat& info) { return (info.st_mode & kAnyWrite) == 0; }

RtOutcome Refusal(RtRefusal why) { return RtOutcome{why, 0}; }

RtOutcome CheckKind(const struct stat& info) {
    if (S_ISLNK(info.st_mode)) return Refusal(RtRefusal::kSymbolicLink);
    if (!S_ISREG(info.st_mode)) return Refusal(RtRefusal::kNotRegularFile);
    if (IsReadOnly(info)) return Refusal(RtRefusal::kReadOnly);
    return {};
}

// open(2) with O_NOFOLLOW says ELOOP for a link, dangling or not.
RtOutcome OpenFailure(int error) {
    if (error == ELOOP) return Refusal(RtRefusal::kSymbolicLink);
    if (error == EISDIR || error == ENXIO) return Refusal(RtRefusal::kNotRegularFile);
    return RtSystemFailure(error);
}

bool CloseKeepingError(int fd, RtOutcome* outcome) {
    if (::close(fd) == 0 || !outcome->ok()) return outcome->ok();
    // A file system that writes late (NFS) tells its failure here.
    if (errno != EINTR) *outcome = RtSystemFailure(errno);
    return outcome->ok();
}

}  // namespace

RtOutcome RtCheckOutputName(const char* path, bool* exists) {
    if (exists) *exists = false;
    struct stat info {};
    if (::lstat(path, &info) != 0) return errno == ENOENT ? RtOutcome{} : RtSystemFailure(errno);
    if (exists) *exists = true;
    return CheckKind(info);
}

RtOutcome RtOpenOutput(const char* path, RtFile* file) {
    file->descriptor = -1;
    IgnoreFileSizeSignal();
    // Looked at first, so that a device or a pipe of that name is never
    // opened (an open alone may act on a device); then opened without
    // following a link and without waiting, and looked at again, since the
    // name may have changed in between.
    RtOutcome outcome = RtCheckOutputName(path);
    if (!outcome.ok()) return outcome;
    const int fd = ::open(path, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, kNewFileMode);
    if (fd < 0) return OpenFailure(errno);
    struct stat info {};
    outcome = ::fstat(fd, &info) != 0 ? RtSystemFailure(errno) : CheckKind(info);
    if (!outcome.ok()) {
        ::close(fd);
        return outcome;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file->descriptor = fd;
    return {};
}

RtOutcome RtReplaceFile(const char* path, const u8* bytes, std::size_t count) {
    IgnoreFileSizeSignal();
    bool exists = false;
    RtOutcome outcome = RtCheckOutputName(path, &exists);
    if (!outcome.ok()) return outcome;
    struct stat old {};
    if (exists && ::lstat(path, &old) != 0) return RtSystemFailure(errno);

    // A name nobody has: O_EXCL makes a new file or fails, whatever lies there.
    std::string beside;
    int fd = -1;
    for (int attempt = 0; attempt < kReplacementNames && fd < 0; ++attempt) {
        beside = std::string(path) + ".new" + (attempt ? std::to_string(attempt) : std::string());
        fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
        if (fd < 0 && errno != EEXIST) return RtSystemFailure(errno);
    }
    if (fd < 0) return RtSystemFailure(EEXIST);

    outcome = RtWriteAll(RtFile{fd}, bytes, count);
    if (outcome.ok() && exists && ::fchmod(fd, old.st_mode & 07777) != 0) outcome = RtSystemFailure(errno);
    if (CloseKeepingError(fd, &outcome) && ::rename(beside.c_str(), path) != 0) outcome = RtSystemFailure(errno);
    if (!outcome.ok()) ::unlink(beside.c_str());
    return outcome;
}

RtOutcome RtWriteAll(RtFile file, const u8* bytes, std::size_t count) {
    if (file.descriptor < 0) return RtSystemFailure(EBADF);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = WriteSome(file.descriptor, bytes + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return RtSystemFailure(errno);
        // A write that takes nothing would never end; the disk is full.
        if (n == 0) return RtSystemFailure(ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    return {};
}

std::size_t RtWrite(RtFile file, const u8* bytes, std::size_t count) {
    if (file.descriptor < 0) return 0;
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = WriteSome(file.descriptor, bytes + done, count - done);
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

RtOutcome RtTruncate(RtFile file, std::uint64_t length) {
    if (file.descriptor < 0 || length > static_cast<std::uint64_t>(INT64_MAX)) return RtSystemFailure(EINVAL);
    if (::ftruncate(file.descriptor, static_cast<off_t>(length)) != 0) return RtSystemFailure(errno);
    return {};
}

RtOutcome RtCloseOutput(RtFile* file) {
    RtOutcome outcome;
    if (file->descriptor >= 0) CloseKeepingError(file->descriptor, &outcome);
    file->descriptor = -1;
    return outcome;
}

void RtSetWriteHook(RtWriteHook hook) { writeHook.store(hook); }
