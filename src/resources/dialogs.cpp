#include "resources/resources.h"

// Positions and sizes are dialog units from the bottom-left corner. Every
// control is visible; template order is the order of the Tab key. The
// templates name no control to get the focus first.

namespace {

constexpr ULONG kVisible = WS_VISIBLE;
constexpr ULONG kDialogFrame = WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER;
constexpr PCSZ kIcon1 = "#1";

// Dialog 3, product information.
constexpr DlgItemTemplate kAboutItems[] = {
    {kAboutOk, WC_BUTTON, "OK", kVisible | BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP, 53, 4, 53, 16},
    {kAboutNotice, WC_STATIC, "Tomelens, a viewer for guide files",
     kVisible | SS_TEXT | DT_CENTER | DT_WORDBREAK, 6, 42, 145, 17},
    {kAboutGroup, WC_STATIC, nullptr, kVisible | SS_GROUPBOX | DT_MNEMONIC | WS_GROUP, 2, 36, 154, 35},
};

// Dialog 4, open a guide. The five statics show "Text" until the dialog
// puts the credit lines of the highlighted guide into them; the line above
// the list says which folder is listed.
constexpr DlgItemTemplate kOpenGuideItems[] = {
    {kOpenGuideList, WC_LISTBOX, nullptr, kVisible | LS_HORZSCROLL | WS_TABSTOP | WS_GROUP, 2, 46, 266, 73},
    {kOpenGuideOpen, WC_BUTTON, "Open",
     kVisible | BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_GROUP, 274, 108, 40, 16},
    {kOpenGuideCancel, WC_BUTTON, "Cancel", kVisible | BS_PUSHBUTTON, 274, 90, 40, 16},
    {kOpenGuideFolder, WC_BUTTON, "~Folder...", kVisible | BS_PUSHBUTTON, 274, 72, 40, 16},
    {kOpenGuideHelp, WC_BUTTON, "Help", kVisible | BS_PUSHBUTTON | BS_HELP | BS_NOPOINTERFOCUS,
     274, 54, 40, 16},
    {kOpenGuideFolderLine, WC_STATIC, "", kVisible | SS_TEXT | DT_LEFT | WS_GROUP, 2, 121, 312, 8},
    {kOpenGuideFirstCredit + 4, WC_STATIC, "Text", kVisible | SS_TEXT | DT_CENTER | WS_GROUP, 0, 2, 278, 8},
    {kOpenGuideFirstCredit + 0, WC_STATIC, "Text", kVisible | SS_TEXT | DT_CENTER, 0, 34, 278, 8},
    {kOpenGuideFirstCredit + 1, WC_STATIC, "Text", kVisible | SS_TEXT | DT_CENTER, 0, 26, 278, 8},
    {kOpenGuideFirstCredit + 2, WC_STATIC, "Text", kVisible | SS_TEXT | DT_CENTER, 0, 18, 278, 8},
    {kOpenGuideFirstCredit + 3, WC_STATIC, "Text", kVisible | SS_TEXT | DT_CENTER, 0, 10, 278, 8},
    {kDialogIcon, WC_STATIC, kIcon1, kVisible | SS_ICON, 284, 14, 21, 16},
    // The guides read last, one key away (Alt+R) when the viewer starts.
    {kOpenGuideRecent, WC_BUTTON, "~Recent...", kVisible | BS_PUSHBUTTON, 274, 36, 40, 16},
};

// Dialog 9100, "Recent guides": title (path) a line, the newest first.
constexpr DlgItemTemplate kRecentGuidesItems[] = {
    {kRecentGuidesList, WC_LISTBOX, nullptr, kVisible | LS_HORZSCROLL | WS_TABSTOP | WS_GROUP, 4, 24, 312, 88},
    {kRecentGuidesOpen, WC_BUTTON, "Open", kVisible | BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_GROUP,
     4, 4, 40, 14},
    {kRecentGuidesCancel, WC_BUTTON, "Cancel", kVisible | BS_PUSHBUTTON, 50, 4, 40, 14},
};

// Dialog 5, search. The group box 5008 keeps its caption "Text".
constexpr DlgItemTemplate kSearchItems[] = {
    {kDialogIcon, WC_STATIC, kIcon1, kVisible | SS_ICON, 162, 6, 22, 16},
    {kSearchText, WC_ENTRYFIELD, "", kVisible | ES_AUTOSCROLL | ES_MARGIN | WS_TABSTOP, 18, 64, 114, 8},
    {kSearchOptionsGroup, WC_STATIC, "Options", kVisible | SS_GROUPBOX | WS_GROUP, 10, 4, 132, 46},
    {kSearchFromTop, WC_BUTTON, "Search from top", kVisible | BS_AUTOCHECKBOX | WS_TABSTOP, 20, 28, 110, 10},
    {kSearchMarkedBlock, WC_BUTTON, "Search marked block", kVisible | BS_AUTOCHECKBOX, 20, 18, 110, 10},
    {kSearchCaseSensitive, WC_BUTTON, "Case sensitive", kVisible | BS_AUTOCHECKBOX, 20, 8, 110, 10},
    {kSearchStart, WC_BUTTON, "Search",
     kVisible | BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_GROUP, 152, 68, 41, 13},
    {kSearchCancel, WC_BUTTON, "Cancel", kVisible | BS_PUSHBUTTON, 152, 48, 41, 13},
    {kSearchHelp, WC_BUTTON, "Help", kVisible | BS_PUSHBUTTON | BS_HELP | BS_NOPOINTERFOCUS,
     152, 30, 41, 13},
    {kSearchTextGroup, WC_STATIC, "Text", kVisible | SS_GROUPBOX | WS_GROUP, 10, 56, 132, 28},
};

// Dialog 6, fonts. The group box 6002 keeps its caption "Text".
constexpr DlgItemTemplate kFontItems[] = {
    {kFontList, WC_LISTBOX, nullptr, kVisible | WS_TABSTOP, 8, 26, 148, 61},
    {kFontItalic, WC_BUTTON, "Italic", kVisible | BS_CHECKBOX | WS_TABSTOP, 21, 5, 60, 12},
    {kFontBold, WC_BUTTON, "Bold", kVisible | BS_CHECKBOX, 89, 5, 60, 12},
    {kFontSelect, WC_BUTTON, "Select",
     kVisible | BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_GROUP, 168, 68, 40, 16},
    {kFontCancel, WC_BUTTON, "Cancel", kVisible | BS_PUSHBUTTON, 168, 46, 40, 16},
    {kFontHelp, WC_BUTTON, "Help", kVisible | BS_PUSHBUTTON | BS_HELP | BS_NOPOINTERFOCUS,
     168, 24, 40, 16},
    {kFontGroup, WC_STATIC, "Text", kVisible | SS_GROUPBOX | WS_GROUP, 7, 4, 151, 18},
    {kDialogIcon, WC_STATIC, kIcon1, kVisible | SS_ICON, 178, 2, 21, 16},
};

// Dialog 7, colours.
constexpr DlgItemTemplate kColorItems[] = {
    {kDialogIcon, WC_STATIC, kIcon1, kVisible | SS_ICON, 206, 4, 21, 16},
    {kColorForegroundList, WC_LISTBOX, nullptr, kVisible | WS_TABSTOP | WS_GROUP, 14, 30, 96, 60},
    {kColorBackgroundList, WC_LISTBOX, nullptr, kVisible | WS_TABSTOP, 140, 30, 96, 60},
    {kColorSet, WC_BUTTON, "Set", kVisible | BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP, 10, 4, 40, 14},
    {kColorCancel, WC_BUTTON, "Cancel", kVisible | BS_PUSHBUTTON, 56, 4, 40, 14},
    {kColorHelp, WC_BUTTON, "Help", kVisible | BS_PUSHBUTTON | BS_HELP | BS_NOPOINTERFOCUS,
     102, 4, 40, 14},
    {kColorForegroundGroup, WC_STATIC, "Foreground", kVisible | SS_GROUPBOX | WS_GROUP, 6, 24, 114, 74},
    {kColorBackgroundGroup, WC_STATIC, "Background", kVisible | SS_GROUPBOX | WS_GROUP, 132, 24, 114, 74},
};

// Dialog 9060, "Search the guide". The program shows it (it is not visible
// in the template) and keeps it beside the main window; the count line and
// the list start empty.
constexpr DlgItemTemplate kGuideSearchItems[] = {
    {kGuideSearchTextGroup, WC_STATIC, "Text", kVisible | SS_GROUPBOX | WS_GROUP, 6, 184, 236, 26},
    {kGuideSearchText, WC_ENTRYFIELD, "", kVisible | ES_AUTOSCROLL | ES_MARGIN | WS_TABSTOP, 14, 191, 220, 9},
    // Tab goes from the text to the list of places first.
    {kGuideSearchResults, WC_LISTBOX, nullptr, kVisible | LS_HORZSCROLL | WS_TABSTOP | WS_GROUP,
     6, 4, 318, 118},
    {kGuideSearchCount, WC_STATIC, "", kVisible | SS_TEXT | DT_LEFT | WS_GROUP, 6, 124, 318, 9},
    {kGuideSearchOptionsGroup, WC_STATIC, "Options", kVisible | SS_GROUPBOX | WS_GROUP, 6, 136, 112, 44},
    {kGuideSearchCaseSensitive, WC_BUTTON, "Case sensitive", kVisible | BS_AUTOCHECKBOX | WS_TABSTOP,
     12, 160, 104, 10},
    {kGuideSearchRegularExpression, WC_BUTTON, "Regular expression", kVisible | BS_AUTOCHECKBOX,
     12, 150, 104, 10},
    {kGuideSearchWholeWords, WC_BUTTON, "Whole words", kVisible | BS_AUTOCHECKBOX, 12, 140, 104, 10},
    {kGuideSearchScopeGroup, WC_STATIC, "Look in", kVisible | SS_GROUPBOX | WS_GROUP, 124, 136, 118, 44},
    {kGuideSearchThisGuide, WC_BUTTON, "This guide", kVisible | BS_AUTORADIOBUTTON | WS_TABSTOP,
     130, 156, 110, 10},
    {kGuideSearchAllGuides, WC_BUTTON, "All guides in this folder", kVisible | BS_AUTORADIOBUTTON,
     130, 144, 110, 10},
    {kGuideSearchStart, WC_BUTTON, "Search",
     kVisible | BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_GROUP, 250, 196, 74, 14},
    {kGuideSearchStop, WC_BUTTON, "Stop", kVisible | BS_PUSHBUTTON, 250, 178, 74, 14},
    {kGuideSearchClose, WC_BUTTON, "Close", kVisible | BS_PUSHBUTTON, 250, 160, 74, 14},
    {kGuideSearchHelp, WC_BUTTON, "Help", kVisible | BS_PUSHBUTTON | BS_HELP | BS_NOPOINTERFOCUS,
     250, 142, 74, 14},
};

// Dialog 9500, "Code page": the code pages, and the entry on show as the
// one selected shows it.
constexpr DlgItemTemplate kCodePageItems[] = {
    // Wide enough for "855 Cyrillic (Serbian, Macedonian, Bulgarian)" whole.
    {kCodePageListGroup, WC_STATIC, "Code pages", kVisible | SS_GROUPBOX | WS_GROUP, 4, 24, 210, 142},
    {kCodePageList, WC_LISTBOX, nullptr, kVisible | LS_HORZSCROLL | WS_TABSTOP | WS_GROUP, 10, 30, 198, 126},
    {kCodePagePreviewGroup, WC_STATIC, "Entry on show", kVisible | SS_GROUPBOX | WS_GROUP, 220, 24, 256, 142},
    {kCodePagePreview, WC_MLE, nullptr,
     kVisible | MLS_READONLY | MLS_HSCROLL | MLS_VSCROLL | MLS_BORDER | WS_TABSTOP | WS_GROUP, 226, 30, 244, 126},
    {kCodePageOk, WC_BUTTON, "OK", kVisible | BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_GROUP, 4, 4, 40, 14},
    {kCodePageCancel, WC_BUTTON, "Cancel", kVisible | BS_PUSHBUTTON, 50, 4, 40, 14},
    {kCodePageHelp, WC_BUTTON, "Help", kVisible | BS_PUSHBUTTON | BS_HELP | BS_NOPOINTERFOCUS, 96, 4, 40, 14},
};

// Dialog 9150, the name of a new bookmark: offered, and edited at will.
constexpr DlgItemTemplate kBookmarkNameItems[] = {
    {kBookmarkNameLabel, WC_STATIC, "~Name:", kVisible | SS_TEXT | DT_LEFT | DT_MNEMONIC, 6, 42, 244, 8},
    {kBookmarkNameText, WC_ENTRYFIELD, "", kVisible | ES_AUTOSCROLL | ES_MARGIN | WS_TABSTOP, 8, 30, 240, 8},
    {kBookmarkNamePlace, WC_STATIC, "", kVisible | SS_TEXT | DT_LEFT, 6, 20, 244, 8},
    {kBookmarkNameOk, WC_BUTTON, "OK", kVisible | BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_GROUP,
     6, 2, 50, 14},
    {kBookmarkNameCancel, WC_BUTTON, "Cancel", kVisible | BS_PUSHBUTTON, 62, 2, 50, 14},
};

// Dialog 9160, "Edit bookmarks": the list in the menu's order, where the
// highlighted one leads, its name for renaming, and the buttons that change
// the list. Nothing is saved before OK.
constexpr DlgItemTemplate kEditBookmarksItems[] = {
    {kEditBookmarksList, WC_LISTBOX, nullptr, kVisible | LS_HORZSCROLL | WS_TABSTOP | WS_GROUP, 6, 40, 220, 104},
    {kEditBookmarksNameLabel, WC_STATIC, "~Name:", kVisible | SS_TEXT | DT_LEFT | DT_MNEMONIC, 6, 13, 30, 8},
    {kEditBookmarksName, WC_ENTRYFIELD, "", kVisible | ES_AUTOSCROLL | ES_MARGIN | WS_TABSTOP, 38, 13, 186, 8},
    {kEditBookmarksPlace, WC_STATIC, "", kVisible | SS_TEXT | DT_LEFT, 6, 28, 288, 8},
    {kEditBookmarksShow, WC_BUTTON, "~Show", kVisible | BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 232, 130, 62, 14},
    {kEditBookmarksRename, WC_BUTTON, "~Rename", kVisible | BS_PUSHBUTTON, 232, 112, 62, 14},
    {kEditBookmarksUp, WC_BUTTON, "Move ~up", kVisible | BS_PUSHBUTTON, 232, 94, 62, 14},
    {kEditBookmarksDown, WC_BUTTON, "Move ~down", kVisible | BS_PUSHBUTTON, 232, 76, 62, 14},
    {kEditBookmarksDelete, WC_BUTTON, "De~lete", kVisible | BS_PUSHBUTTON, 232, 58, 62, 14},
    {kEditBookmarksOk, WC_BUTTON, "OK", kVisible | BS_PUSHBUTTON | BS_DEFAULT, 232, 22, 62, 14},
    {kEditBookmarksCancel, WC_BUTTON, "Cancel", kVisible | BS_PUSHBUTTON, 232, 4, 62, 14},
};

// Dialog 9175, "Choose a folder": the folder's path, which may be typed,
// and its subfolders (".." first), which Enter or a double click goes into.
constexpr DlgItemTemplate kChooseFolderItems[] = {
    {kChooseFolderLabel, WC_STATIC, "~Folder:", kVisible | SS_TEXT | DT_LEFT | DT_MNEMONIC, 6, 136, 228, 8},
    {kChooseFolderPath, WC_ENTRYFIELD, "", kVisible | ES_AUTOSCROLL | ES_MARGIN | WS_TABSTOP, 8, 124, 224, 8},
    {kChooseFolderList, WC_LISTBOX, nullptr, kVisible | LS_HORZSCROLL | WS_TABSTOP | WS_GROUP, 6, 24, 228, 94},
    {kChooseFolderOk, WC_BUTTON, "OK", kVisible | BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_GROUP,
     6, 4, 50, 14},
    {kChooseFolderCancel, WC_BUTTON, "Cancel", kVisible | BS_PUSHBUTTON, 62, 4, 50, 14},
};

}  // namespace

const DlgTemplate ProductInfoDialog = MakeDlgTemplate(
    "About Tomelens " TOMELENS_TITLE_VERSION, FCF_TITLEBAR | FCF_NOBYTEALIGN, kDialogFrame | WS_VISIBLE, 17, 13, 158, 74,
    kAboutItems);

const DlgTemplate OpenGuideDialog = MakeDlgTemplate(
    "Open a guide", FCF_TITLEBAR, kDialogFrame | WS_VISIBLE | FS_NOBYTEALIGN, 2, 2, 319, 131,
    kOpenGuideItems);

const DlgTemplate SearchDialog = MakeDlgTemplate(
    "Search", FCF_TITLEBAR, kDialogFrame | WS_VISIBLE | FS_NOBYTEALIGN, 2, 2, 200, 86, kSearchItems);

// Not visible in the template: WinDlgBox shows it when the dialog runs.
const DlgTemplate FontDialog = MakeDlgTemplate(
    "Fonts available", FCF_TITLEBAR, kDialogFrame, 2, 2, 215, 88, kFontItems);

const DlgTemplate ColorDialog = MakeDlgTemplate(
    "Colors available", FCF_TITLEBAR, kDialogFrame | WS_VISIBLE, 14, -6, 248, 102, kColorItems);

const DlgTemplate RecentGuidesDialog = MakeDlgTemplate(
    "Recent guides", FCF_TITLEBAR, kDialogFrame | WS_VISIBLE | FS_NOBYTEALIGN, 2, 2, 320, 116,
    kRecentGuidesItems);

// With a close button in its title bar: it stays open beside the main window.
const DlgTemplate GuideSearchDialog = MakeDlgTemplate(
    "Search the guide", FCF_TITLEBAR | FCF_SYSMENU, kDialogFrame, 30, 30, 330, 214, kGuideSearchItems);

const DlgTemplate CodePageDialog = MakeDlgTemplate(
    "Code page", FCF_TITLEBAR, kDialogFrame | WS_VISIBLE | FS_NOBYTEALIGN, 2, 2, 480, 170, kCodePageItems);

const DlgTemplate BookmarkNameDialog = MakeDlgTemplate(
    "Add bookmark", FCF_TITLEBAR, kDialogFrame, 20, 20, 256, 54, kBookmarkNameItems);

const DlgTemplate EditBookmarksDialog = MakeDlgTemplate(
    "Edit bookmarks", FCF_TITLEBAR, kDialogFrame, 10, 10, 300, 148, kEditBookmarksItems);

const DlgTemplate ChooseFolderDialog = MakeDlgTemplate(
    "Choose a folder", FCF_TITLEBAR, kDialogFrame, 10, 10, 240, 148, kChooseFolderItems);
