// Profile data (Prf*) in a text file. A write never changes the file in
// place: it writes the whole new text to "<profile>.new" beside it, flushes
// that to the disk and renames it over the profile, so whatever happens the
// profile is either the old file or the new one, whole. Writers take turns
// through a lock on the ".new" file, and each reads the profile only once
// it holds the lock, so two programs saving at once lose neither's values.
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "platform/api/pm_prf.h"
#include "platform/services/profile_text.h"

using namespace profile;

namespace {

std::map<HINI, std::string>& Profiles() {
    static std::map<HINI, std::string> profiles;
    return profiles;
}

const std::string* PathOf(HINI hini) {
    auto it = Profiles().find(hini);
    return it == Profiles().end() ? nullptr : &it->second;
}

enum class FileState { kRead, kMissing, kUnreadable };

struct ProfileFile {
    FileState state = FileState::kUnreadable;
    std::string bytes;
    mode_t mode = 0;
};

ProfileFile ReadProfileFile(const std::string& path) {
    ProfileFile file;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) file.state = FileState::kMissing;
        return file;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::size_t>(info.st_size) > kMaxProfileFileBytes) {
        ::close(fd);
        return file;
    }
    // One byte more than allowed tells a file that grew meanwhile.
    file.bytes.resize(kMaxProfileFileBytes + 1);
    std::size_t got = 0;
    while (got < file.bytes.size()) {
        const ssize_t n = ::read(fd, file.bytes.data() + got, file.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return file;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    file.bytes.resize(got);
    file.mode = info.st_mode & 07777;
    file.state = FileState::kRead;
    return file;
}

std::optional<ProfileText> LoadProfile(HINI hini) {
    const std::string* path = PathOf(hini);
    if (!path) return std::nullopt;
    ProfileFile file = ReadProfileFile(*path);
    if (file.state != FileState::kRead) return std::nullopt;
    return ParseProfileText(file.bytes);
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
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

// A profile kept elsewhere through a symbolic link is written where it
// lies, and the link stays.
std::string WriteTarget(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

bool LockFile(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_EX) == 0) return true;
        if (errno != EINTR) return false;
    }
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

enum class Change { kChanged, kNothingToDo, kRefused };
using ChangeFunction = Change (*)(ProfileText& text, const void* request);

// Holding the lock on `temp` (open as `fd`): reads the profile, changes it
// and puts the new text in its place.
bool ReplaceLocked(int fd, const std::string& target, const std::string& temp,
                   ChangeFunction change, const void* request) {
    ProfileFile file = ReadProfileFile(target);
    if (file.state == FileState::kUnreadable) return false;
    std::optional<ProfileText> text =
        file.state == FileState::kMissing ? NewProfileText() : ParseProfileText(file.bytes);
    // Not a profile: it stays as it is.
    if (!text) return false;
    const Change result = change(*text, request);
    if (result == Change::kRefused) return false;
    if (result == Change::kNothingToDo) return true;
    const std::string bytes = FormatProfileText(*text);
    // A file too large to be read back would lose every value in it.
    if (bytes.size() > kMaxProfileFileBytes) return false;
    if (::ftruncate(fd, 0) != 0 || !WriteAll(fd, bytes)) return false;
    if (file.state == FileState::kRead && ::fchmod(fd, file.mode) != 0) return false;
    if (::fsync(fd) != 0) return false;
    if (::rename(temp.c_str(), target.c_str()) != 0) return false;
    SyncDirectory(DirectoryOf(target));
    return true;
}

bool ChangeProfile(HINI hini, ChangeFunction change, const void* request) {
    const std::string* path = PathOf(hini);
    if (!path) return false;
    const std::string target = WriteTarget(*path);
    const std::string temp = target + ".new";
    // The lock holder renames its ".new" away or removes it; a writer that
    // waited for a file that is gone starts again with a fresh one.
    for (int attempt = 0; attempt < 64; ++attempt) {
        const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) return false;
        if (!LockFile(fd)) {
            ::close(fd);
            return false;
        }
        struct stat held {}, named {};
        if (::fstat(fd, &held) != 0 || ::lstat(temp.c_str(), &named) != 0 || !SameFile(held, named)) {
            ::close(fd);
            continue;
        }
        const bool done = ReplaceLocked(fd, target, temp, change, request);
        // Whatever is left of an unfinished new file goes; a finished one
        // has become the profile.
        if (::lstat(temp.c_str(), &named) == 0 && SameFile(held, named)) ::unlink(temp.c_str());
        ::close(fd);
        return done;
    }
    return false;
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
    Profiles()[next] = pszFileName;
    return next;
}

BOOL PrfCloseProfile(HINI hini) { return Profiles().erase(hini) ? TRUE : FALSE; }

BOOL PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, ULONG* pulReqLen) {
    if (!pszApp || !pszKey || !pulReqLen) return FALSE;
    std::optional<ProfileText> text = LoadProfile(hini);
    const Bytes* value = text ? FindProfileValue(*text, pszApp, pszKey) : nullptr;
    if (!value) return FALSE;
    *pulReqLen = static_cast<ULONG>(value->size());
    return TRUE;
}

BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer,
                         ULONG* pulBufferLength) {
    if (!pszApp || !pszKey || !pulBufferLength || (!pBuffer && *pulBufferLength)) return FALSE;
    std::optional<ProfileText> text = LoadProfile(hini);
    const Bytes* value = text ? FindProfileValue(*text, pszApp, pszKey) : nullptr;
    if (!value) return FALSE;
    const std::size_t n = std::min<std::size_t>(*pulBufferLength, value->size());
    if (n) std::memcpy(pBuffer, value->data(), n);
    *pulBufferLength = static_cast<ULONG>(n);
    return TRUE;
}

BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, const void* pBuffer,
                         ULONG ulBufferLength) {
    if (!pszApp || !*pszApp || (pszKey && !*pszKey)) return FALSE;
    if (ulBufferLength > kMaxValueBytes) return FALSE;
    Bytes value;
    if (pBuffer) {
        const auto* bytes = static_cast<const std::uint8_t*>(pBuffer);
        value.assign(bytes, bytes + ulBufferLength);
    }
    const WriteRequest request{pszApp, pszKey, pBuffer ? &value : nullptr};
    return ChangeProfile(hini, ApplyWrite, &request) ? TRUE : FALSE;
}
