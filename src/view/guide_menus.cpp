#include "view/guide_menus.h"

#include <algorithm>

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
        WinSendMsg(title.hwndSubMenu, MM_INSERTITEM, MPFROMP(&item), MPFROMP(choice.text));
    }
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
    for (int k = 0; k < kGuideMenuCount; ++k) {
        const int menu = kFirstGuideMenu + k;
        const MenuSlot& title = GuideMenuSlot(menu, 0);
        if (title.text[0] == 0) continue;  // a menu without a title is not shown
        MENUITEM item = SavedMenuBarItems[k];
        // The title and the choices are the guide's text, in its code page.
        PutShownCodePage(item.hwndSubMenu);
        // A menu before it that is not shown leaves its saved position behind
        // "~Help"; the guide's menus always stay in front of the bar's last item.
        const SHORT items = static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(bar, MM_QUERYITEMCOUNT, 0, 0)));
        item.iPosition = std::max<SHORT>(0, std::min<SHORT>(item.iPosition, items - 1));
        WinSendMsg(bar, MM_INSERTITEM, MPFROMP(&item), MPFROMP(title.text));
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
