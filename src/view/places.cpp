/*
 * Reads and restores the text pane's cursor and first visible line through MLE messages, and keeps
 * them in HistoryMarks at the History's top slot. Recording and reporting both ask
 * HistoryTopOnShow first, so an entry left on top by an earlier guide does not take the present
 * pane's place.
 */
#include "view/places.h"

#include <algorithm>

#include "resources/resource_ids.h"
#include "view/viewer_handles.h"

EntryPlace QueryPanePlace() {
    EntryPlace place{0, 0};
    place.cursor = ULONGFROMMR(WinSendMsg(TextPaneWindow, MLM_QUERYSEL, MPFROMULONG(MLFQS_CURSORSEL), 0));
    const MRESULT first = WinSendMsg(TextPaneWindow, MLM_QUERYFIRSTCHAR, 0, 0);
    place.topLine = ULONGFROMMR(WinSendMsg(TextPaneWindow, MLM_LINEFROMCHAR, first, 0));
    return place;
}

void RestorePanePlace(const EntryPlace& place) {
    // Capped before the cast: 0xFFFFFFFF would otherwise turn into -1 rather than a far position.
    const LONG cursor = static_cast<LONG>(std::min<u32>(place.cursor, 0x7FFFFFFF));
    WinSendMsg(TextPaneWindow, MLM_SETSEL, MPFROMLONG(cursor), MPFROMLONG(cursor));
    // After the cursor, which scrolls itself into view.
    const LONG line = static_cast<LONG>(std::min<u32>(place.topLine, 0x7FFFFFFF));
    const MRESULT start = WinSendMsg(TextPaneWindow, MLM_CHARFROMLINE, MPFROMLONG(line), 0);
    WinSendMsg(TextPaneWindow, MLM_SETFIRSTCHAR, start, 0);
}

bool HistoryTopOnShow() {
    const u16 depth = HistoryDepth();
    // The depth test comes first, as an empty History would make the index -1.
    return depth > 0 && HistoryMarks[depth - 1].guide == HistoryGuide;
}

void RecordPlaceOnShow() {
    if (!HistoryTopOnShow()) return;
    HistoryMarks[HistoryDepth() - 1].place = QueryPanePlace();
}

bool PlaceOnShow(GuidePlace* place) {
    if (!HistoryTopOnShow() || HistoryGuidePath(HistoryGuide).empty()) return false;
    // Refreshes the mark copied below, which may date from an earlier visit.
    RecordPlaceOnShow();
    const u16 top = HistoryDepth() - 1;
    place->path = HistoryGuidePath(HistoryGuide);
    place->entry = History.slots[top];
    place->place = HistoryMarks[top].place;
    return true;
}

void ShowForwardState() {
    const HWND client = WinQueryWindow(TextPaneWindow, QW_PARENT);
    WinEnableWindow(WinWindowFromID(client, kCmdForward), ForwardDepth() > 0 ? TRUE : FALSE);
}
