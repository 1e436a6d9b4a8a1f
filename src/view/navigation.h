#pragma once
// Moving through a guide: following a link by its offset, Expand, Back,
// and the previous / next chain.
#include "runtime/types.h"

// Shows the short or long entry at `offset`; anything else shows nothing
// (the link list is emptied and the focus goes to the text pane all the same).
// Does nothing when no guide is open.
void ShowEntry(u32 offset);

// Follows the link of the text pane's cursor line, when the entry on show is
// a short entry and the line is below min(itemCount, 8000).
void ExpandLine();

// Back one step in the History; always empties the link list first.
void GoBack();

// ">" and "<": ShowEntry with nextEntry / previousEntry of the entry on show,
// nothing at all when it is 0.
void ShowNextEntry();
void ShowPreviousEntry();
