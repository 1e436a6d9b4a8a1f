/*
 * Answers selection questions by sending messages to the pane, keeping no state here;
 * SelectionSize leaves the pane in the form that a later CopySelectionText relies on.
 */
#include "output/selection.h"

LONG QuerySel(HWND pane, ULONG which) {
    return LONGFROMMR(WinSendMsg(pane, MLM_QUERYSEL, MPFROMULONG(which), 0));
}

u32 SelectionSize(HWND pane) {
    const LONG min = QuerySel(pane, MLFQS_MINSEL);
    const LONG max = QuerySel(pane, MLFQS_MAXSEL);
    if (min == max) return 0;
    WinSendMsg(pane, MLM_FORMAT, MPFROMULONG(MLFIE_CFTEXT), 0);
    // Insertion points 5 and 8 mark three characters but give a count of 4.
    const LONG count = max + 1 - min;
    return static_cast<u32>(
        LONGFROMMR(WinSendMsg(pane, MLM_QUERYFORMATTEXTLENGTH, MPFROMLONG(min), MPFROMLONG(count))));
}

u32 CopySelectionText(HWND pane, char* buffer, u32 size) {
    if (!buffer || size == 0) return 0;
    return static_cast<u32>(
        LONGFROMMR(WinSendMsg(pane, MLM_QUERYSELTEXT, MPFROMP(buffer), MPFROMULONG(size))));
}

void CopySelectionToClipboard(HWND pane) { WinSendMsg(pane, MLM_COPY, 0, 0); }
