/*
 * Moves the options record between memory and the profile as one binary value, and turns a failed
 * save into a PRFERRINFO for the caller.
 */
#include "options/options_profile.h"

#include <cerrno>

#include "options/support_files.h"
#include "platform/api/pm_prf.h"

void ReadOptions(HAB hab, OptionsRecord* options) {
    const HINI hini = PrfOpenProfile(hab, ProfilePath);
    if (hini == NULLHANDLE) return;
    ULONG size = 0;
    u8 bytes[kOptionsRecordSize];
    ULONG length = sizeof bytes;
    // The stored size is checked before reading, so a longer value is not cut to 72 bytes and
    // taken for a record.
    if (PrfQueryProfileSize(hini, kProfileApplication, kProfileOptionsKey, &size) &&
        size == kOptionsRecordSize &&
        PrfQueryProfileData(hini, kProfileApplication, kProfileOptionsKey, bytes, &length) &&
        length == kOptionsRecordSize) {
        *options = LoadOptionsRecord(bytes);
    }
    PrfCloseProfile(hini);
}

bool SaveOptions(HAB hab, const OptionsRecord& options, PRFERRINFO* why) {
    PRFERRINFO failure{PRFERR_NONE, 0, FALSE};
    // Cleared so that an error left by an earlier call is not reported as this one's.
    errno = 0;
    const bool prepared = PrepareProfileDirectory();
    // Read before opening the profile, which may change errno.
    const int prepareError = errno ? errno : ENOTDIR;
    const HINI hini = prepared ? PrfOpenProfile(hab, ProfilePath) : NULLHANDLE;
    if (hini == NULLHANDLE) {
        // No directory for it, or no name at all: the profile's did not fit.
        failure = PRFERRINFO{PRFERR_SYSTEM, ProfilePath[0] ? prepareError : ENAMETOOLONG, FALSE};
    } else {
        u8 bytes[kOptionsRecordSize];
        StoreOptionsRecord(options, bytes);
        if (!PrfWriteProfileData(hini, kProfileApplication, kProfileOptionsKey, bytes, sizeof bytes))
            PrfQueryLastError(hini, &failure);
        PrfCloseProfile(hini);
    }
    // Filled in on success too, with PRFERR_NONE.
    if (why) *why = failure;
    return failure.reason == PRFERR_NONE;
}
