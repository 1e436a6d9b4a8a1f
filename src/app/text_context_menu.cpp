#include "app/text_context_menu.h"

#include "guide/guide_reader.h"
#include "resources/resource_ids.h"
#include "view/history.h"
#include "view/places.h"
#include "view/viewer_handles.h"

namespace {

HWND contextMenu = NULLHANDLE;

void Enable(USHORT id, bool enable) {
    WinSendMsg(contextMenu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE), MPFROM2SHORT(MIA_DISABLED, enable ? 0 : MIA_DISABLED));
}

bool TextMarked() {
    const LONG min = LONGFROMMR(WinSendMsg(TextPaneWindow, MLM_QUERYSEL, MPFROMLONG(MLFQS_MINSEL), 0));
    const LONG max = LONGFROMMR(WinSendMsg(TextPaneWindow, MLM_QUERYSEL, MPFROMLONG(MLFQS_MAXSEL), 0));
    return max > min;
}

}  // namespace

void CreateTextContextMenu(HWND client) {
    if (!contextMenu) contextMenu = WinLoadMenu(client, NULLHANDLE, kTextContextMenu);
}

void DestroyTextContextMenu() {
    if (contextMenu) WinDestroyWindow(contextMenu);
    contextMenu = NULLHANDLE;
}

void ShowTextContextMenu(HWND client, MPARAM mp1, MPARAM mp2) {
    if (!contextMenu) return;
    // An entry of the guide loaded last is on show once the History's top is its.
    const bool entryShown = CurrentGuide.isOpen && HistoryTopOnShow();
    Enable(kCmdCopy, TextMarked());
    Enable(kCmdSearch, CurrentGuide.isOpen);
    // As GoBack decides: a guide that shows nothing of its own goes back to
    // the entry it was opened from.
    Enable(kCmdBack, CurrentGuide.isOpen && HistoryDepth() >= (entryShown ? 2 : 1));
    Enable(kCmdForward, CurrentGuide.isOpen && ForwardDepth() > 0);
    Enable(kCmdCopyAddress, entryShown);
    Enable(kCmdAddBookmark, entryShown);
    Enable(kCmdOpenInNewWindow, entryShown);
    const bool pointer = SHORT2FROMMP(mp2) != FALSE;
    WinPopupMenu(TextPaneWindow, client, contextMenu, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), 0,
                 pointer ? PU_NONE : PU_KEYBOARD);
}
