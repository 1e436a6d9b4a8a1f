#include "app/client_window.h"

#include <algorithm>

#include "app/bookmark_menu.h"
#include "app/command_line_place.h"
#include "app/commands.h"
#include "app/dropped_guide.h"
#include "app/help_menu.h"
#include "app/place_note.h"
#include "app/reading_session.h"
#include "app/recent_guides.h"
#include "app/text_context_menu.h"
#include "guide/guide_reader.h"
#include "help/help.h"
#include "options/font_list.h"
#include "options/font_zoom.h"
#include "options/options_profile.h"
#include "output/output_commands.h"
#include "resources/resource_ids.h"
#include "search/guide_search_window.h"
#include "view/guide_menu_table.h"
#include "view/guide_menus.h"
#include "view/history.h"
#include "view/navigation.h"
#include "view/open_guide.h"
#include "view/places.h"
#include "view/viewer_handles.h"

const StripButton StripButtons[kStripButtonCount] = {
    {kCmdExpand, "Expand"}, {kCmdBack, "Back"},       {kCmdForward, "Forward"}, {kCmdPreviousEntry, "<"},
    {kCmdNextEntry, ">"},   {kCmdSearch, "Search"},   {kCmdSearchNext, "Next"}, {kCmdFonts, "Fonts"},
    {kCmdColors, "Colors"},
};

LONG LinkListWidth(LONG clientWidth) { return std::max(kLinkListWidth, (clientWidth - kLinkListX) / 2); }

namespace {

// The pane reaches from the top of the strip to the top of the window; a
// window lower than the strip leaves it no height at all.
LONG TextPaneHeight(LONG clientHeight) { return std::max<LONG>(0, clientHeight - kStripHeight); }

HWND CreateChild(HWND client, PCSZ windowClass, PCSZ text, ULONG style, LONG x, LONG y, LONG cx,
                 LONG cy, USHORT id) {
    return WinCreateWindow(client, windowClass, text, style, x, y, cx, cy, client, HWND_TOP, id,
                           nullptr, nullptr);
}

void PaintStrip(HWND client, LONG width) {
    HPS hps = WinGetPS(client);
    RECTL strip{0, 0, width, kStripHeight};
    WinFillRect(hps, &strip, kStripColor);
    WinReleasePS(hps);
}

MRESULT Create(HWND client) {
    RECTL rect{};
    WinQueryWindowRect(client, &rect);
    const LONG width = rect.xRight - rect.xLeft;
    const LONG height = rect.yTop - rect.yBottom;

    // No word wrap: long lines scroll sideways.
    TextPaneWindow = CreateChild(client, WC_MLE, nullptr,
                                 WS_VISIBLE | MLS_READONLY | MLS_HSCROLL | MLS_VSCROLL | MLS_BORDER,
                                 0, kStripHeight, width, TextPaneHeight(height), kTextPaneId);
    PaintStrip(client, width);
    // A click on a button leaves the keyboard focus in the text pane.
    for (int i = 0; i < kStripButtonCount; ++i) {
        CreateChild(client, WC_BUTTON, StripButtons[i].label,
                    WS_VISIBLE | BS_PUSHBUTTON | BS_NOPOINTERFOCUS, (i % kButtonsPerRow) * kButtonPitchX,
                    (i / kButtonsPerRow) * kButtonPitchY, kButtonWidth, kButtonHeight, StripButtons[i].id);
    }
    // Nowhere to go forward to yet.
    ShowForwardState();
    LinkListWindow = CreateChild(client, WC_LISTBOX, nullptr, WS_VISIBLE, kLinkListX, kLinkListY,
                                 LinkListWidth(width), kLinkListHeight, kLinkListId);
    // What a screen reader calls the two; the buttons are named by their labels.
    WinSetAccessibleName(TextPaneWindow, "Text pane");
    WinSetAccessibleName(LinkListWindow, "See also");
    AssociateHelp(client);

    // The empty guide-menu placeholders leave the action bar until a guide
    // brings its menus.
    DetachGuideMenus(client);
    ReadGuideMenus(0);
    InsertGuideMenus(client);
    HistoryClear();
    // The pane takes the options' font and colours when a guide is loaded.
    ReadOptions(WinQueryAnchorBlock(client), &CurrentOptions);
    BuildFontList(client);
    FillRecentGuidesMenu(client);

    CreateTextContextMenu(client);
    // A guide file dropped anywhere on the window opens.
    WinAcceptDrops(WinQueryWindow(client, QW_PARENT), TRUE);

    // Posts command 223, handled once the message loop runs.
    OpenCommandLineGuide(client, ExamineCommandLinePlace().name);
    return 0;
}

// The pane takes the whole width above the strip; in the strip, the
// buttons stay where they are and the link list takes its share of the width.
MRESULT Size(HWND client, MPARAM mp2) {
    const LONG width = SHORT1FROMMP(mp2);
    const LONG height = SHORT2FROMMP(mp2);
    WinSetWindowPos(WinWindowFromID(client, kTextPaneId), HWND_TOP, 0, kStripHeight, width,
                    TextPaneHeight(height), SWP_SIZE);
    WinSetWindowPos(WinWindowFromID(client, kLinkListId), HWND_TOP, kLinkListX, kLinkListY,
                    LinkListWidth(width), kLinkListHeight, SWP_SIZE);
    return 0;
}

MRESULT QueryTrackInfo(MPARAM mp2) {
    auto* track = static_cast<TRACKINFO*>(PVOIDFROMMP(mp2));
    if (!track) return FALSE;
    track->ptlMinTrackSize = POINTL{kMinClientWidth, kMinClientHeight};
    return TRUE;
}

MRESULT EraseBackground(MPARAM mp1, MPARAM mp2) {
    RECTL rect = *static_cast<const RECTL*>(PVOIDFROMMP(mp2));
    WinFillRect(static_cast<HPS>(mp1), &rect, kStripColor);
    return FALSE;  // erased here: nothing more to do
}

// Selects the text pane's cursor line with its line end, the cursor at the
// line's start. On the last line the selection runs to the end of the text:
// the pane gives the text's end as the start of a line past the last.
void SelectCursorLine() {
    const HWND pane = TextPaneWindow;
    const USHORT line = SHORT1FROMMR(WinSendMsg(pane, MLM_LINEFROMCHAR, MPFROMLONG(-1), 0));
    const MRESULT start = WinSendMsg(pane, MLM_CHARFROMLINE, MPFROMLONG(line), 0);
    const MRESULT next =
        WinSendMsg(pane, MLM_CHARFROMLINE, MPFROMLONG(static_cast<USHORT>(line + 1)), 0);
    WinSendMsg(pane, MLM_SETSEL, next, start);
}

// What the text pane tells: a line chosen (a double click), a line chosen
// for a new window, the wheel turned with Ctrl.
MRESULT PaneNotification(HWND client, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (SHORT2FROMMP(mp1)) {
        case MLN_CHOOSELINE:
            ExpandLine();
            return 0;
        case MLN_CHOOSELINENEW:
            WinPostMsg(client, WM_COMMAND, MPFROM2SHORT(kCmdChoiceInNewWindow, kTextPaneId), 0);
            return 0;
        case MLN_ZOOMIN:
        case MLN_ZOOMOUT:
            ZoomFont(TextPaneWindow, SHORT2FROMMP(mp1) == MLN_ZOOMIN ? 1 : -1);
            return 0;
        default:
            return WinDefWindowProc(client, msg, mp1, mp2);
    }
}

MRESULT LinkListNotification(HWND client, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (SHORT2FROMMP(mp1) == LN_ENTERNEW) {
        // The item is selected: the command takes the list's selection.
        WinPostMsg(client, WM_COMMAND, MPFROM2SHORT(kCmdChoiceInNewWindow, kLinkListId), 0);
        return 0;
    }
    SelectCursorLine();
    // A double click, or Enter while the list has the focus: the Enter key
    // is the frame's accelerator, which hands it on (EnterKey).
    if (SHORT2FROMMP(mp1) != LN_ENTER) return WinDefWindowProc(client, msg, mp1, mp2);
    const LONG chosen = static_cast<SHORT>(
        SHORT1FROMMR(WinSendMsg(LinkListWindow, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), 0)));
    if (chosen != LIT_NONE) {
        // The item handle is the offset of the referenced entry.
        ShowEntry(ULONGFROMMR(WinSendMsg(LinkListWindow, LM_QUERYITEMHANDLE, MPFROMLONG(chosen), 0)));
    }
    return 0;
}

}  // namespace

MRESULT CLIENTWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE:
            return Create(hwnd);
        case WM_SIZE:
            return Size(hwnd, mp2);
        case WM_QUERYTRACKINFO:
            return QueryTrackInfo(mp2);
        case WM_CLOSE:
            SaveReadingStateAtEnd(hwnd);
            CloseGuideSearchWindow();
            CloseGuide(CurrentGuide);
            WinPostMsg(hwnd, WM_QUIT, 0, 0);
            return 0;
        case WM_CONTROL:
            if (SHORT1FROMMP(mp1) == kLinkListId) return LinkListNotification(hwnd, msg, mp1, mp2);
            // A double click on a line of a short entry: as Enter.
            if (SHORT1FROMMP(mp1) == kTextPaneId) return PaneNotification(hwnd, msg, mp1, mp2);
            break;
        case WM_CONTEXTMENU:
            ShowTextContextMenu(hwnd, mp1, mp2);
            return 0;
        case DM_DROP:
            TakeDrop(hwnd, static_cast<DROPINFO*>(PVOIDFROMMP(mp1)));
            return 0;
        case WM_DESTROY:
            DestroyTextContextMenu();
            break;
        case WM_INITMENU:
            if (SHORT1FROMMP(mp1) == kBookmarksMenu) {
                FillBookmarksMenu(hwnd);
                return 0;
            }
            break;
        case WM_MENUSELECT:
            if (SHORT1FROMMP(mp1) == kHelpMenu) {
                UpdateHelpMenuItems();
                return 0;
            }
            break;
        case WM_ERASEBACKGROUND:
            return EraseBackground(mp1, mp2);
        case WM_BUTTON2UP:
            GoBack();
            return 0;
        case WM_SIDEBUTTONUP:
            // Anywhere over the window, as in a browser.
            if (SHORT1FROMMP(mp1) == SIDEBUTTON_BACK) GoBack();
            if (SHORT1FROMMP(mp1) == SIDEBUTTON_FORWARD) GoForward();
            return 0;
        case HM_QUERY_KEYS_HELP:
            return KeysHelpReply(mp1);
        case WM_COMMAND:
            if (DispatchCommand(hwnd, SHORT1FROMMP(mp1), mp1)) return 0;
            break;
        case WM_TIMER:
            if (EndPlaceNote(hwnd, SHORT1FROMMP(mp1))) return 0;
            break;
        case kMsgPrintEnded:
            PrintEnded(hwnd, mp1);
            return 0;
        default:
            break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
