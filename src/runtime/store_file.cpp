#include "runtime/store_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "runtime/output_file.h"

namespace {

constexpr auto kLockRetry = std::chrono::milliseconds(10);
// A writer that waited for a ".new" file that is gone starts again with a
// fresh one; this many times at most.
constexpr int kLockAttempts = 64;
// Names tried for the copy of a damaged file: ".damaged", ".damaged-2"...
constexpr int kCopyNames = 100;
constexpr mode_t kCopyMode = 0600;

RtStoreOutcome Failure(RtStoreFailure failure, int error = 0, bool newFile = false) {
    return RtStoreOutcome{failure, error, newFile};
}

RtStoreOutcome SystemFailure(bool newFile) { return Failure(RtStoreFailure::kSystem, errno, newFile); }

RtStoreOutcome FailureOf(const RtOutcome& outcome, bool newFile) {
    switch (outcome.refusal) {
        case RtRefusal::kNone: return {};
        case RtRefusal::kSymbolicLink: return Failure(RtStoreFailure::kSymbolicLink, 0, newFile);
        case RtRefusal::kNotRegularFile: return Failure(RtStoreFailure::kNotRegularFile, 0, newFile);
        case RtRefusal::kReadOnly: return Failure(RtStoreFailure::kReadOnly, 0, newFile);
        case RtRefusal::kSystem: break;
    }
    return Failure(RtStoreFailure::kSystem, outcome.error, newFile);
}

RtStoreFile Unreadable(RtStoreOutcome why) {
    RtStoreFile file;
    file.why = why;
    return file;
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename is only lasting once the directory is on the disk too.
void SyncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Another writer holds the lock for the moment its save takes; one that
// keeps it longer (stopped, or hung on a dead network disk) must not hold
// up the window for good.
RtStoreOutcome LockFile(int fd, unsigned waitMilliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return {};
        if (errno != EWOULDBLOCK && errno != EINTR) return SystemFailure(true);
        if (std::chrono::steady_clock::now() >= deadline) return Failure(RtStoreFailure::kLocked);
        std::this_thread::sleep_for(kLockRetry);
    }
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Holding the lock on `temp` (open as `fd`): reads the file, changes it and
// puts the new bytes in its place.
RtStoreOutcome ReplaceLocked(int fd, const std::string& target, const std::string& temp, std::size_t maxBytes,
                             const RtStoreChangeFunction& change) {
    // Read-only, or turned into a link or something else since the check.
    const RtOutcome name = RtCheckOutputName(target.c_str());
    if (!name.ok()) return FailureOf(name, false);
    const RtStoreFile file = RtReadStoreFile(target, maxBytes);
    if (file.state == RtStoreFileState::kUnreadable) return file.why;
    std::string bytes;
    const RtStoreChange result = change(file, &bytes);
    if (result == RtStoreChange::kRefused) return Failure(RtStoreFailure::kRefused);
    if (result == RtStoreChange::kNothingToDo) return {};
    // A file too large to be read back would lose everything in it.
    if (bytes.size() > maxBytes) return Failure(RtStoreFailure::kTooLarge);
    if (::ftruncate(fd, 0) != 0) return SystemFailure(true);
    const RtOutcome written = RtWriteAll(RtFile{fd}, reinterpret_cast<const u8*>(bytes.data()), bytes.size());
    if (!written.ok()) return FailureOf(written, true);
    if (file.state == RtStoreFileState::kRead && ::fchmod(fd, file.mode) != 0) return SystemFailure(true);
    if (::fsync(fd) != 0) return SystemFailure(true);
    if (::rename(temp.c_str(), target.c_str()) != 0) return SystemFailure(false);
    SyncDirectory(DirectoryOf(target));
    return {};
}

}  // namespace

RtStoreFile RtReadStoreFile(const std::string& path, std::size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            RtStoreFile missing;
            missing.state = RtStoreFileState::kMissing;
            return missing;
        }
        return Unreadable(errno == ELOOP ? Failure(RtStoreFailure::kSymbolicLink) : SystemFailure(false));
    }
    struct stat info {};
    RtStoreFile file;
    if (::fstat(fd, &info) != 0) {
        file = Unreadable(SystemFailure(false));
    } else if (!S_ISREG(info.st_mode)) {
        file = Unreadable(Failure(RtStoreFailure::kNotRegularFile));
    } else if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        file = Unreadable(Failure(RtStoreFailure::kTooLarge));
    } else {
        // One byte more than allowed tells a file that grew meanwhile.
        file.bytes.resize(maxBytes + 1);
        std::size_t got = 0;
        bool failed = false;
        while (got < file.bytes.size()) {
            const ssize_t n = ::read(fd, file.bytes.data() + got, file.bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                file = Unreadable(SystemFailure(false));
                failed = true;
                break;
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (!failed && got > maxBytes) {
            file = Unreadable(Failure(RtStoreFailure::kTooLarge));
        } else if (!failed) {
            file.bytes.resize(got);
            file.mode = info.st_mode & 07777;
            file.state = RtStoreFileState::kRead;
        }
    }
    ::close(fd);
    return file;
}

RtStoreOutcome RtChangeStoreFile(const std::string& path, std::size_t maxBytes, unsigned lockWaitMilliseconds,
                                 const RtStoreChangeFunction& change) {
    // Refused before anything is made beside it.
    const RtOutcome name = RtCheckOutputName(path.c_str());
    if (!name.ok()) return FailureOf(name, false);
    const std::string temp = path + ".new";
    // The lock holder renames its ".new" away or removes it; a writer that
    // waited for a file that is gone starts again with a fresh one.
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        RtFile held = kNoFile;
        const RtOutcome opened = RtOpenOutput(temp.c_str(), &held);
        if (!opened.ok()) return FailureOf(opened, true);
        const int fd = held.descriptor;
        const RtStoreOutcome locked = LockFile(fd, lockWaitMilliseconds);
        if (!locked.ok()) {
            ::close(fd);
            return locked;
        }
        struct stat heldInfo {}, named {};
        if (::fstat(fd, &heldInfo) != 0 || ::lstat(temp.c_str(), &named) != 0 || !SameFile(heldInfo, named)) {
            ::close(fd);
            continue;
        }
        const RtStoreOutcome done = ReplaceLocked(fd, path, temp, maxBytes, change);
        // Whatever is left of an unfinished new file goes; a finished one
        // has taken the file's place.
        if (::lstat(temp.c_str(), &named) == 0 && SameFile(heldInfo, named)) ::unlink(temp.c_str());
        ::close(fd);
        return done;
    }
    return Failure(RtStoreFailure::kLocked);
}

RtStoreOutcome RtKeepCopyBeside(const std::string& path, const std::string& bytes, std::string* copy) {
    std::string name;
    int fd = -1;
    for (int attempt = 1; attempt <= kCopyNames && fd < 0; ++attempt) {
        name = path + ".damaged" + (attempt > 1 ? "-" + std::to_string(attempt) : std::string());
        // O_EXCL makes a new file or fails, whatever lies there, a link included.
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kCopyMode);
        if (fd < 0 && errno != EEXIST) return SystemFailure(true);
    }
    if (fd < 0) return Failure(RtStoreFailure::kSystem, EEXIST, true);
    RtStoreOutcome outcome = FailureOf(RtWriteAll(RtFile{fd}, reinterpret_cast<const u8*>(bytes.data()), bytes.size()), true);
    if (outcome.ok() && ::fsync(fd) != 0) outcome = SystemFailure(true);
    if (::close(fd) != 0 && outcome.ok() && errno != EINTR) outcome = SystemFailure(true);
    if (!outcome.ok()) {
        ::unlink(name.c_str());
        return outcome;
    }
    if (copy) *copy = name;
    return outcome;
}
