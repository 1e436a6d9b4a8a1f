#include "view/navigation.h"

#include <algorithm>

#include "guide/guide_reader.h"
#include "view/entry_render.h"
#include "view/history.h"
#include "view/viewer_handles.h"

namespace {

// Shows the short or long entry at `offset`, or nothing. Offsets inside the
// guide header (0 among them) never hold an entry, and neither does a place
// whose entry header lies past the end of the file.
void ShowEntryAt(u32 offset) {
    if (offset < kGuideHeaderSize) return;
    const u32 before = CurrentGuide.position;
    EntryHeader scratch;
    ReadEntryHeader(offset, scratch);
    if (LastReadWhole()) {
        // Each finds the entry at once at the position ReadEntryHeader set.
        if (scratch.entryType == kShortEntry && ShowShortEntry()) return;
        if (scratch.entryType == kLongEntry && ShowLongEntry()) return;
    }
    CurrentGuide.position = before;
}

// An entry of the guide loaded last is on show. Loading a guide empties the
// History and every entry shown is recorded (a full History is not empty),
// so until the new guide shows its first entry the CurrentEntry still
// belongs to the guide before, whose offsets must not be followed here.
bool EntryOfThisGuideOnShow() { return CurrentGuide.isOpen && HistoryDepth() > 0; }

}  // namespace

void ShowEntry(u32 offset) {
    if (!CurrentGuide.isOpen) return;
    WinSendMsg(LinkListWindow, LM_DELETEALL, 0, 0);
    WinSendMsg(TextPaneWindow, MLM_DISABLEREFRESH, 0, 0);
    ShowEntryAt(offset);
    WinSendMsg(TextPaneWindow, MLM_ENABLEREFRESH, 0, 0);
    WinSetFocus(HWND_DESKTOP, TextPaneWindow);
}

void ExpandLine() {
    const USHORT line =
        SHORT1FROMMR(WinSendMsg(TextPaneWindow, MLM_LINEFROMCHAR, MPFROMLONG(-1), 0));
    if (!EntryOfThisGuideOnShow()) return;
    const EntryHeader& header = CurrentEntry.header;
    // Only the lines of a short entry's choices have links of their own; the
    // table's other slots hold what an earlier entry left there.
    if (header.entryType != kShortEntry) return;
    if (line >= std::min<u32>(header.itemCount, kLineLinkSlots)) return;
    ShowEntry(LineLinkTable[line]);
}

void GoBack() {
    WinSendMsg(LinkListWindow, LM_DELETEALL, 0, 0);
    if (!CurrentGuide.isOpen || HistoryDepth() <= 1) return;
    HistoryPop();  // the entry on show
    ShowEntry(HistoryPop());
}

void ShowNextEntry() {
    if (!EntryOfThisGuideOnShow()) return;
    const u32 next = CurrentEntry.header.nextEntry;
    if (next != 0) ShowEntry(next);
}

void ShowPreviousEntry() {
    if (!EntryOfThisGuideOnShow()) return;
    const u32 previous = CurrentEntry.header.previousEntry;
    if (previous != 0) ShowEntry(previous);
}
