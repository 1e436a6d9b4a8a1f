/*
 * Moves the options record between memory and the profile file, as bytes laid out by the
 * options_record functions. Both directions open ProfilePath, so LocateSupportFiles has to run
 * first.
 */
#include "options/options_profile.h"

#include "options/support_files.h"
#include "platform/api/pm_prf.h"

void ReadOptions(HAB hab, OptionsRecord* options) {
    const HINI hini = PrfOpenProfile(hab, ProfilePath);
    if (hini == NULLHANDLE) return;
    ULONG size = 0;
    u8 bytes[kOptionsRecordSize];
    ULONG length = sizeof bytes;
    // The size is asked for before any data is fetched, so an entry of, say, 80 bytes is rejected
    // without being read into the 72-byte buffer.
    if (PrfQueryProfileSize(hini, kProfileApplication, kProfileOptionsKey, &size) &&
        size == kOptionsRecordSize &&
        PrfQueryProfileData(hini, kProfileApplication, kProfileOptionsKey, bytes, &length) &&
        length == kOptionsRecordSize) {
        *options = LoadOptionsRecord(bytes);
    }
    PrfCloseProfile(hini);
}

bool SaveOptions(HAB hab, const OptionsRecord& options) {
    if (!PrepareProfileDirectory()) return false;
    const HINI hini = PrfOpenProfile(hab, ProfilePath);
    if (hini == NULLHANDLE) return false;
    u8 bytes[kOptionsRecordSize];
    StoreOptionsRecord(options, bytes);
    const bool stored =
        PrfWriteProfileData(hini, kProfileApplication, kProfileOptionsKey, bytes, sizeof bytes);
    PrfCloseProfile(hini);
    return stored;
}
