#pragma once
// Resource tables: menus, accelerator tables, dialog templates, strings and
// icons, written by the program as constant tables and registered by id.
//
// A program registers each table once, before it is loaded (usually at
// start-up, before WinCreateStdWindow), with module NULLHANDLE for "the
// program itself". The layer keeps the pointers, so the tables must live for
// the whole run (static constant tables do). Registering the same kind and id
// again replaces the table; registering a null table removes it.
//
// All texts are bytes in code page 437. In menu texts "~" before a letter
// marks the mnemonic letter ("~~" stands for a "~") and "\t" separates the text from the key shown at
// the right edge of the menu.
#include <cstddef>

#include "platform/api/pm_types.h"

struct MenuTemplate;

// One row of a menu: the columns in the order a menu table is usually written.
struct MenuItemTemplate {
    USHORT id;                   // item id, also the command id it posts
    PCSZ text;                   // null or "" for a separator or an empty title
    USHORT afStyle;              // MIS_* bits
    USHORT afAttribute;          // MIA_* bits
    const MenuTemplate* submenu; // for MIS_SUBMENU: its items (may be an empty menu)
};

struct MenuTemplate {
    const MenuItemTemplate* items;
    std::size_t count;
};

template <std::size_t N>
constexpr MenuTemplate MakeMenuTemplate(const MenuItemTemplate (&items)[N]) {
    return MenuTemplate{items, N};
}
inline constexpr MenuTemplate kEmptyMenuTemplate{nullptr, 0};

// One accelerator key.
struct ACCEL {
    USHORT fs;   // AF_* flags: one of AF_CHAR, AF_VIRTUALKEY, AF_SCANCODE, with modifiers
    USHORT key;  // the character, the VK_* code or the scan code
    USHORT cmd;  // the command posted as WM_COMMAND
};

struct AccelTableTemplate {
    const ACCEL* keys;
    std::size_t count;
    USHORT codepage;  // 437
};

template <std::size_t N>
constexpr AccelTableTemplate MakeAccelTable(const ACCEL (&keys)[N], USHORT codepage = 437) {
    return AccelTableTemplate{keys, N, codepage};
}

// One control of a dialog. Position and size are in dialog units, relative
// to the dialog's bottom-left corner, y upwards. Controls are created in
// table order, which is also the order of the Tab key.
struct DlgItemTemplate {
    USHORT id;
    PCSZ className;  // WC_BUTTON, WC_STATIC, WC_LISTBOX, WC_ENTRYFIELD, WC_MLE, or a
                     // registered class
    PCSZ text;       // null for none; for SS_ICON "#n" names icon n
    ULONG style;     // WS_*, plus the class's style bits
    SHORT x;
    SHORT y;
    SHORT cx;
    SHORT cy;
};

// A dialog: its frame and its controls. The size is that of the area inside
// the frame's border and title bar; the position is relative to the owner's
// frame window (or to the desktop when there is no owner).
struct DlgTemplate {
    PCSZ title;
    ULONG flCreateFlags;  // FCF_*
    ULONG style;          // WS_* and FS_*; without WS_VISIBLE WinDlgBox shows it all the same
    SHORT x;
    SHORT y;
    SHORT cx;
    SHORT cy;
    const DlgItemTemplate* items;
    std::size_t count;
};

template <std::size_t N>
constexpr DlgTemplate MakeDlgTemplate(PCSZ title, ULONG flCreateFlags, ULONG style, SHORT x,
                                      SHORT y, SHORT cx, SHORT cy,
                                      const DlgItemTemplate (&items)[N]) {
    return DlgTemplate{title, flCreateFlags, style, x, y, cx, cy, items, N};
}

// One string of the string table.
struct StringTemplate {
    USHORT id;
    PCSZ text;
};

// An icon as rows of characters, the top row first: "0".."9" and "A".."F" are
// the colour indices 0 to 15, "w" is CLR_WHITE, "k" is CLR_BLACK, any other
// character is transparent.
struct IconTemplate {
    USHORT cx;
    USHORT cy;
    PCSZ pixels;  // cx * cy characters
    USHORT xHotspot;
    USHORT yHotspot;
};

BOOL WinRegisterMenuTemplate(HMODULE hmod, ULONG id, const MenuTemplate* menu);
BOOL WinRegisterAccelTemplate(HMODULE hmod, ULONG id, const AccelTableTemplate* table);
BOOL WinRegisterDlgTemplate(HMODULE hmod, ULONG id, const DlgTemplate* dlg);
BOOL WinRegisterIconTemplate(HMODULE hmod, ULONG id, const IconTemplate* icon);
// Adds `count` strings; a string with an id already registered replaces it.
BOOL WinRegisterStringTable(HMODULE hmod, const StringTemplate* strings, std::size_t count);

template <std::size_t N>
BOOL WinRegisterStringTable(HMODULE hmod, const StringTemplate (&strings)[N]) {
    return WinRegisterStringTable(hmod, strings, N);
}

// Forgets every registered table (for tests).
void WinClearResources();
