#include "view/guide_menus.h"

#include <algorithm>
#include <string>
#include <vector>

#include "view/menu_text.h"

#include "view/shown_code_page.h"

MENUITEM SavedMenuBarItems[kGuideMenuCount];

namespace {

// The frame's action bar, looked up when the placeholders are taken off.
HWND actionBar = NULLHANDLE;

constexpr USHORT MenuItemId(int menu, int slot) { return static_cast<USHORT>(100 * menu + slot); }

HWND ActionBarOf(HWND client) { return WinWindowFromID(WinQueryWindow(client, QW_PARENT), FID_MENU); }

// First parameter of the menu messages that look into submenus too.
MPARAM ItemInSubmenus(USHORT id) { return MPFROM2SHORT(id, TRUE); }

void InsertChoices(HWND bar, int menu) {
    MENUITEM title{};
    WinSendMsg(bar, MM_QUERYITEM, ItemInSubmenus(MenuItemId(menu, 0)), MPFROMP(&title));
    for (int slot = 1; slot < kMenuSlotCount; ++slot) {
        const MenuSlot& choice = GuideMenuSlot(menu, slot);
        if (choice.text[0] == 0) break;  // an empty choice ends the menu
        MENUITEM item{MIT_END, MIS_TEXT, 0, MenuItemId(menu, slot), NULLHANDLE, 0};
        const std::string text = PlainMenuText(choice.text);
        WinSendMsg(title.hwndSubMenu, MM_INSERTITEM, MPFROMP(&item), MPFROMP(text.c_str()));
    }
}

bool IsGuideMenuTitle(USHORT id) {
    return id % 100 == 0 && id / 100 >= kFirstGuideMenu && id / 100 < kFirstGuideMenu + kGuideMenuCount;
}

// The letters Alt already opens or runs something with: the mnemonics of
// the bar's other items, and the Alt keys of the frame's accelerator table
// (which come before the bar's mnemonics).
std::string TakenLetters(HWND client, HWND bar) {
    std::string taken;
    const SHORT items = static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(bar, MM_QUERYITEMCOUNT, 0, 0)));
    for (SHORT at = 0; at < items; ++at) {
        const USHORT id = SHORT1FROMMR(WinSendMsg(bar, MM_ITEMIDFROMPOSITION, MPFROMSHORT(static_cast<USHORT>(at)), 0));
        if (IsGuideMenuTitle(id)) continue;
        char text[kMenuTextSize * 2] = {};
        WinSendMsg(bar, MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof text), MPFROMP(text));
        if (const char letter = MenuTextMnemonic(text)) taken.push_back(letter);
    }
    const HACCEL keys = WinQueryAccelTable(WinQueryAnchorBlock(client), WinQueryWindow(client, QW_PARENT));
    std::vector<ACCEL> rows(WinCopyAccelTable(keys, nullptr, 0));
    WinCopyAccelTable(keys, rows.data(), static_cast<ULONG>(rows.size()));
    for (const ACCEL& row : rows)
        if (const char letter = AccelLetter(row.fs, row.key)) taken.push_back(letter);
    return taken;
}

// Where the guide's menus end: before the first item after "~File" that is
// none of them ("~Bookmarks", "~Help").
SHORT EndOfGuideMenus(HWND bar) {
    const SHORT items = static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(bar, MM_QUERYITEMCOUNT, 0, 0)));
    for (SHORT at = 1; at < items; ++at) {
        const USHORT id = SHORT1FROMMR(WinSendMsg(bar, MM_ITEMIDFROMPOSITION, MPFROMSHORT(static_cast<USHORT>(at)), 0));
        if (!IsGuideMenuTitle(id)) return at;
    }
    return items;
}

}  // namespace

void DetachGuideMenus(HWND client) {
    actionBar = ActionBarOf(client);
    // From the last to the first, so each saved position is the one the
    // placeholder has in the menu resource.
    for (int k = kGuideMenuCount - 1; k >= 0; --k) {
        const USHORT id = MenuItemId(kFirstGuideMenu + k, 0);
        SavedMenuBarItems[k] = MENUITEM{};
        WinSendMsg(actionBar, MM_QUERYITEM, ItemInSubmenus(id), MPFROMP(&SavedMenuBarItems[k]));
        WinSendMsg(actionBar, MM_REMOVEITEM, ItemInSubmenus(id), 0);
    }
}

void InsertGuideMenus(HWND client) {
    const HWND bar = ActionBarOf(client);
    // The guide's texts are shown as stored; each title opens with Alt and
    // its first letter where nothing else takes that letter.
    std::string taken = TakenLetters(client, bar);
    for (int k = 0; k < kGuideMenuCount; ++k) {
        const int menu = kFirstGuideMenu + k;
        const MenuSlot& title = GuideMenuSlot(menu, 0);
        if (title.text[0] == 0) continue;  // a menu without a title is not shown
        MENUITEM item = SavedMenuBarItems[k];
        // The title and the choices are the guide's text, in its code page.
        PutShownCodePage(item.hwndSubMenu);
        // A menu before it that is not shown leaves its saved position behind
        // the bar's own items after them; the guide's menus always stay in
        // front of those.
        item.iPosition = std::max<SHORT>(0, std::min<SHORT>(item.iPosition, EndOfGuideMenus(bar)));
        const std::string text = GuideMenuBarText(title.text, taken);
        WinSendMsg(bar, MM_INSERTITEM, MPFROMP(&item), MPFROMP(text.c_str()));
        InsertChoices(bar, menu);
    }
}

void RemoveGuideMenus(HWND client) {
    const HWND bar = ActionBarOf(client);
    for (int k = 0; k < kGuideMenuCount; ++k) {
        const int menu = kFirstGuideMenu + k;
        for (int slot = kMenuSlotCount - 1; slot >= 0; --slot) {
            if (GuideMenuSlot(menu, slot).text[0] == 0) continue;
            // The choices are deleted; the title leaves the bar but keeps its
            // submenu window for the next guide's choices. An item that was
            // never inserted is not found, and the message does nothing.
            const ULONG msg = slot == 0 ? MM_REMOVEITEM : MM_DELETEITEM;
            WinSendMsg(bar, msg, ItemInSubmenus(MenuItemId(menu, slot)), 0);
        }
    }
}

void SetMenuItemEnabled(u16 id, bool enable) {
    WinSendMsg(actionBar, MM_SETITEMATTR, ItemInSubmenus(id),
               MPFROM2SHORT(MIA_DISABLED, enable ? 0 : MIA_DISABLED));
}
