/*
 * Offers the guides of the reading state in a submenu and in a dialog's list, and reopens the one
 * picked. Both are filled from the front of the same `guides` list, up to kRecentGuideCount, and
 * carry a guide's index there: the submenu in its command ids, the dialog in its item handles. The
 * dialog procedure leaves that index in chosenIndex and ends with kChosen; ChooseRecentGuide then
 * passes it to OpenRecentGuide. An index is a position, so the submenu has to be refilled once the
 * list changes.
 */
#include "app/recent_guides.h"

#include "app/open_place.h"
#include "app/reading_session.h"
#include "help/help.h"
#include "resources/resource_ids.h"
#include "runtime/code_page.h"
#include "view/menu_text.h"

namespace {

constexpr ULONG kChosen = 1;
constexpr ULONG kNothing = 0;

// The guide chosen in the dialog, for the command that ran it.
std::size_t chosenIndex = 0;

HWND RecentSubmenu(HWND client) {
    const HWND bar = WinWindowFromID(WinQueryWindow(client, QW_PARENT), FID_MENU);
    MENUITEM item{};
    // TRUE searches the submenus too, not only the action bar's own items.
    if (!WinSendMsg(bar, MM_QUERYITEM, MPFROM2SHORT(kRecentGuidesMenu, TRUE), MPFROMP(&item))) return NULLHANDLE;
    return item.hwndSubMenu;
}

// "~1" .. "~9", then "1~0".
std::string Mnemonic(std::size_t index) {
    // Index 9 marks the 0, because "~10" would claim the key 1 a second time.
    if (index < 9) return "~" + std::to_string(index + 1);
    return "1~0";
}

MRESULT SendToList(HWND dialog, ULONG msg, MPARAM mp1 = 0, MPARAM mp2 = 0) {
    return WinSendDlgItemMsg(dialog, kRecentGuidesList, msg, mp1, mp2);
}

void FillList(HWND dialog) {
    const auto& guides = ReadingSessionState().guides;
    for (std::size_t i = 0; i < guides.size() && i < kRecentGuideCount; ++i) {
        const std::string text = RecentGuideText(guides[i]);
        const MRESULT at = SendToList(dialog, LM_INSERTITEMUTF8, MPFROMLONG(LIT_END), MPFROMP(text.c_str()));
        // The handle, not the row, is what OpenSelected reads back as the index into `guides`.
        SendToList(dialog, LM_SETITEMHANDLE, at, MPFROMULONG(static_cast<ULONG>(i)));
    }
    if (guides.empty()) {
        // With nothing to select, Open could not do anything.
        WinEnableWindow(WinWindowFromID(dialog, kRecentGuidesOpen), FALSE);
        return;
    }
    SendToList(dialog, LM_SELECTITEM, MPFROMLONG(0), MPFROMLONG(TRUE));
}

void OpenSelected(HWND dialog) {
    // The reply carries the row in 16 bits; the cast to SHORT turns 0xFFFF into -1, so that it
    // compares equal to LIT_NONE.
    const LONG selected =
        static_cast<SHORT>(SHORT1FROMMR(SendToList(dialog, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST))));
    if (selected == LIT_NONE) return;
    // Stored before the dialog ends, since ChooseRecentGuide reads it as soon as WinDlgBox
    // returns.
    chosenIndex = ULONGFROMMR(SendToList(dialog, LM_QUERYITEMHANDLE, MPFROMLONG(selected)));
    WinDismissDlg(dialog, kChosen);
}

// The title in the code page it was shown in (437 when the record does not tell).
std::string TitleUtf8(const RecentGuide& guide) {
    // Without a NUL, find gives npos and substr keeps the whole title.
    const std::string title = guide.title.substr(0, guide.title.find('\0'));
    if (title.empty()) return "(no title)";
    const CodePage* page = FindCodePage(guide.codePage);
    return CodePageToUtf8(page ? *page : Cp437(), title);
}

}  // namespace

std::string RecentGuideText(const RecentGuide& guide) { return TitleUtf8(guide) + " (" + guide.path + ")"; }

void FillRecentGuidesMenu(HWND client) {
    const HWND menu = RecentSubmenu(client);
    if (!menu) return;
    // The range runs on to kCmdNoRecentGuide, so a "(none)" left by an earlier filling goes as
    // well.
    for (USHORT id = kCmdFirstRecentGuide; id <= kCmdNoRecentGuide; ++id)
        WinSendMsg(menu, MM_DELETEITEM, MPFROM2SHORT(id, FALSE), 0);
    const auto& guides = ReadingSessionState().guides;
    for (std::size_t i = 0; i < guides.size() && i < kRecentGuideCount; ++i) {
        // Title, then path, the path where a menu shows a key; in UTF-8, as
        // the titles are of several code pages and the paths the system's.
        const std::string text =
            Mnemonic(i) + " " + PlainMenuText(TitleUtf8(guides[i])) + "\t" + PlainMenuText(guides[i].path);
        // The id encodes the index: the fourth guide, i = 3, gets kCmdFirstRecentGuide + 3.
        MENUITEM item{MIT_END, MIS_TEXT, 0, static_cast<USHORT>(kCmdFirstRecentGuide + i), NULLHANDLE, 0};
        WinSendMsg(menu, MM_INSERTITEMUTF8, MPFROMP(&item), MPFROMP(text.c_str()));
    }
    if (!guides.empty()) return;
    MENUITEM none{MIT_END, MIS_TEXT, MIA_DISABLED, kCmdNoRecentGuide, NULLHANDLE, 0};
    WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&none), MPFROMP("(none)"));
}

bool IsRecentGuideCommand(USHORT id) { return id >= kCmdFirstRecentGuide && id <= kCmdLastRecentGuide; }

void OpenRecentGuide(HWND client, std::size_t index) {
    const auto& guides = ReadingSessionState().guides;
    if (index >= guides.size()) return;
    // A copy: opening the guide writes the reading state anew.
    const RecentGuide guide = guides[index];
    const EntryPlace place{guide.cursor, guide.topLine};
    // The stored cursor and top line belong to an entry, so they are passed only when the entry is
    // not 0.
    OpenPlace(client, guide.path, guide.entry, guide.entry != 0 ? &place : nullptr);
}

MRESULT RECENTGUIDESDLGPROC(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            FillList(dialog);
            AssociateHelp(dialog);
            return FALSE;
        case WM_CONTROL:
            if (SHORT1FROMMP(mp1) == kRecentGuidesList && SHORT2FROMMP(mp1) == LN_ENTER) {
                OpenSelected(dialog);
                return 0;
            }
            break;
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case kRecentGuidesOpen:
                    OpenSelected(dialog);
                    return 0;
                case kRecentGuidesCancel:
                case DID_CANCEL:
                    WinDismissDlg(dialog, kNothing);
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

void ChooseRecentGuide(HWND client) {
    // Any other result, a dialog that could not be made included, leaves chosenIndex unread, as it
    // may hold an earlier choice.
    if (WinDlgBox(HWND_DESKTOP, client, RECENTGUIDESDLGPROC, NULLHANDLE, kRecentGuidesDialogId, nullptr) != kChosen)
        return;
    OpenRecentGuide(client, chosenIndex);
}
