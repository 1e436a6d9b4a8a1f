#pragma once
// Moving through a guide: following a link by its offset, Expand, Back,
// and the previous / next chain.
#include "runtime/types.h"
#include "view/history.h"

// Shows the short or long entry at `offset`; anything else shows nothing
// (the link list is emptied and the focus goes to the text pane all the same).
// Does nothing when no guide is open. The place left in the entry on show
// is recorded beside it, and an entry shown empties Forward.
void ShowEntry(u32 offset);

// Follows the link of the text pane's cursor line, when the entry on show is
// a short entry and the line is below min(itemCount, 8000).
void ExpandLine();
// The entry that link leads to; 0 where the cursor line has none.
u32 CursorLineTarget();

// ShowEntry's work without touching Forward: for Back, Forward and a guide
// opened at a place, which give an entry back with its `place` (the top
// when null). True when the entry was shown.
bool ShowEntryReturning(u32 offset, const EntryPlace* place);

// The entry on show, shown again where the reader is in it (after the
// code page it is shown in changed): the History stays as it was, Forward
// too. False when no entry of the guide loaded last is on show, or it no
// longer shows (the pane then stays as it was).
bool ShowEntryAgain();

// Back one step in the History, to the place the entry before was left at,
// in the guide it belongs to; always empties the link list first. What it
// leaves goes to Forward.
void GoBack();

// Shows again, at its place, the entry the last Back left; nothing when
// there is none.
void GoForward();

// ">" and "<": ShowEntry with nextEntry / previousEntry of the entry on show,
// nothing at all when it is 0.
void ShowNextEntry();
void ShowPreviousEntry();
