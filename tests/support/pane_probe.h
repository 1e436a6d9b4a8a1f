#pragma once
// Reads back what a user sees in windows on the real window-system layer:
// the text of a multi-line entry (the viewer's text pane), the items of a
// list box, the items of a menu. Each helper takes the
// window it reads and acts through messages only, so it runs inside a
// dialog's loop as well as outside it.
#include <ostream>
#include <string>
#include <vector>

#include "platform/api/pm.h"
#include "runtime/types.h"

struct ListItem {
    std::string text;
    u32 handle;
    bool operator==(const ListItem&) const = default;
};

struct MenuEntry {
    USHORT id;
    std::string text;
    bool operator==(const MenuEntry&) const = default;
};

void PrintTo(const ListItem& item, std::ostream* os);
void PrintTo(const MenuEntry& entry, std::ostream* os);

namespace probe {

// The pane's text, lines separated by one line feed.
std::string PaneText(HWND pane);
// The pane's lines: the text split at its line feeds; the empty piece after
// the last line feed is dropped.
std::vector<std::string> PaneLines(HWND pane);
// Puts the cursor at the start of line `line` of the pane.
void PutCursorOnLine(HWND pane, LONG line);

// The pane's selection, as character offsets: where it is anchored and
// where the cursor stands (both the same when nothing is marked).
struct Selection {
    LONG anchor;
    LONG cursor;
};
Selection PaneSelection(HWND pane);

std::vector<ListItem> ListItems(HWND list);
// Index of the list box's selected item, or LIT_NONE.
LONG ListSelection(HWND list);

// The items of a menu, and of the submenu that hangs on its item `id`.
std::vector<MenuEntry> MenuItems(HWND menu);
std::vector<MenuEntry> SubmenuItems(HWND menu, USHORT id);
// The submenu that hangs on item `id` of a menu, or NULLHANDLE.
HWND SubmenuOf(HWND menu, USHORT id);
std::string MenuItemText(HWND menu, USHORT id);
bool MenuItemDisabled(HWND menu, USHORT id);

// A window's text (a title, a list box's text).
std::string WindowText(HWND hwnd);

}  // namespace probe
