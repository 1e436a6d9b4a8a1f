// Profile data (Prf*) in a text file. A write never changes the file in
// place: it writes the whole new text to "<profile>.new" beside it, flushes
// that to the disk and renames it over the profile, so whatever happens the
// profile is either the old file or the new one, whole. Writers take turns
// through a lock on the ".new" file, and each reads the profile only once
// it holds the lock, so two programs saving at once lose neither's values.
//
// The profile may lie in a folder of guides (the current directory), which
// is outside input: neither file is followed through a symbolic link, and
// only regular files are read or written (see runtime/output_file.h).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "platform/api/pm_prf.h"
#include "platform/services/profile_text.h"
#include "runtime/output_file.h"

using namespace profile;

namespace {

struct OpenProfile {
    std::string path;
    PRFERRINFO lastError{};
};

std::map<HINI, OpenProfile>& Profiles() {
    static std::map<HINI, OpenProfile> profiles;
    return profiles;
}

OpenProfile* ProfileOf(HINI hini) {
    auto it = Profiles().find(hini);
    return it == Profiles().end() ? nullptr : &it->second;
}

ULONG lockWaitMilliseconds = 3000;
constexpr auto kLockRetry = std::chrono::milliseconds(10);

PRFERRINFO Failure(ULONG reason, int error = 0, bool newFile = false) {
    return PRFERRINFO{reason, error, newFile ? TRUE : FALSE};
}

PRFERRINFO FailureOf(const RtOutcome& outcome, bool newFile) {
    switch (outcome.refusal) {
        case RtRefusal::kNone: return Failure(PRFERR_NONE);
        case RtRefusal::kSymbolicLink: return Failure(PRFERR_SYMBOLIC_LINK, 0, newFile);
        case RtRefusal::kNotRegularFile: return Failure(PRFERR_NOT_A_FILE, 0, newFile);
        case RtRefusal::kReadOnly: return Failure(PRFERR_READ_ONLY, 0, newFile);
        case RtRefusal::kSystem: break;
    }
    return Failure(PRFERR_SYSTEM, outcome.error, newFile);
}

enum class FileState { kRead, kMissing, kUnreadable };

struct ProfileFile {
    FileState state = FileState::kUnreadable;
    PRFERRINFO why{};  // for kUnreadable
    std::string bytes;
    mode_t mode = 0;
};

ProfileFile Unreadable(PRFERRINFO why) {
    ProfileFile file;
    file.why = why;
    return file;
}

// Opened without following a link and without waiting, so that a pipe of
// that name cannot hold up the start.
ProfileFile ReadProfileFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            ProfileFile missing;
            missing.state = FileState::kMissing;
            return missing;
        }
        return Unreadable(errno == ELOOP ? Failure(PRFERR_SYMBOLIC_LINK) : Failure(PRFERR_SYSTEM, errno));
    }
    struct stat info {};
    ProfileFile file;
    if (::fstat(fd, &info) != 0) {
        file = Unreadable(Failure(PRFERR_SYSTEM, errno));
    } else if (!S_ISREG(info.st_mode)) {
        file = Unreadable(Failure(PRFERR_NOT_A_FILE));
    } else if (static_cast<std::size_t>(info.st_size) > kMaxProfileFileBytes) {
        file = Unreadable(Failure(PRFERR_TOO_LARGE));
    } else {
        // One byte more than allowed tells a file that grew meanwhile.
        file.bytes.resize(kMaxProfileFileBytes + 1);
        std::size_t got = 0;
        while (got < file.bytes.size()) {
            const ssize_t n = ::read(fd, file.bytes.data() + got, file.bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                file = Unreadable(Failure(PRFERR_SYSTEM, errno));
                break;
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (file.why.reason == PRFERR_NONE) {
            file.bytes.resize(got);
            file.mode = info.st_mode & 07777;
            file.state = FileState::kRead;
        }
    }
    ::close(fd);
    return file;
}

std::optional<ProfileText> LoadProfile(OpenProfile* profile) {
    if (!profile) return std::nullopt;
    ProfileFile file = ReadProfileFile(profile->path);
    profile->lastError = file.why;
    if (file.state != FileState::kRead) return std::nullopt;
    std::optional<ProfileText> text = ParseProfileText(file.bytes);
    if (!text) profile->lastError = Failure(PRFERR_NOT_A_PROFILE);
    return text;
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
PRFERRINFO LockFile(int fd) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(lockWaitMilliseconds);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Failure(PRFERR_NONE);
        if (errno != EWOULDBLOCK && errno != EINTR) return Failure(PRFERR_SYSTEM, errno, true);
        if (std::chrono::steady_clock::now() >= deadline) return Failure(PRFERR_LOCKED);
        std::this_thread::sleep_for(kLockRetry);
    }
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

enum class Change { kChanged, kNothingToDo, kRefused };
using ChangeFunction = Change (*)(ProfileText& text, const void* request);

PRFERRINFO SystemFailure(bool newFile) { return Failure(PRFERR_SYSTEM, errno, newFile); }

// Holding the lock on `temp` (open as `fd`): reads the profile, changes it
// and puts the new text in its place.
PRFERRINFO ReplaceLocked(int fd, const std::string& target, const std::string& temp,
                         ChangeFunction change, const void* request) {
    // Read-only, or turned into a link or something else since the check.
    RtOutcome name = RtCheckOutputName(target.c_str());
    if (!name.ok()) return FailureOf(name, false);
    ProfileFile file = ReadProfileFile(target);
    if (file.state == FileState::kUnreadable) return file.why;
    std::optional<ProfileText> text =
        file.state == FileState::kMissing ? NewProfileText() : ParseProfileText(file.bytes);
    // Not a profile: it stays as it is.
    if (!text) return Failure(PRFERR_NOT_A_PROFILE);
    const Change result = change(*text, request);
    if (result == Change::kRefused) return Failure(PRFERR_BAD_NAME);
    if (result == Change::kNothingToDo) return Failure(PRFERR_NONE);
    const std::string bytes = FormatProfileText(*text);
    // A file too large to be read back would lose every value in it.
    if (bytes.size() > kMaxProfileFileBytes) return Failure(PRFERR_TOO_LARGE);
    if (::ftruncate(fd, 0) != 0) return SystemFailure(true);
    const RtOutcome written = RtWriteAll(RtFile{fd}, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (!written.ok()) return FailureOf(written, true);
    if (file.state == FileState::kRead && ::fchmod(fd, file.mode) != 0) return SystemFailure(true);
    if (::fsync(fd) != 0) return SystemFailure(true);
    if (::rename(temp.c_str(), target.c_str()) != 0) return SystemFailure(false);
    SyncDirectory(DirectoryOf(target));
    return Failure(PRFERR_NONE);
}

PRFERRINFO ChangeProfile(const std::string& target, ChangeFunction change, const void* request) {
    // Refused before anything is made beside it.
    const RtOutcome name = RtCheckOutputName(target.c_str());
    if (!name.ok()) return FailureOf(name, false);
    const std::string temp = target + ".new";
    // The lock holder renames its ".new" away or removes it; a writer that
    // waited for a file that is gone starts again with a fresh one.
    for (int attempt = 0; attempt < 64; ++attempt) {
        RtFile held = kNoFile;
        const RtOutcome opened = RtOpenOutput(temp.c_str(), &held);
        if (!opened.ok()) return FailureOf(opened, true);
        const int fd = held.descriptor;
        const PRFERRINFO locked = LockFile(fd);
        if (locked.reason != PRFERR_NONE) {
            ::close(fd);
            return locked;
        }
        struct stat heldInfo {}, named {};
        if (::fstat(fd, &heldInfo) != 0 || ::lstat(temp.c_str(), &named) != 0 || !SameFile(heldInfo, named)) {
            ::close(fd);
            continue;
        }
        const PRFERRINFO done = ReplaceLocked(fd, target, temp, change, request);
        // Whatever is left of an unfinished new file goes; a finished one
        // has become the profile.
        if (::lstat(temp.c_str(), &named) == 0 && SameFile(heldInfo, named)) ::unlink(temp.c_str());
        ::close(fd);
        return done;
    }
    return Failure(PRFERR_LOCKED);
}

struct WriteRequest {
    PCSZ app;
    PCSZ key;
    const Bytes* value;  // null: remove
};

Change ApplyWrite(ProfileText& text, const void* request) {
    const auto& r = *static_cast<const WriteRequest*>(request);
    if (!r.key) return RemoveProfileApplication(text, r.app) ? Change::kChanged : Change::kNothingToDo;
    if (!r.value) return RemoveProfileKey(text, r.app, r.key) ? Change::kChanged : Change::kNothingToDo;
    return SetProfileValue(text, r.app, r.key, *r.value) ? Change::kChanged : Change::kRefused;
}

}  // namespace

HINI PrfOpenProfile(HAB, PCSZ pszFileName) {
    if (!pszFileName || !*pszFileName) return NULLHANDLE;
    static HINI next = 0;
    do {
        ++next;
    } while (next == NULLHANDLE || Profiles().count(next));
    Profiles()[next] = OpenProfile{pszFileName, {}};
    return next;
}

BOOL PrfCloseProfile(HINI hini) { return Profiles().erase(hini) ? TRUE : FALSE; }

BOOL PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, ULONG* pulReqLen) {
    if (!pszApp || !pszKey || !pulReqLen) return FALSE;
    std::optional<ProfileText> text = LoadProfile(ProfileOf(hini));
    const Bytes* value = text ? FindProfileValue(*text, pszApp, pszKey) : nullptr;
    if (!value) return FALSE;
    *pulReqLen = static_cast<ULONG>(value->size());
    return TRUE;
}

BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer,
                         ULONG* pulBufferLength) {
    if (!pszApp || !pszKey || !pulBufferLength || (!pBuffer && *pulBufferLength)) return FALSE;
    std::optional<ProfileText> text = LoadProfile(ProfileOf(hini));
    const Bytes* value = text ? FindProfileValue(*text, pszApp, pszKey) : nullptr;
    if (!value) return FALSE;
    const std::size_t n = std::min<std::size_t>(*pulBufferLength, value->size());
    if (n) std::memcpy(pBuffer, value->data(), n);
    *pulBufferLength = static_cast<ULONG>(n);
    return TRUE;
}

BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, const void* pBuffer,
                         ULONG ulBufferLength) {
    OpenProfile* profile = ProfileOf(hini);
    if (!profile) return FALSE;
    profile->lastError = Failure(PRFERR_BAD_NAME);
    if (!pszApp || !*pszApp || (pszKey && !*pszKey)) return FALSE;
    if (ulBufferLength > kMaxValueBytes) return FALSE;
    Bytes value;
    if (pBuffer) {
        const auto* bytes = static_cast<const std::uint8_t*>(pBuffer);
        value.assign(bytes, bytes + ulBufferLength);
    }
    const WriteRequest request{pszApp, pszKey, pBuffer ? &value : nullptr};
    profile->lastError = ChangeProfile(profile->path, ApplyWrite, &request);
    return profile->lastError.reason == PRFERR_NONE ? TRUE : FALSE;
}

BOOL PrfQueryLastError(HINI hini, PRFERRINFO* info) {
    const OpenProfile* profile = ProfileOf(hini);
    if (!profile || !info) return FALSE;
    *info = profile->lastError;
    return TRUE;
}

void PrfSetLockWait(ULONG milliseconds) { lockWaitMilliseconds = milliseconds; }
