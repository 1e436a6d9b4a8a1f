/*
 * Runs the dialog that picks the pane's two colours and carries them between CurrentOptions and a
 * pair of list boxes. At WM_INITDLG, FillColourList loads both lists and selects the current
 * colours; on "Set", SelectedColour turns the selections back into colour indices. The dialog
 * stores colours but does not repaint: the pane changes when ApplyColours is called.
 */
#include "options/colour_dialog.h"

#include <cstdint>

#include "help/help.h"
#include "options/options_record.h"
#include "resources/resource_ids.h"

namespace {

constexpr ULONG kSet = 1;
constexpr ULONG kCancelled = 0;
// String id minus this is the colour index.
constexpr LONG kColourIdOffset = 2;
constexpr LONG kColourNameBufferSize = 256;

}  // namespace

void FillColourList(HWND dialog, LONG colour, USHORT listId) {
    const HWND list = WinWindowFromID(dialog, listId);
    const HAB hab = WinQueryAnchorBlock(dialog);
    // Emptying the list first lets a second fill replace the names instead of doubling them.
    WinSendMsg(list, LM_DELETEALL, 0, 0);
    for (USHORT id = 0; id < kColorNameCount; ++id) {
        char name[kColourNameBufferSize] = {};
        WinLoadString(hab, NULLHANDLE, id, sizeof name, name);
        // The reply is the place the name got in the sort order. It has to be used before the next
        // insertion, which may shift the entry.
        const MRESULT at = WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(LIT_SORTASCENDING), MPFROMP(name));
        WinSendMsg(list, LM_SETITEMHANDLE, at, MPFROMULONG(id));
        // In 64 bits: a hand-edited profile may hold any 32-bit colour.
        if (static_cast<std::int64_t>(id) == static_cast<std::int64_t>(colour) + kColourIdOffset)
            WinSendMsg(list, LM_SELECTITEM, at, MPFROMLONG(TRUE));
    }
}

LONG SelectedColour(HWND dialog, USHORT listId, LONG unchanged) {
    const HWND list = WinWindowFromID(dialog, listId);
    // The position comes back in 16 bits, so "no selection" arrives as 0xFFFF. The cast to SHORT
    // makes that -1 again, which is what LIT_NONE is compared with.
    const LONG selected =
        static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), 0)));
    if (selected == LIT_NONE) return unchanged;
    const ULONG id = ULONGFROMMR(WinSendMsg(list, LM_QUERYITEMHANDLE, MPFROMLONG(selected), 0));
    // Handle 9 gives colour 7 and handle 0 gives -2; the handle is made signed first because the
    // result may be negative.
    return static_cast<LONG>(id) - kColourIdOffset;
}

void ApplyColours(HWND pane) {
    WinSendMsg(pane, MLM_SETBACKCOLOR, MPFROMLONG(CurrentOptions.background), 0);
    WinSendMsg(pane, MLM_SETTEXTCOLOR, MPFROMLONG(CurrentOptions.foreground), 0);
}

MRESULT COLORDLGPROC(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            AssociateHelp(dialog);
            FillColourList(dialog, CurrentOptions.foreground, kColorForegroundList);
            FillColourList(dialog, CurrentOptions.background, kColorBackgroundList);
            return 0;
        case WM_CONTROL:
            // Enter in either list (the list takes the key itself) presses
            // "Set", as Enter in the fonts dialog's list presses "Select".
            if (SHORT2FROMMP(mp1) == LN_ENTER &&
                (SHORT1FROMMP(mp1) == kColorForegroundList || SHORT1FROMMP(mp1) == kColorBackgroundList)) {
                // Posted, not sent, so the list finishes handling its key before the dialog is
                // dismissed.
                WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(kColorSet), 0);
                return 0;
            }
            break;
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case kColorSet:
                    // CurrentOptions is first written here, so Cancel has nothing to undo. A list
                    // without a selection keeps its old colour, even one outside the offered
                    // range.
                    CurrentOptions.foreground =
                        SelectedColour(dialog, kColorForegroundList, CurrentOptions.foreground);
                    CurrentOptions.background =
                        SelectedColour(dialog, kColorBackgroundList, CurrentOptions.background);
                    WinDismissDlg(dialog, kSet);
                    return 0;
                case kColorCancel:
                case DID_CANCEL:
                    WinDismissDlg(dialog, kCancelled);
                    return 0;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    return WinDefDlgProc(dialog, msg, mp1, mp2);
}

ULONG RunColourDialog(HWND owner) {
    return WinDlgBox(HWND_DESKTOP, owner, COLORDLGPROC, NULLHANDLE, kColorDialogId, nullptr);
}
