/*
 * Holds the constant word arrays that tell the help manager which panel belongs to which window
 * and control. A lookup takes two steps: a row of the help table leads from a window to a subtable
 * number and an extended-help panel, and the subtable of that number leads from an item to its
 * panel. The numbers in the second column of the table must therefore agree with the ids in the
 * list of subtables at the end. Both are handed out as spans over these arrays.
 */
#include "resources/resources.h"

// Help table 1 for the help manager. Every window but the product
// information dialog has a row; each row names the extended-help panel
// 30002, and every item of a subtable maps to the panel of its own number.

namespace {

// One number serves as both command and panel, so changing the command's number also changes the
// panel that each row asks for.
constexpr USHORT kExtendedHelpPanel = kCmdExtendedHelp;

// Rows of four words: window, subtable, how the subtable is given, extended-help panel. The search
// dialog's row, for example, leads to subtable 5, which is kSearchWords. The newer dialogs use
// their own id as the subtable number. The single 0 ends the table where the next window id would
// stand, so new rows go before it.
constexpr USHORT kTableWords[] = {
    kMainResources, 1, kHelpSubtableByResource, kExtendedHelpPanel,
    kFontDialogId, 6, kHelpSubtableByResource, kExtendedHelpPanel,
    kColorDialogId, 7, kHelpSubtableByResource, kExtendedHelpPanel,
    kOpenGuideDialogId, 4, kHelpSubtableByResource, kExtendedHelpPanel,
    kSearchDialogId, 5, kHelpSubtableByResource, kExtendedHelpPanel,
    kGuideSearchDialogId, kGuideSearchDialogId, kHelpSubtableByResource, kExtendedHelpPanel,
    kRecentGuidesDialogId, kRecentGuidesDialogId, kHelpSubtableByResource, kExtendedHelpPanel,
    kBookmarkNameDialogId, kBookmarkNameDialogId, kHelpSubtableByResource, kExtendedHelpPanel,
    kEditBookmarksDialogId, kEditBookmarksDialogId, kHelpSubtableByResource, kExtendedHelpPanel,
    kChooseFolderDialogId, kChooseFolderDialogId, kHelpSubtableByResource, kExtendedHelpPanel,
    kCodePageDialogId, kCodePageDialogId, kHelpSubtableByResource, kExtendedHelpPanel,
    0,
};

// Writes an item's id and its panel as two words, so a panel with another number needs a plain
// pair instead.
#define SAME_PANEL(id) id, id

// The first word gives the size of an entry, the pairs follow, and a 0 in the place of an item id
// ends the list; the other subtables have the same layout. Submenus such as kFileMenu have pairs
// as well as the commands in them.
constexpr USHORT kMainWindowWords[] = {
    kHelpSubtableEntrySize,
    SAME_PANEL(kFileMenu), SAME_PANEL(kCmdOpen), SAME_PANEL(kCmdSearch),
    SAME_PANEL(kCmdSearchNext), SAME_PANEL(kCmdSearchGuide), SAME_PANEL(kCmdCopy), SAME_PANEL(kCmdPrint),
    SAME_PANEL(kCmdCopyToFile), SAME_PANEL(kCmdAppendToFile), SAME_PANEL(kCmdFonts),
    SAME_PANEL(kCmdColors), SAME_PANEL(kCmdCodePage), SAME_PANEL(kCmdSaveOptions), SAME_PANEL(kHelpMenu),
    SAME_PANEL(kCmdHelpForHelp), SAME_PANEL(kCmdExtendedHelp), SAME_PANEL(kCmdKeysHelp),
    SAME_PANEL(kCmdHelpIndex), SAME_PANEL(kHelpPanelUsingHelp), SAME_PANEL(kCmdProductInfo),
    SAME_PANEL(kRecentGuidesMenu), SAME_PANEL(kCmdNewWindow), SAME_PANEL(kCmdCopyAddress),
    SAME_PANEL(kBookmarksMenu), SAME_PANEL(kCmdAddBookmark), SAME_PANEL(kCmdEditBookmarks),
    // The buttons and the text pane's context menu.
    SAME_PANEL(kCmdBack), SAME_PANEL(kCmdForward), SAME_PANEL(kCmdOpenInNewWindow),
    0,
};

// The list and the buttons have pairs, except the Help button; the folder line and the credit
// lines have none.
constexpr USHORT kOpenGuideWords[] = {
    kHelpSubtableEntrySize,
    SAME_PANEL(kOpenGuideList), SAME_PANEL(kOpenGuideOpen), SAME_PANEL(kOpenGuideCancel),
    SAME_PANEL(kOpenGuideFolder), SAME_PANEL(kOpenGuideRecent),
    0,
};

constexpr USHORT kSearchWords[] = {
    kHelpSubtableEntrySize,
    SAME_PANEL(kSearchText), SAME_PANEL(kSearchFromTop), SAME_PANEL(kSearchMarkedBlock),
    SAME_PANEL(kSearchCaseSensitive), SAME_PANEL(kSearchCancel), SAME_PANEL(kSearchStart),
    0,
};

constexpr USHORT kFontWords[] = {
    kHelpSubtableEntrySize,
    SAME_PANEL(kFontList), SAME_PANEL(kFontItalic), SAME_PANEL(kFontBold),
    SAME_PANEL(kFontSelect), SAME_PANEL(kFontCancel),
    0,
};

constexpr USHORT kColorWords[] = {
    kHelpSubtableEntrySize,
    SAME_PANEL(kColorForegroundList), SAME_PANEL(kColorBackgroundList), SAME_PANEL(kColorSet),
    SAME_PANEL(kColorCancel),
    0,
};

// The two scope buttons and the three option boxes each have a panel of their own; their group
// boxes have none.
constexpr USHORT kGuideSearchWords[] = {
    kHelpSubtableEntrySize,
    SAME_PANEL(kGuideSearchText), SAME_PANEL(kGuideSearchCaseSensitive),
    SAME_PANEL(kGuideSearchRegularExpression), SAME_PANEL(kGuideSearchWholeWords),
    SAME_PANEL(kGuideSearchThisGuide), SAME_PANEL(kGuideSearchAllGuides), SAME_PANEL(kGuideSearchStart),
    SAME_PANEL(kGuideSearchStop), SAME_PANEL(kGuideSearchClose), SAME_PANEL(kGuideSearchResults),
    0,
};

constexpr USHORT kRecentGuidesWords[] = {
    kHelpSubtableEntrySize,
    SAME_PANEL(kRecentGuidesList), SAME_PANEL(kRecentGuidesOpen), SAME_PANEL(kRecentGuidesCancel),
    0,
};

// The dialog's ids follow the bookmark commands' numbers: its Cancel button
// shares the panel of "Add bookmark...", which describes the whole dialog.
constexpr USHORT kBookmarkNameWords[] = {
    kHelpSubtableEntrySize,
    SAME_PANEL(kBookmarkNameText), SAME_PANEL(kBookmarkNameOk), SAME_PANEL(kBookmarkNameCancel),
    0,
};

constexpr USHORT kEditBookmarksWords[] = {
    kHelpSubtableEntrySize,
    SAME_PANEL(kEditBookmarksList), SAME_PANEL(kEditBookmarksName), SAME_PANEL(kEditBookmarksRename),
    SAME_PANEL(kEditBookmarksDelete), SAME_PANEL(kEditBookmarksUp), SAME_PANEL(kEditBookmarksDown),
    SAME_PANEL(kEditBookmarksShow), SAME_PANEL(kEditBookmarksOk), SAME_PANEL(kEditBookmarksCancel),
    0,
};

constexpr USHORT kChooseFolderWords[] = {
    kHelpSubtableEntrySize,
    SAME_PANEL(kChooseFolderPath), SAME_PANEL(kChooseFolderList), SAME_PANEL(kChooseFolderOk),
    SAME_PANEL(kChooseFolderCancel),
    0,
};

// The preview is read-only but a tab stop, so it can hold the focus when help is asked for and has
// its own pair.
constexpr USHORT kCodePageWords[] = {
    kHelpSubtableEntrySize,
    SAME_PANEL(kCodePageList), SAME_PANEL(kCodePagePreview), SAME_PANEL(kCodePageOk),
    SAME_PANEL(kCodePageCancel),
    0,
};

#undef SAME_PANEL

// Joins each subtable number to its words. A new dialog needs an entry here and a row in
// kTableWords with the same number; the order of the two lists differs, so the number alone
// connects them.
constexpr HelpSubtable kSubtables[] = {
    {1, kMainWindowWords},
    {4, kOpenGuideWords},
    {5, kSearchWords},
    {6, kFontWords},
    {7, kColorWords},
    {kGuideSearchDialogId, kGuideSearchWords},
    {kRecentGuidesDialogId, kRecentGuidesWords},
    {kBookmarkNameDialogId, kBookmarkNameWords},
    {kEditBookmarksDialogId, kEditBookmarksWords},
    {kChooseFolderDialogId, kChooseFolderWords},
    {kCodePageDialogId, kCodePageWords},
};

}  // namespace

// The spans copy nothing: they point into the arrays above, which last as long as the program.
// This one counts the closing 0 too, so its size is 45 words: 11 rows of four and the end mark.
const std::span<const USHORT> HelpTable{kTableWords};
const std::span<const HelpSubtable> HelpSubtables{kSubtables};
