#include "app/open_place.h"

#include <cstdio>

#include "app/commands.h"
#include "app/place_note.h"
#include "guide/guide_reader.h"
#include "reading/entry_start.h"
#include "runtime/file_identity.h"
#include "view/navigation.h"
#include "view/open_failure.h"
#include "view/open_guide.h"
#include "view/places.h"

namespace {

// "PATH was not found": the note names the guide, since the title bar
// still names the guide on show.
void TellNotOpened(HWND client, const std::string& path, const std::string& why) {
    const std::string note = path + " " + why;
    std::fprintf(stderr, "tomelens: %s\n", note.c_str());
    ShowPlaceNote(client, note);
}

// "PATH: 123 lies inside an entry; ...": the title bar names the guide.
void TellFirstEntry(HWND client, const std::string& path, const std::string& why) {
    std::fprintf(stderr, "tomelens: %s: %s\n", path.c_str(), why.c_str());
    ShowPlaceNote(client, why);
}

std::string FirstEntryInstead(u32 offset, EntryStartVerdict verdict) {
    return std::to_string(offset) + " " + std::string(WhyNoEntryStart(verdict)) + "; its first entry is shown";
}

// The verdict on `offset` in the guide at `path`; false when it does not open.
bool JudgeOffset(const std::string& path, u32 offset, EntryStartVerdict* verdict) {
    if (CurrentGuide.isOpen && IsSameFile(CurrentGuide.file, path)) {
        *verdict = CheckEntryStart(CurrentGuide.file, offset);
        return true;
    }
    GuideFile probe{false, kNoFile, {}, 0};
    if (!OpenGuideFile(path.c_str(), &probe)) return false;
    *verdict = CheckEntryStart(probe.file, offset);
    CloseGuide(probe);
    return true;
}

std::string WhyNotOpened(const std::string& path) {
    const std::string_view why = WhyNoGuide(path);
    return std::string(why.empty() ? kCannotBeRead : why);
}

}  // namespace

std::string WhyPlaceNotOpened(const std::string& path, u32 offset) {
    EntryStartVerdict verdict = EntryStartVerdict::kEntry;
    if (!JudgeOffset(path, offset, &verdict)) return WhyNotOpened(path);
    if (verdict != EntryStartVerdict::kEntry) return FirstEntryInstead(offset, verdict);
    return {};
}

PlaceOpened OpenPlace(HWND client, const std::string& path, u32 offset, const EntryPlace* place) {
    if (offset == 0) {
        // No entry named: the guide's first, whatever guide is on show.
        if (!OpenGuideAt(client, path, 0, nullptr)) {
            TellNotOpened(client, path, WhyNotOpened(path));
            return PlaceOpened::kNotOpened;
        }
        ForwardClear();
        ShowForwardState();
        EnableGuideButtons(client);
        return PlaceOpened::kShown;
    }
    EntryStartVerdict verdict = EntryStartVerdict::kEntry;
    if (!JudgeOffset(path, offset, &verdict)) {
        TellNotOpened(client, path, WhyNotOpened(path));
        return PlaceOpened::kNotOpened;
    }
    const bool entry = verdict == EntryStartVerdict::kEntry;
    if (entry && CurrentGuide.isOpen && IsSameFile(CurrentGuide.file, path)) {
        ShowEntry(offset);
        if (place) RestorePanePlace(*place);
        return PlaceOpened::kShown;
    }
    // Another guide, or this one from its start: loaded as a guide opened
    // at a place, which keeps the History. Offset 0 is no entry, so the
    // first entry is shown.
    if (!OpenGuideAt(client, path, entry ? offset : 0, entry ? place : nullptr)) {
        TellNotOpened(client, path, WhyNotOpened(path));
        return PlaceOpened::kNotOpened;
    }
    ForwardClear();
    ShowForwardState();
    EnableGuideButtons(client);
    if (entry) return PlaceOpened::kShown;
    TellFirstEntry(client, path, FirstEntryInstead(offset, verdict));
    return PlaceOpened::kFirstEntryShown;
}
