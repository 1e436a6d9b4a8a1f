/*
 * Makes the constant menu, key, icon, dialog, string and help tables loadable by id, in one pass
 * with no state of its own; a new resource needs its own call here.
 */
#include "resources/resources.h"

void RegisterResources() {
    WinRegisterMenuTemplate(NULLHANDLE, kMainResources, &MainMenu);
    WinRegisterAccelTemplate(NULLHANDLE, kMainResources, &MainAccelTable);
    WinRegisterIconTemplate(NULLHANDLE, kProgramIcon, &ProgramIcon);
    WinRegisterDlgTemplate(NULLHANDLE, kProductInfoDialogId, &ProductInfoDialog);
    WinRegisterDlgTemplate(NULLHANDLE, kOpenGuideDialogId, &OpenGuideDialog);
    WinRegisterDlgTemplate(NULLHANDLE, kSearchDialogId, &SearchDialog);
    WinRegisterDlgTemplate(NULLHANDLE, kFontDialogId, &FontDialog);
    WinRegisterDlgTemplate(NULLHANDLE, kColorDialogId, &ColorDialog);
    WinRegisterDlgTemplate(NULLHANDLE, kGuideSearchDialogId, &GuideSearchDialog);
    WinRegisterDlgTemplate(NULLHANDLE, kRecentGuidesDialogId, &RecentGuidesDialog);
    WinRegisterDlgTemplate(NULLHANDLE, kBookmarkNameDialogId, &BookmarkNameDialog);
    WinRegisterDlgTemplate(NULLHANDLE, kEditBookmarksDialogId, &EditBookmarksDialog);
    WinRegisterDlgTemplate(NULLHANDLE, kChooseFolderDialogId, &ChooseFolderDialog);
    WinRegisterDlgTemplate(NULLHANDLE, kCodePageDialogId, &CodePageDialog);
    // Id 9150 is also the bookmark name dialog's: the two stay apart because menus and dialogs are
    // registered by kind, as with id 1 above.
    WinRegisterMenuTemplate(NULLHANDLE, kTextContextMenu, &TextContextMenu);
    // String tables go in without a table id, so their string ids must not overlap: 0..31,
    // 100..123, 200..216, 250..252.
    WinRegisterStringTable(NULLHANDLE, ColorNameStrings);
    WinRegisterStringTable(NULLHANDLE, MessageStrings);
    WinRegisterStringTable(NULLHANDLE, ReaderStrings);
    WinRegisterStringTable(NULLHANDLE, CodePageStrings);
    WinRegisterHelpTable(NULLHANDLE, kHelpTableId, HelpTable.data(), HelpTable.size());
    // Sizes count 16-bit words, not entries: two pairs make 1 + 4 + 1 = 6.
    for (const HelpSubtable& subtable : HelpSubtables)
        WinRegisterHelpSubtable(NULLHANDLE, subtable.id, subtable.words.data(), subtable.words.size());
}
