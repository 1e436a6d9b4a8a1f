#pragma once
// The help manager: a help instance reads a help library (docs/help-library.md)
// and shows its panels in a help window of its own, an ordinary top-level
// window beside the program's. Windows associated with the instance get
// help through their row of the program's help table: F1 shows the panel of
// the focused control or of the highlighted menu item, as the row's
// subtable maps it, and the row's extended-help panel where the subtable
// has none; a BS_HELP button does the same through WM_HELP.
//
// Messages to the help instance (WinSendMsg), each replying 0 when done and
// an HMERR_* code otherwise:
// HM_DISPLAY_HELP  mp1 (panel id, 0), mp2 HM_RESOURCEID: shows that panel
// HM_EXT_HELP      shows the extended-help panel of the active window's row
// HM_KEYS_HELP     asks the active associated window with HM_QUERY_KEYS_HELP
//                  (mp1 0) which panel lists its keys, and shows it
// HM_HELP_INDEX    shows the index: every panel's title, sorted
// HM_DISMISS_WINDOW hides the help window
//
// Sent by the help manager to the associated window:
// HM_QUERY_KEYS_HELP        reply the id of the keys-help panel, 0 for none
// HM_HELPSUBITEM_NOT_FOUND  mp1 (HLPM_WINDOW or HLPM_MENU), mp2 (the active
//                           window's id, the control or item id) when the
//                           subtable has no row; reply FALSE to have the
//                           extended-help panel shown, TRUE when handled
#include <cstddef>

#include "platform/api/pm_types.h"

// ---- Help initialisation --------------------------------------------------------
struct HELPINIT {
    USHORT cb;                        // sizeof(HELPINIT); a smaller record is refused
    ULONG ulReturnCode;               // set by WinCreateHelpInstance: 0 or HMERR_*
    PCSZ pszTutorialName;             // no tutorials: null
    ULONG phtHelpTable;               // HELPTABLEFROMID(id), or 0 for no help table
    HMODULE hmodHelpTableModule;      // the module holding the help table (NULLHANDLE: the program)
    HMODULE hmodAccelActionBarModule; // the help window's own keys and action bar: 0
    USHORT idAccelTable;
    USHORT idActionBar;
    PCSZ pszHelpWindowTitle;          // title of the help window, code page 437
    USHORT usShowPanelId;             // CMIC_SHOW_PANEL_ID: each panel's id after its title
    PCSZ pszHelpLibraryName;          // full name of the help library file
};

// A help table named by its resource id: 65535 in the high half.
constexpr ULONG HELPTABLEFROMID(USHORT id) { return 0xFFFF0000u | id; }

inline constexpr USHORT CMIC_HIDE_PANEL_ID = 0;
inline constexpr USHORT CMIC_SHOW_PANEL_ID = 1;

// ---- Messages and codes (the numbers of the other HM_ messages are in pm_constants.h)
inline constexpr ULONG HM_DISMISS_WINDOW = 0x0221;
inline constexpr ULONG HM_HELPSUBITEM_NOT_FOUND = 0x022F;
inline constexpr USHORT HM_PANELNAME = 1;  // not offered: panels are named by id only

inline constexpr USHORT HLPM_WINDOW = 1;  // help asked for a control of a window
inline constexpr USHORT HLPM_MENU = 2;    // help asked for a menu item

inline constexpr ULONG HMERR_NO_LIBRARY = 0x1001;      // the library is missing or unreadable
inline constexpr ULONG HMERR_DAMAGED_LIBRARY = 0x1002; // the library is not a sound help library
inline constexpr ULONG HMERR_BAD_INIT = 0x1003;        // no HELPINIT, or one too small
inline constexpr ULONG HMERR_NO_PANEL = 0x1004;        // no such panel, or none to show

// ---- Calls ------------------------------------------------------------------------
// Reads the library named in the record and returns the help instance, or
// NULLHANDLE (with ulReturnCode set) when the library is missing,
// unreadable or damaged. The help table is looked up when help is asked
// for: a table not registered gives no help for controls and menu items.
HWND WinCreateHelpInstance(HAB hab, HELPINIT* phinitHMInitStructure);
BOOL WinDestroyHelpInstance(HWND hwndHelpInstance);
// Ties the window (and every window inside it) to the instance; a null
// instance unties it. FALSE for a window or instance that does not exist.
BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp);
// The instance tied to the window or to a window it is inside, or NULLHANDLE.
HWND WinQueryHelpInstance(HWND hwndApp);

// ---- Help tables as resources -----------------------------------------------------
// Help table: rows of four words (window id, subtable id, 65535, extended-help
// panel id) ended by a 0 word. Subtable: the entry size (2 or more), then
// entries of that many words, each an item id and its panel id first,
// ended by a 0 word. The words are copied; registering the same id again
// replaces the table.
BOOL WinRegisterHelpTable(HMODULE hmod, ULONG id, const USHORT* words, std::size_t count);
BOOL WinRegisterHelpSubtable(HMODULE hmod, ULONG id, const USHORT* words, std::size_t count);
