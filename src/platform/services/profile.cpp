// Profile data (Prf*) in a text file, kept as runtime/store_file.h keeps a
// file: a write never changes the file in place but puts a whole new text
// in its place under a lock, so whatever happens the profile is either the
// old file or the new one, whole, and two programs saving at once lose
// neither's values. The profile may lie in a folder of guides (the current
// directory), which is outside input: neither it nor the file beside it is
// followed through a symbolic link, and only regular files are read or
// written.
#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "platform/api/pm_prf.h"
#include "platform/services/profile_text.h"
#include "runtime/store_file.h"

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

PRFERRINFO Failure(ULONG reason, int error = 0, bool newFile = false) {
    return PRFERRINFO{reason, error, newFile ? TRUE : FALSE};
}

PRFERRINFO FailureOf(const RtStoreOutcome& outcome) {
    switch (outcome.failure) {
        case RtStoreFailure::kNone: return Failure(PRFERR_NONE);
        case RtStoreFailure::kSymbolicLink: return Failure(PRFERR_SYMBOLIC_LINK, 0, outcome.newFile);
        case RtStoreFailure::kNotRegularFile: return Failure(PRFERR_NOT_A_FILE, 0, outcome.newFile);
        case RtStoreFailure::kReadOnly: return Failure(PRFERR_READ_ONLY, 0, outcome.newFile);
        case RtStoreFailure::kTooLarge: return Failure(PRFERR_TOO_LARGE);
        case RtStoreFailure::kLocked: return Failure(PRFERR_LOCKED);
        case RtStoreFailure::kRefused: return Failure(PRFERR_NOT_A_PROFILE);
        case RtStoreFailure::kSystem: break;
    }
    return Failure(PRFERR_SYSTEM, outcome.error, outcome.newFile);
}

std::optional<ProfileText> LoadProfile(OpenProfile* profile) {
    if (!profile) return std::nullopt;
    const RtStoreFile file = RtReadStoreFile(profile->path, kMaxProfileFileBytes);
    profile->lastError = file.state == RtStoreFileState::kUnreadable ? FailureOf(file.why) : Failure(PRFERR_NONE);
    if (file.state != RtStoreFileState::kRead) return std::nullopt;
    std::optional<ProfileText> text = ParseProfileText(file.bytes);
    if (!text) profile->lastError = Failure(PRFERR_NOT_A_PROFILE);
    return text;
}

enum class Change { kChanged, kNothingToDo, kRefused };
using ChangeFunction = Change (*)(ProfileText& text, const void* request);

// Reads the profile under the lock, changes it and puts the new text in its
// place. A file that is not a profile stays as it is, and so does one whose
// change is refused (an empty name, a value too large).
PRFERRINFO ChangeProfile(const std::string& target, ChangeFunction change, const void* request) {
    bool badName = false;
    const RtStoreOutcome outcome = RtChangeStoreFile(
        target, kMaxProfileFileBytes, lockWaitMilliseconds,
        [&](const RtStoreFile& file, std::string* replacement) {
            std::optional<ProfileText> text =
                file.state == RtStoreFileState::kMissing ? NewProfileText() : ParseProfileText(file.bytes);
            if (!text) return RtStoreChange::kRefused;
            const Change result = change(*text, request);
            if (result == Change::kRefused) badName = true;
            if (result != Change::kChanged) return result == Change::kRefused ? RtStoreChange::kRefused : RtStoreChange::kNothingToDo;
            *replacement = FormatProfileText(*text);
            return RtStoreChange::kReplace;
        });
    if (badName && outcome.failure == RtStoreFailure::kRefused) return Failure(PRFERR_BAD_NAME);
    return FailureOf(outcome);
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
