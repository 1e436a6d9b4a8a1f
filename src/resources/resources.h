#pragma once
// The program's resources as constant tables: menu 1, accelerator table 1,
// dialog templates 3 to 7, the string table, help table 1 with its
// subtables, and icon 1. RegisterResources hands them to the window system
// as the program's own (module NULLHANDLE).
#include <cstddef>
#include <span>

#include "platform/api/pm.h"
#include "resources/resource_ids.h"

// Menu 1: the action bar with "~File", the four empty guide-menu
// placeholders and "~Help".
extern const MenuTemplate MainMenu;
extern const MenuTemplate FileMenu;
extern const MenuTemplate RecentGuidesMenu;
extern const MenuTemplate HelpMenu;
extern const MenuTemplate BookmarksMenu;
// Menu 9150: the text pane's context menu.
extern const MenuTemplate TextContextMenu;

// Accelerator table 1: 19 keys of the main window.
extern const AccelTableTemplate MainAccelTable;

extern const DlgTemplate ProductInfoDialog;  // 3
extern const DlgTemplate OpenGuideDialog;    // 4
extern const DlgTemplate SearchDialog;       // 5
extern const DlgTemplate FontDialog;         // 6
extern const DlgTemplate ColorDialog;        // 7
extern const DlgTemplate GuideSearchDialog;  // 9060, modeless
extern const DlgTemplate RecentGuidesDialog; // 9100
extern const DlgTemplate BookmarkNameDialog;   // 9150
extern const DlgTemplate EditBookmarksDialog;  // 9160
extern const DlgTemplate ChooseFolderDialog;   // 9175
extern const DlgTemplate CodePageDialog;     // 9500

// Ids 0..17 the colour names, 18..31 empty.
extern const StringTemplate ColorNameStrings[kStringCount];
// Ids 100..: the messages that tell a failed output or save.
extern const StringTemplate MessageStrings[kMessageStringCount];
// Ids 200..: what the conveniences of a daily reader tell.
extern const StringTemplate ReaderStrings[kReaderStringCount];
// Ids 250..: the texts of the code pages.
extern const StringTemplate CodePageStrings[kCodePageStringCount];

// Icon 1, 32 x 32 in 16 colours, hot spot in the middle.
extern const IconTemplate ProgramIcon;

// Help table 1 and its subtables in their stored form of 16-bit words.
// A table row: window id, subtable id, 65535 (the subtable is named by
// resource id), extended-help panel id; a 0 word ends the table. A subtable:
// the entry size 2, then pairs (item id, help panel id), then a 0 word.
inline constexpr USHORT kHelpSubtableByResource = 65535;
inline constexpr USHORT kHelpSubtableEntrySize = 2;
extern const std::span<const USHORT> HelpTable;
struct HelpSubtable {
    USHORT id;
    std::span<const USHORT> words;
};
extern const std::span<const HelpSubtable> HelpSubtables;

// Registers menu 1, accelerator table 1, the dialogs, the strings and icon 1.
void RegisterResources();
