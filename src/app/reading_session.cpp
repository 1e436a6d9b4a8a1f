/*
 * Keeps `session`, the reading state in memory, in step with the state file. InitReadingSession
 * loads it and registers two hooks: one records guides as they change, the other answers code page
 * lookups from `session`. Later updates go through Change, which takes a function that edits a
 * state, so the same edit can go to the stored state or to the one in memory. Until initialisation
 * statePath is empty and Change does nothing.
 */
#include "app/reading_session.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/recent_guides.h"
#include "guide/guide_reader.h"
#include "reading/code_page_choice.h"
#include "reading/reading_store.h"
#include "runtime/file_identity.h"
#include "view/open_guide.h"
#include "view/places.h"
#include "view/shown_code_page.h"

namespace {

// Smaller windows are not given back: a size that small was never meant.
constexpr u32 kMinimumRestoredSize = 120;
// At least this much of a window given back stays on the screen.
constexpr LONG kOnScreenMargin = 100;

bool initialised = false;
// Stays empty when there is no data directory; Change then returns before touching the file or
// `session`.
std::string statePath;
ReadingState session;
// Set at the first failed save and not cleared, so later failures in the run stay silent.
bool failureTold = false;

std::string StoreReason(const RtStoreOutcome& outcome) {
    switch (outcome.failure) {
        case RtStoreFailure::kNone: return {};
        case RtStoreFailure::kSystem: return std::strerror(outcome.error);
        case RtStoreFailure::kSymbolicLink: return "it is a symbolic link, which is not followed";
        case RtStoreFailure::kNotRegularFile: return "it is not a regular file";
        case RtStoreFailure::kReadOnly: return "it is read-only";
        case RtStoreFailure::kTooLarge: return "it would grow too large to be read back";
        case RtStoreFailure::kLocked: return "another viewer is saving it and holds its lock";
        case RtStoreFailure::kRefused: return "it is damaged, and no copy of it could be kept beside it";
    }
    return {};
}

// Applies `change` through the store and takes over the state that was written. If the save fails,
// `change` is run on `session` instead, so it must work on whichever state it is handed and leave
// its captured values as they are.
void Change(const std::function<void(ReadingState&)>& change) {
    if (statePath.empty()) return;
    std::string copy;
    ReadingState written;
    const RtStoreOutcome outcome = ChangeReadingState(statePath, change, &written, &copy);
    if (!copy.empty())
        std::fprintf(stderr, "tomelens: %s was no reading state; it is kept as %s\n", statePath.c_str(), copy.c_str());
    if (outcome.ok()) {
        session = std::move(written);
        return;
    }
    // Whatever another viewer keeps, this run's own changes show.
    change(session);
    if (failureTold) return;
    failureTold = true;
    const std::string beside = outcome.newFile ? " (the file " + statePath + ".new beside it)" : std::string();
    std::fprintf(stderr, "tomelens: the reading state was not saved in %s%s: %s\n", statePath.c_str(),
                 beside.c_str(), StoreReason(outcome).c_str());
}

RecentGuide RecordOf(const GuidePlace& place, std::string_view title) {
    RecentGuide record;
    record.path = place.path;
    record.title = std::string(title);
    record.entry = place.entry;
    record.cursor = place.place.cursor;
    record.topLine = place.place.topLine;
    return record;
}

// The guide on show now, with its title and the code page it is shown in;
// false when none is.
bool GuideOnShow(RecentGuide* record) {
    if (!CurrentGuide.isOpen) return false;
    const std::string_view title = GuideTitle(CurrentGuide.header);
    GuidePlace place;
    if (PlaceOnShow(&place)) {
        *record = RecordOf(place, title);
    } else {
        // A guide that shows nothing of its own is still the one opened.
        record->path = PathOfOpenFile(CurrentGuide.file);
        record->title = std::string(title);
    }
    // Runs after both branches, so a guide with nothing on show has its code page noted too; the
    // flag tells a page the reader chose from one settled otherwise.
    NoteGuideCodePage(*record, ShownCodePage(), ShownCodePageSource() == CodePageSource::kChosen,
                      RtFileSize(CurrentGuide.file), CurrentGuide.header);
    return !record->path.empty();
}

const CodePage* RememberedCodePage(const std::string& path, std::uint64_t size, const GuideHeader& header) {
    return ChosenCodePage(session, path, size, header);
}

// Both records go into one Change, hence one save. The guide left comes first, so the opened
// guide's record is the last applied even if both are the same file. `left` may be null.
void GuideChanged(HWND client, const GuidePlace* left) {
    RecentGuide opened;
    const bool shown = GuideOnShow(&opened);
    Change([&](ReadingState& state) {
        if (left) NoteRecentGuide(state, RecordOf(*left, {}), false);
        if (shown) NoteRecentGuide(state, opened, true);
    });
    FillRecentGuidesMenu(client);
}

}  // namespace

void InitReadingSession() {
    if (initialised) return;
    initialised = true;
    const std::string folder = ReaderDataDirectory();
    if (!folder.empty()) statePath = folder + "/" + kReadingStateName;
    // Registered even without a state path: GuideChanged then still refills the menu, though its
    // Change does nothing.
    SetGuideChangeHook(GuideChanged);
    SetRememberedCodePageLookup(RememberedCodePage);
    if (statePath.empty()) return;
    ReadingStateLoad load = LoadReadingState(statePath);
    session = std::move(load.state);
    if (load.damaged)
        std::fprintf(stderr, "tomelens: %s is no reading state; a copy is kept beside it when it is next saved\n",
                     statePath.c_str());
}

const ReadingState& ReadingSessionState() { return session; }

// An 800 by 600 window on a 1280 by 1024 screen may have x from -700 to 1180, so 100 pixels stay
// visible at either side, and y from 0 to 424, so its full height stays on the screen. A width of
// 1600 is first cut to 1280.
void RestoreWindowPlace(HWND frame) {
    const WindowPlace& w = session.window;
    if (!w.known || w.width < kMinimumRestoredSize || w.height < kMinimumRestoredSize) return;
    const LONG screenWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    if (screenWidth <= 0 || screenHeight <= 0) return;
    const LONG width = static_cast<LONG>(std::min<u32>(w.width, static_cast<u32>(screenWidth)));
    const LONG height = static_cast<LONG>(std::min<u32>(w.height, static_cast<u32>(screenHeight)));
    // A screen smaller than the one it was left on keeps it within reach.
    const LONG x = std::clamp<LONG>(w.x, kOnScreenMargin - width, screenWidth - kOnScreenMargin);
    const LONG y = std::clamp<LONG>(w.y, 0, std::max<LONG>(0, screenHeight - height));
    WinSetWindowPos(frame, HWND_TOP, x, y, width, height, SWP_MOVE | SWP_SIZE);
}

void SaveReadingStateAtEnd(HWND client) {
    RecentGuide onShow;
    const bool shown = GuideOnShow(&onShow);
    SWP swp{};
    // A failed query or an empty size leaves the stored window place as it was.
    const bool placed = WinQueryWindowPos(WinQueryWindow(client, QW_PARENT), &swp) && swp.cx > 0 && swp.cy > 0;
    Change([&](ReadingState& state) {
        if (shown) NoteRecentGuide(state, onShow, false);
        if (placed) state.window = WindowPlace{true, swp.x, swp.y, static_cast<u32>(swp.cx), static_cast<u32>(swp.cy)};
    });
}

// Reads the code page back from the view, so it has to be called after the new one is in effect.
void RememberShownCodePage() {
    RecentGuide onShow;
    if (!GuideOnShow(&onShow)) return;
    Change([&](ReadingState& state) { NoteRecentGuide(state, onShow, false); });
}
