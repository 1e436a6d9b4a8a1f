#include "view/navigation.h"

#include <algorithm>

#include "guide/guide_reader.h"
#include "view/entry_render.h"
#include "view/history.h"
#include "view/open_failure.h"
#include "view/open_guide.h"
#include "view/places.h"
#include "view/viewer_handles.h"

namespace {

// Shows the short or long entry at `offset`, or nothing. Offsets inside the
// guide header (0 among them) never hold an entry, and neither does a place
// whose entry header lies past the end of the file.
bool ShowEntryAt(u32 offset) {
    if (offset < kGuideHeaderSize) return false;
    const u32 before = CurrentGuide.position;
    EntryHeader scratch;
    ReadEntryHeader(offset, scratch);
    if (LastReadWhole()) {
        // Each finds the entry at once at the position ReadEntryHeader set.
        if (scratch.entryType == kShortEntry && ShowShortEntry()) return true;
        if (scratch.entryType == kLongEntry && ShowLongEntry()) return true;
    }
    CurrentGuide.position = before;
    return false;
}

// An entry of the guide loaded last is on show. Every entry shown is
// recorded, marked with its guide, so until a newly loaded guide shows its
// first entry the CurrentEntry still belongs to the guide before, whose
// offsets must not be followed here.
bool EntryOfThisGuideOnShow() { return CurrentGuide.isOpen && HistoryTopOnShow(); }

// An entry given back by Back or Forward, with the place it was left at:
// in this guide, or in the guide it belongs to, opened again.
bool ReturnTo(u32 offset, const HistoryMark& mark) {
    if (mark.guide == HistoryGuide) return ShowEntryReturning(offset, &mark.place);
    const HWND client = WinQueryWindow(TextPaneWindow, QW_PARENT);
    const std::string& path = HistoryGuidePath(mark.guide);
    if (OpenGuideAt(client, path, offset, &mark.place)) return true;
    const std::string_view why = WhyNoGuide(path);
    ReportGuideNotOpened(path, why.empty() ? kCannotBeRead : why);
    return false;
}

}  // namespace

bool ShowEntryReturning(u32 offset, const EntryPlace* place) {
    if (!CurrentGuide.isOpen) return false;
    WinSendMsg(LinkListWindow, LM_DELETEALL, 0, 0);
    WinSendMsg(TextPaneWindow, MLM_DISABLEREFRESH, 0, 0);
    const bool shown = ShowEntryAt(offset);
    WinSendMsg(TextPaneWindow, MLM_ENABLEREFRESH, 0, 0);
    if (shown && place) RestorePanePlace(*place);
    WinSetFocus(HWND_DESKTOP, TextPaneWindow);
    return shown;
}

bool ShowEntryAgain() {
    if (!EntryOfThisGuideOnShow()) return false;
    RecordPlaceOnShow();
    const u32 offset = History.slots[HistoryDepth() - 1];
    const HistoryMark mark = HistoryMarks[HistoryDepth() - 1];
    // Taken off, as showing it records it on top again: nothing older goes.
    HistoryPop();
    const bool shown = ShowEntryReturning(offset, &mark.place);
    if (!shown) HistoryPush(offset);
    HistoryMarks[HistoryDepth() - 1] = mark;
    return shown;
}

void ShowEntry(u32 offset) {
    if (!CurrentGuide.isOpen) return;
    RecordPlaceOnShow();
    // A new way on: what Back left is left behind.
    if (ShowEntryReturning(offset, nullptr)) ForwardClear();
    ShowForwardState();
}

u32 CursorLineTarget() {
    const USHORT line =
        SHORT1FROMMR(WinSendMsg(TextPaneWindow, MLM_LINEFROMCHAR, MPFROMLONG(-1), 0));
    if (!EntryOfThisGuideOnShow()) return 0;
    const EntryHeader& header = CurrentEntry.header;
    // Only the lines of a short entry's choices have links of their own; the
    // table's other slots hold what an earlier entry left there.
    if (header.entryType != kShortEntry) return 0;
    if (line >= std::min<u32>(header.itemCount, kLineLinkSlots)) return 0;
    return LineLinkTable[line];
}

void ExpandLine() {
    if (const u32 target = CursorLineTarget()) ShowEntry(target);
}

void GoBack() {
    WinSendMsg(LinkListWindow, LM_DELETEALL, 0, 0);
    if (!CurrentGuide.isOpen) return;
    // A guide that showed nothing of its own leaves the entry it was opened
    // from on top: Back returns to that one.
    const bool onShow = HistoryTopOnShow();
    if (HistoryDepth() < (onShow ? 2 : 1)) return;
    RecordPlaceOnShow();
    const u16 depth = HistoryDepth();
    if (onShow) ForwardPush(HistoryPop(), HistoryMarks[depth - 1]);
    const u32 before = HistoryPop();
    const HistoryMark mark = HistoryMarks[HistoryDepth()];
    if (!ReturnTo(before, mark) && mark.guide != HistoryGuide) {
        // Its guide does not open any more: everything stays as it was.
        HistoryPush(before);
        HistoryMarks[HistoryDepth() - 1] = mark;
        u32 left = 0;
        HistoryMark leftMark{};
        if (onShow && ForwardPop(&left, &leftMark)) {
            HistoryPush(left);
            HistoryMarks[HistoryDepth() - 1] = leftMark;
        }
    }
    ShowForwardState();
}

void GoForward() {
    if (!CurrentGuide.isOpen || ForwardDepth() == 0) return;
    WinSendMsg(LinkListWindow, LM_DELETEALL, 0, 0);
    RecordPlaceOnShow();
    u32 offset = 0;
    HistoryMark mark{};
    ForwardPop(&offset, &mark);
    // Shown again, it is recorded again; one that no longer shows stays ahead.
    if (!ReturnTo(offset, mark)) ForwardPush(offset, mark);
    ShowForwardState();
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
