/*
 * Builds a menu bar, an accelerator table, an icon and a search dialog as constant tables and
 * registers them with the window layer under two resource ids. Plain arrays are wrapped into
 * templates, and the bar's template points to those of its submenus, so these are defined first.
 * Registration passes addresses, which stay valid because the tables live as long as the process.
 * Menu items and accelerators meet only in their command ids.
 */
#include "test_resources.h"

namespace {

// The tilde marks the mnemonic letter, and the text after the tab is only a key hint. The key
// itself works through kKeys: "F2" is shown for item 1101, and VK_F2 is mapped to 1101 there.
const MenuItemTemplate kFileItems[] = {
    {1101, "~Open...\tF2", MIS_TEXT, 0, nullptr},
    {65535, nullptr, MIS_SEPARATOR, MIA_DISABLED, nullptr},
    {100, "~Search...\tF3", 0, MIA_DISABLED, nullptr},
    {101, "Search next\tF4", 0, MIA_DISABLED, nullptr},
    {1102, "C~opy\tCtrl+Ins", 0, MIA_DISABLED, nullptr},
    {1105, "~Append to file\tAlt+A", 0, MIA_DISABLED, nullptr},
    {6000, "~Fonts...\tF5", MIS_TEXT, 0, nullptr},
    {1107, "Sa~ve Options\tAlt+V", MIS_TEXT, 0, nullptr},
};
const MenuTemplate kFileMenu = MakeMenuTemplate(kFileItems);

const MenuItemTemplate kHelpItems[] = {
    {30001, "~Help for Help...", MIS_TEXT, 0, nullptr},
    {30010, "~Product information\tF12", MIS_TEXT, 0, nullptr},
};
const MenuTemplate kHelpMenu = MakeMenuTemplate(kHelpItems);

// The entries 1200 and 1300 have no title and point to an empty template, so a submenu is present
// although it has no items.
const MenuItemTemplate kBarItems[] = {
    {1100, "~File", MIS_TEXT | MIS_SUBMENU, 0, &kFileMenu},
    {1200, "", MIS_TEXT | MIS_SUBMENU, 0, &kEmptyMenuTemplate},
    {1300, "", MIS_TEXT | MIS_SUBMENU, 0, &kEmptyMenuTemplate},
    {1000, "~Help", MIS_TEXT | MIS_SUBMENU, 0, &kHelpMenu},
};
const MenuTemplate kBar = MakeMenuTemplate(kBarItems);

// Several keys may give one command: 102 comes from VK_ENTER and from scan code 0x1C, 6000 from F5
// and from Ctrl+F. A command such as 3001 needs no menu item.
const ACCEL kKeys[] = {
    {AF_VIRTUALKEY, VK_F2, 1101},
    {AF_VIRTUALKEY, VK_F3, 100},
    {AF_VIRTUALKEY, VK_F5, 6000},
    {AF_VIRTUALKEY, VK_ESC, 3001},
    {AF_VIRTUALKEY, VK_ENTER, 102},
    {AF_SCANCODE, 0x1C, 102},
    {AF_VIRTUALKEY | AF_CONTROL, VK_INSERT, 1102},
    {AF_SCANCODE | AF_ALT, 0x1E, 1105},
    {AF_SCANCODE | AF_ALT, 0x1F, 1106},
    {AF_CHAR | AF_CONTROL, 'f', 6000},
    {AF_CHAR | AF_CONTROL, 'v', 1107},
    {AF_SCANCODE, 0x4E, 8003},
    {AF_SCANCODE, 0x4A, 8004},
};
const AccelTableTemplate kAccel = MakeAccelTable(kKeys);

// The four literals join into one string of 16 characters, one row of 4 after another, which must
// agree with the 4 by 4 size in front.
const IconTemplate kIcon = {4, 4, "1111" "1ww1" "1kk1" "1111", 2, 2};

// Positions are in dialog units counted up from the bottom, so the entry field at y 64 lies above
// the check box at y 8. Order matters: a group runs from one WS_GROUP item to the next. "#1" names
// the icon by its resource id. BS_CHECKBOX, unlike the two automatic boxes, does not toggle by
// itself when clicked.
const DlgItemTemplate kSearchItems[] = {
    {1, WC_STATIC, "#1", SS_ICON | WS_VISIBLE, 162, 6, 22, 16},
    {5001, WC_ENTRYFIELD, "", ES_AUTOSCROLL | ES_MARGIN | WS_TABSTOP | WS_VISIBLE, 18, 64, 114, 8},
    {5009, WC_STATIC, "Options", SS_GROUPBOX | WS_GROUP | WS_VISIBLE, 10, 4, 132, 46},
    {5002, WC_BUTTON, "Search from top", BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 20, 28, 110, 10},
    {5007, WC_BUTTON, "Search marked block", BS_AUTOCHECKBOX | WS_VISIBLE, 20, 18, 110, 10},
    {5003, WC_BUTTON, "Case sensitive", BS_CHECKBOX | WS_VISIBLE, 20, 8, 110, 10},
    {5004, WC_BUTTON, "Search", BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_GROUP | WS_VISIBLE, 152, 68, 41, 13},
    {5005, WC_BUTTON, "Cancel", BS_PUSHBUTTON | WS_VISIBLE, 152, 48, 41, 13},
    {5006, WC_BUTTON, "Help", BS_PUSHBUTTON | BS_HELP | BS_NOPOINTERFOCUS | WS_VISIBLE, 152, 30, 41, 13},
    {5008, WC_STATIC, "Text", SS_GROUPBOX | WS_GROUP | WS_VISIBLE, 10, 56, 132, 28},
};
// The items have to fit into 200 by 86: the Search button ends at 152 + 41 = 193 and 68 + 13 = 81.
const DlgTemplate kSearch = MakeDlgTemplate("Search", FCF_TITLEBAR, WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER,
                                            2, 2, 200, 86, kSearchItems);

}  // namespace

// Menu, accelerators and icon can share one id because each kind of resource is registered
// separately.
void RegisterTestResources() {
    WinRegisterMenuTemplate(NULLHANDLE, kMainResources, &kBar);
    WinRegisterAccelTemplate(NULLHANDLE, kMainResources, &kAccel);
    WinRegisterIconTemplate(NULLHANDLE, kMainResources, &kIcon);
    WinRegisterDlgTemplate(NULLHANDLE, kSearchDialog, &kSearch);
}
