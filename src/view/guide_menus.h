#pragma once
// The guide's menus on the action bar, between "~File" and "~Help", built
// from the GuideMenuTable (view/guide_menu_table.h).
#include "platform/api/pm.h"
#include "runtime/types.h"
#include "view/guide_menu_table.h"

// Saved MENUITEMs of the four placeholders 1200, 1300, 1400, 1500.
extern MENUITEM SavedMenuBarItems[kGuideMenuCount];

// Takes the four empty placeholders off the action bar, remembering them.
void DetachGuideMenus(HWND client);
// Puts the menus of the GuideMenuTable on the action bar.
void InsertGuideMenus(HWND client);
// Takes the menus of the GuideMenuTable (the previous guide's) off again.
void RemoveGuideMenus(HWND client);
// Enables or disables an action-bar menu item (searching submenus).
void SetMenuItemEnabled(u16 id, bool enable);
