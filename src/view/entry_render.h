#pragma once
// Showing one entry of the CurrentGuide: its lines become the whole text of
// the text pane (one import), a short entry's targets go into the
// LineLinkTable, a long entry's see-also references into the link list.
#include "guide/guide_reader.h"

// The entry on show. Its header gives "<" and ">" their targets; its body is
// held only while an entry is being shown.
extern Entry CurrentEntry;

// One-time set-up (the guide reader and the History first): no entry on show.
void InitEntryRender();

// Each shows the first entry of its kind found from CurrentGuide.position on
// and records it in the History. When the walk reaches the end of the file
// without finding one, nothing changes (text pane, History, LineLinkTable,
// CurrentEntry and position stay as they were) and the result is false.
// The caller switches the pane's refresh off and on around the call.
bool ShowShortEntry();
bool ShowLongEntry();

// Adds the see-also references of the CurrentEntry to the link list, with
// their offsets as item handles; called by ShowLongEntry.
void FillSeeAlsoList(const Entry& entry);
