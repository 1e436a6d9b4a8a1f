#pragma once
// The reader's place in the entry on show, as the History keeps it beside
// each offset: where the cursor stands (the bar of a list of choices) and
// which line is the first shown. Back and Forward give an entry back with
// the place it was left at, and the reading state keeps the place in each
// guide.
#include <string>

#include "view/history.h"

// The place in the text pane now.
EntryPlace QueryPanePlace();
// Puts the cursor and the first line shown back (within the text there is).
void RestorePanePlace(const EntryPlace& place);

// Whether the top of the History is the entry on show: an entry of the
// guide loaded last. (A guide that shows nothing of its own leaves the
// History's top to the guide before.)
bool HistoryTopOnShow();

// Records the pane's place beside the entry on show, before another entry
// takes the pane.
void RecordPlaceOnShow();

// A guide's path, the entry on show in it and the place there.
struct GuidePlace {
    std::string path;
    u32 entry = 0;
    EntryPlace place{0, 0};
};
// The guide on show and the place in it (recorded beside it as well);
// false when no entry of the guide loaded last is on show.
bool PlaceOnShow(GuidePlace* place);

// Enables the "Forward" button of the main window exactly while Forward
// has somewhere to go.
void ShowForwardState();
