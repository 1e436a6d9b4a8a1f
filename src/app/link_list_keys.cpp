#include "app/link_list_keys.h"

#include "view/navigation.h"
#include "view/viewer_handles.h"

bool LinkListHasFocus() {
    return LinkListWindow != NULLHANDLE && WinQueryFocus(HWND_DESKTOP) == LinkListWindow;
}

void ToggleLinkListFocus(HWND) {
    if (LinkListHasFocus()) {
        WinSetFocus(HWND_DESKTOP, TextPaneWindow);
        return;
    }
    if (SHORT1FROMMR(WinSendMsg(LinkListWindow, LM_QUERYITEMCOUNT, 0, 0)) == 0) return;
    const LONG chosen = static_cast<SHORT>(
        SHORT1FROMMR(WinSendMsg(LinkListWindow, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), 0)));
    // The arrows then move from a reference the reader can see.
    if (chosen == LIT_NONE) WinSendMsg(LinkListWindow, LM_SELECTITEM, MPFROMLONG(0), MPFROMLONG(TRUE));
    WinSetFocus(HWND_DESKTOP, LinkListWindow);
}

void EnterKey(HWND client) {
    if (!LinkListHasFocus()) {
        ExpandLine();
        return;
    }
    // What the list itself reports for Enter, had the key reached it.
    WinSendMsg(client, WM_CONTROL, MPFROM2SHORT(kLinkListId, LN_ENTER), MPFROMHWND(LinkListWindow));
}

void EscKey(HWND) {
    if (LinkListHasFocus())
        WinSetFocus(HWND_DESKTOP, TextPaneWindow);
    else
        GoBack();
}
