#pragma once
// Ids of the program's resources, menu items, commands and dialog controls.
// The ids of menu items and buttons are also the command ids they send.
#include "platform/api/pm_types.h"

// Resource id of the main window: its menu, accelerator table and icon.
inline constexpr USHORT kMainResources = 1;
inline constexpr USHORT kProgramIcon = 1;
inline constexpr USHORT kHelpTableId = 1;

// Dialog templates.
inline constexpr USHORT kProductInfoDialogId = 3;
inline constexpr USHORT kOpenGuideDialogId = 4;
inline constexpr USHORT kSearchDialogId = 5;
inline constexpr USHORT kFontDialogId = 6;
inline constexpr USHORT kColorDialogId = 7;

// Action-bar items that open submenus.
inline constexpr USHORT kFileMenu = 1100;
inline constexpr USHORT kHelpMenu = 1000;
inline constexpr USHORT kGuideMenu1 = 1200;  // the four guide-menu placeholders
inline constexpr USHORT kGuideMenu2 = 1300;
inline constexpr USHORT kGuideMenu3 = 1400;
inline constexpr USHORT kGuideMenu4 = 1500;
inline constexpr USHORT kMenuSeparator = 65535;

// Commands.
inline constexpr USHORT kCmdOpen = 1101;
inline constexpr USHORT kCmdSearch = 100;
inline constexpr USHORT kCmdSearchKey = 1106;  // Alt+S, search without a menu item
inline constexpr USHORT kCmdSearchNext = 101;
inline constexpr USHORT kCmdCopy = 1102;
inline constexpr USHORT kCmdPrint = 1103;
inline constexpr USHORT kCmdCopyToFile = 1104;
inline constexpr USHORT kCmdAppendToFile = 1105;
inline constexpr USHORT kCmdFonts = 6000;
inline constexpr USHORT kCmdColors = 7000;
inline constexpr USHORT kCmdSaveOptions = 1107;
inline constexpr USHORT kCmdExpand = 8001;
inline constexpr USHORT kCmdExpandKey = 102;  // both Enter keys
inline constexpr USHORT kCmdBack = 8002;
inline constexpr USHORT kCmdBackKey = 3001;   // Esc
inline constexpr USHORT kCmdNextEntry = 8003;
inline constexpr USHORT kCmdPreviousEntry = 8004;
inline constexpr USHORT kCmdFirstGuideChoice = 1200;
inline constexpr USHORT kCmdLastGuideChoice = 1509;
inline constexpr USHORT kCmdHelpForHelp = 30001;
inline constexpr USHORT kCmdExtendedHelp = 30002;
inline constexpr USHORT kCmdKeysHelp = 30003;
inline constexpr USHORT kCmdHelpIndex = 30004;
inline constexpr USHORT kCmdProductInfo = 30010;
inline constexpr USHORT kHelpPanelUsingHelp = 30005;  // a help panel with no command
// Commands of the conveniences (ids 9000..9049), keys without a menu item.
inline constexpr USHORT kCmdLinkListFocus = 9000;  // F8: the link list takes the focus, or gives it back
inline constexpr USHORT kCmdQuit = 9001;           // Ctrl+Q: as closing the window
// The search of whole guides (ids 9050..9079): a File menu item with its
// key, and the command the window "Search the guide" posts to the main
// window when a result is chosen (no key, no menu item).
inline constexpr USHORT kCmdSearchGuide = 9050;         // "Search the ~guide...", Shift+F3
inline constexpr USHORT kCmdShowSearchResult = 9051;
// Reading like a browser (ids 9100..9149): Forward, the address of the entry
// on show, the guides read last.
inline constexpr USHORT kCmdForward = 9100;           // the "Forward" button, Alt+Right, mouse button 9
inline constexpr USHORT kCmdCopyAddress = 9101;       // "Copy ~address"
inline constexpr USHORT kRecentGuidesMenu = 9102;     // "~Recent guides", a submenu of File
inline constexpr USHORT kCmdFirstRecentGuide = 9110;  // its items, the newest first
inline constexpr USHORT kCmdLastRecentGuide = 9119;
inline constexpr USHORT kCmdNoRecentGuide = 9120;     // its one item while it lists none
inline constexpr USHORT kPlaceNoteTimer = 9140;       // ends a note in the title bar
// Code pages (ids 9500..9549): the File menu item that shows the guide on
// show in another code page.
inline constexpr USHORT kCmdCodePage = 9500;          // "Code ~page..."

// What a daily reader needs (ids 9150..9199): zoom, bookmarks, a second
// window, the text pane's context menu; the items of the bookmarks menu
// take the ids 9200..9499, one for each bookmark listed.
inline constexpr USHORT kCmdZoomIn = 9150;            // Ctrl+plus, Ctrl+=
inline constexpr USHORT kCmdZoomOut = 9151;           // Ctrl+minus
inline constexpr USHORT kCmdZoomReset = 9152;         // Ctrl+0
inline constexpr USHORT kCmdAddBookmark = 9153;       // "~Add bookmark...", Ctrl+D
inline constexpr USHORT kCmdEditBookmarks = 9154;     // "~Edit bookmarks..."
inline constexpr USHORT kCmdNewWindow = 9155;         // File > "New ~window", Ctrl+N
inline constexpr USHORT kCmdOpenInNewWindow = 9156;   // the context menu: the choice or the entry
inline constexpr USHORT kCmdChoiceInNewWindow = 9157; // Shift+Enter: the choice on the cursor line
inline constexpr USHORT kBookmarksMenu = 9158;        // "~Bookmarks" on the action bar
inline constexpr USHORT kBookmarksNote = 9159;        // its line for none, or for more than it lists
inline constexpr USHORT kCmdFirstBookmark = 9200;
inline constexpr USHORT kCmdLastBookmark = 9499;
inline constexpr USHORT kTextContextMenu = 9150;      // menu resource: the text pane's context menu

// Dialog 9150, the name of a new bookmark.
inline constexpr USHORT kBookmarkNameDialogId = 9150;
inline constexpr USHORT kBookmarkNameText = 9151;
inline constexpr USHORT kBookmarkNameOk = 9152;
inline constexpr USHORT kBookmarkNameCancel = 9153;
inline constexpr USHORT kBookmarkNameLabel = 9154;
inline constexpr USHORT kBookmarkNamePlace = 9155;  // the guide and entry it names

// Dialog 9160, "Edit bookmarks".
inline constexpr USHORT kEditBookmarksDialogId = 9160;
inline constexpr USHORT kEditBookmarksList = 9161;
inline constexpr USHORT kEditBookmarksName = 9162;
inline constexpr USHORT kEditBookmarksRename = 9163;
inline constexpr USHORT kEditBookmarksDelete = 9164;
inline constexpr USHORT kEditBookmarksUp = 9165;
inline constexpr USHORT kEditBookmarksDown = 9166;
inline constexpr USHORT kEditBookmarksShow = 9167;
inline constexpr USHORT kEditBookmarksOk = 9168;
inline constexpr USHORT kEditBookmarksCancel = 9169;
inline constexpr USHORT kEditBookmarksPlace = 9170;  // where the highlighted one leads
inline constexpr USHORT kEditBookmarksNameLabel = 9171;

// Dialog 9175, "Choose a folder", for the open-guide dialog.
inline constexpr USHORT kChooseFolderDialogId = 9175;
inline constexpr USHORT kChooseFolderPath = 9176;
inline constexpr USHORT kChooseFolderList = 9177;
inline constexpr USHORT kChooseFolderOk = 9178;
inline constexpr USHORT kChooseFolderCancel = 9179;
inline constexpr USHORT kChooseFolderLabel = 9180;
inline constexpr USHORT kChooseFolderEnter = 9181;  // posted by the dialog to itself

// Dialog 4's additions: the folder it lists, and another folder.
inline constexpr USHORT kOpenGuideFolder = 9185;      // "~Folder..."
inline constexpr USHORT kOpenGuideFolderLine = 9186;  // where it looked, or that it found none

// Dialog 3, product information.
inline constexpr USHORT kAboutOk = 3011;
inline constexpr USHORT kAboutNotice = 3013;
inline constexpr USHORT kAboutGroup = 3010;

// Dialog 4, open a guide.
inline constexpr USHORT kOpenGuideList = 2004;
inline constexpr USHORT kOpenGuideOpen = 2000;
inline constexpr USHORT kOpenGuideShowCredits = 2001;  // posted by the dialog to itself
inline constexpr USHORT kOpenGuideCancel = 2002;
inline constexpr USHORT kOpenGuideHelp = 2003;
inline constexpr USHORT kOpenGuideFirstCredit = 256;  // 256..260, top to bottom
inline constexpr USHORT kDialogIcon = 1;               // the icon in dialogs 4..7

// Dialog 5, search.
inline constexpr USHORT kSearchText = 5001;
inline constexpr USHORT kSearchFromTop = 5002;
inline constexpr USHORT kSearchCaseSensitive = 5003;
inline constexpr USHORT kSearchStart = 5004;
inline constexpr USHORT kSearchCancel = 5005;
inline constexpr USHORT kSearchHelp = 5006;
inline constexpr USHORT kSearchMarkedBlock = 5007;
inline constexpr USHORT kSearchTextGroup = 5008;
inline constexpr USHORT kSearchOptionsGroup = 5009;

// Dialog 6, fonts.
inline constexpr USHORT kFontList = 6001;
inline constexpr USHORT kFontGroup = 6002;
inline constexpr USHORT kFontItalic = 6003;
inline constexpr USHORT kFontBold = 6004;
inline constexpr USHORT kFontSelect = 6005;
inline constexpr USHORT kFontCancel = 6006;
inline constexpr USHORT kFontHelp = 6007;

// Dialog 7, colours.
inline constexpr USHORT kColorForegroundList = 7001;
inline constexpr USHORT kColorBackgroundList = 7002;
inline constexpr USHORT kColorForegroundGroup = 7003;
inline constexpr USHORT kColorBackgroundGroup = 7004;
inline constexpr USHORT kColorSet = 7005;
inline constexpr USHORT kColorCancel = 7006;
inline constexpr USHORT kColorHelp = 7007;

// Dialog 9100, "Recent guides": the guides read last, from the open-guide
// dialog's button "~Recent...", whose id is also the result it ends with.
inline constexpr USHORT kRecentGuidesDialogId = 9100;
inline constexpr USHORT kRecentGuidesList = 9131;
inline constexpr USHORT kRecentGuidesOpen = 9132;
inline constexpr USHORT kRecentGuidesCancel = 9133;
inline constexpr USHORT kOpenGuideRecent = 9134;

// Dialog 9500, "Code page": the code pages by number and name, and the
// entry on show in the one selected.
inline constexpr USHORT kCodePageDialogId = 9500;
inline constexpr USHORT kCodePageList = 9501;
inline constexpr USHORT kCodePagePreview = 9502;
inline constexpr USHORT kCodePageOk = 9503;
inline constexpr USHORT kCodePageCancel = 9504;
inline constexpr USHORT kCodePageHelp = 9505;
inline constexpr USHORT kCodePageListGroup = 9506;
inline constexpr USHORT kCodePagePreviewGroup = 9507;

// Dialog 9060, "Search the guide": modeless, beside the main window.
inline constexpr USHORT kGuideSearchDialogId = 9060;
inline constexpr USHORT kGuideSearchText = 9061;
inline constexpr USHORT kGuideSearchCaseSensitive = 9062;
inline constexpr USHORT kGuideSearchRegularExpression = 9063;
inline constexpr USHORT kGuideSearchWholeWords = 9064;
inline constexpr USHORT kGuideSearchThisGuide = 9065;
inline constexpr USHORT kGuideSearchAllGuides = 9066;
inline constexpr USHORT kGuideSearchStart = 9067;
inline constexpr USHORT kGuideSearchStop = 9068;
inline constexpr USHORT kGuideSearchClose = 9069;
inline constexpr USHORT kGuideSearchResults = 9070;
inline constexpr USHORT kGuideSearchCount = 9071;
inline constexpr USHORT kGuideSearchHelp = 9072;
inline constexpr USHORT kGuideSearchTextGroup = 9073;
inline constexpr USHORT kGuideSearchOptionsGroup = 9074;
inline constexpr USHORT kGuideSearchScopeGroup = 9075;

// String table: the colour names, then empty strings up to id 31.
inline constexpr USHORT kColorNameCount = 18;
inline constexpr USHORT kStringCount = 32;

// String table: the messages that tell a failed output or save (ids
// 100..149). In each, %1 and %2 stand for what the message names.
inline constexpr USHORT kStrMessageCaption = 100;       // the message boxes' title
inline constexpr USHORT kStrCopyToFileFailed = 101;     // %1 the file, %2 the reason
inline constexpr USHORT kStrAppendToFileFailed = 102;   // %1 the file, %2 the reason
inline constexpr USHORT kStrPrintFailed = 103;          // lp: %2 the reason
inline constexpr USHORT kStrPrintToDeviceFailed = 104;  // %1 the file or device, %2 the reason
inline constexpr USHORT kStrSaveOptionsFailed = 105;    // %1 the profile, %2 the reason
inline constexpr USHORT kStrReasonSystem = 110;         // %1 the system's words for its error
inline constexpr USHORT kStrReasonSymbolicLink = 111;
inline constexpr USHORT kStrReasonNotRegularFile = 112;
inline constexpr USHORT kStrReasonReadOnly = 113;
inline constexpr USHORT kStrReasonLocked = 114;
inline constexpr USHORT kStrReasonNotAProfile = 115;
inline constexpr USHORT kStrReasonTooLarge = 116;
inline constexpr USHORT kStrReasonTimedOut = 117;       // %1 the time limit in seconds
inline constexpr USHORT kStrReasonNoSpooler = 118;
inline constexpr USHORT kStrReasonSpoolerFailed = 119;  // %1 lp's exit status
inline constexpr USHORT kStrReasonSpoolerSaid = 120;    // %1 lp's own words
inline constexpr USHORT kStrReasonPrinterBusy = 121;
inline constexpr USHORT kStrReasonOfNewFile = 122;      // %1 the new file, %2 its reason
inline constexpr USHORT kStrReasonSpoolerSignal = 123;  // %1 the signal that ended lp
inline constexpr USHORT kMessageStringCount = 20;

// String table: what a reader's conveniences tell (ids 200..249).
inline constexpr USHORT kStrGuidesIn = 200;              // %1 the folder
inline constexpr USHORT kStrNoGuidesIn = 201;            // %1 the folder
inline constexpr USHORT kStrDropRefused = 202;           // %1 what was dropped, %2 why
inline constexpr USHORT kStrDropNotLocal = 203;          // a URL of another computer
inline constexpr USHORT kStrDropText = 204;              // text, not a file
inline constexpr USHORT kStrDropSeveral = 205;           // %1 how many files
inline constexpr USHORT kStrNewWindowFailed = 206;       // %1 the program, %2 why
inline constexpr USHORT kStrBookmarkGone = 207;          // %1 the bookmark, %2 why
inline constexpr USHORT kStrBookmarkNoEntry = 208;       // %1 the bookmark, %2 the guide
inline constexpr USHORT kStrBookmarksNotSaved = 209;     // %1 the file, %2 why
inline constexpr USHORT kStrBookmarksKeptCopy = 210;     // %1 the file, %2 the copy kept
inline constexpr USHORT kStrMoreBookmarks = 211;         // %1 how many more
inline constexpr USHORT kStrNoBookmarks = 212;
inline constexpr USHORT kStrBookmarkPlace = 213;         // %1 the guide's title, %2 the file
inline constexpr USHORT kStrReasonNotXbel = 214;
inline constexpr USHORT kStrReasonGuideGone = 215;
inline constexpr USHORT kStrDropWhat = 216;              // what was dropped, unnamed
inline constexpr USHORT kReaderStringCount = 17;

// String table: the texts of the code pages (ids 250..299).
inline constexpr USHORT kStrCodePageFound = 250;      // after the one found in the guide's text
inline constexpr USHORT kStrCodePageLacks = 251;      // "Search the guide": %1 the code page, %2 the character
inline constexpr USHORT kStrCodePagesLack = 252;      // the same for %1 guides of the folder, %2 the character
inline constexpr USHORT kCodePageStringCount = 3;
