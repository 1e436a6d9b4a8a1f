#include "resources/resources.h"

namespace {

constexpr MenuItemTemplate kSeparator{kMenuSeparator, nullptr, MIS_SEPARATOR, MIA_DISABLED, nullptr};

// Items without style bits are text items too; they start disabled until a
// guide is loaded (or a search has been made, for "Search next").
// The guides read last: the program fills it from the reading state.
constexpr MenuItemTemplate kRecentGuidesItems[] = {
    {kCmdNoRecentGuide, "(none)", MIS_TEXT, MIA_DISABLED, nullptr},
};

}  // namespace

const MenuTemplate RecentGuidesMenu = MakeMenuTemplate(kRecentGuidesItems);

namespace {

constexpr MenuItemTemplate kFileItems[] = {
    {kCmdOpen, "~Open...\tF2", MIS_TEXT, 0, nullptr},
    {kRecentGuidesMenu, "~Recent guides", MIS_TEXT | MIS_SUBMENU, 0, &RecentGuidesMenu},
    {kCmdNewWindow, "New ~window\tCtrl+N", 0, MIA_DISABLED, nullptr},
    kSeparator,
    {kCmdSearch, "~Search...\tF3", 0, MIA_DISABLED, nullptr},
    {kCmdSearchNext, "Search next\tF4", 0, MIA_DISABLED, nullptr},
    // Also without a guide loaded: it can look in every guide of the folder.
    {kCmdSearchGuide, "Search the ~guide...\tShift+F3", MIS_TEXT, 0, nullptr},
    kSeparator,
    {kCmdCopy, "C~opy\tCtrl+Ins", 0, MIA_DISABLED, nullptr},
    {kCmdCopyAddress, "Copy ~address", 0, MIA_DISABLED, nullptr},
    {kCmdPrint, "~Print\tAlt+P", 0, MIA_DISABLED, nullptr},
    kSeparator,
    {kCmdCopyToFile, "~Copy to file\tAlt+C", 0, MIA_DISABLED, nullptr},
    {kCmdAppendToFile, "~Append to file\tAlt+A", 0, MIA_DISABLED, nullptr},
    kSeparator,
    {kCmdFonts, "~Fonts...\tF5", MIS_TEXT, 0, nullptr},
    {kCmdColors, "Co~lors...\tF6", MIS_TEXT, 0, nullptr},
    // Enabled once a guide is loaded: it shows the guide on show.
    {kCmdCodePage, "Code ~page...", 0, MIA_DISABLED, nullptr},
    kSeparator,
    // The key of accelerator table 1; there is no Alt+V.
    {kCmdSaveOptions, "Sa~ve Options\tCtrl+V", MIS_TEXT, 0, nullptr},
};

constexpr MenuItemTemplate kHelpItems[] = {
    {kCmdHelpForHelp, "~Help for Help...", MIS_TEXT, 0, nullptr},
    {kCmdExtendedHelp, "~Extended Help...", MIS_TEXT, 0, nullptr},
    {kCmdKeysHelp, "~Keys Help...", MIS_TEXT, 0, nullptr},
    {kCmdHelpIndex, "Help ~Index...\tF11", MIS_TEXT, 0, nullptr},
    kSeparator,
    {kCmdProductInfo, "~Product information\tF12", MIS_TEXT, 0, nullptr},
};

// The bookmarks themselves follow the separator, put there each time the
// menu opens (ids 9200..9499).
constexpr MenuItemTemplate kBookmarkItems[] = {
    {kCmdAddBookmark, "~Add bookmark...\tCtrl+D", 0, MIA_DISABLED, nullptr},
    {kCmdEditBookmarks, "~Edit bookmarks...", MIS_TEXT, 0, nullptr},
    kSeparator,
};

// The text pane's context menu: what a reader does with the text under the
// pointer. The program enables each item as things stand when it opens.
constexpr MenuItemTemplate kTextContextItems[] = {
    {kCmdCopy, "~Copy\tCtrl+Ins", MIS_TEXT, 0, nullptr},
    {kCmdSearch, "~Search...\tF3", MIS_TEXT, 0, nullptr},
    kSeparator,
    {kCmdBack, "~Back\tAlt+Left", MIS_TEXT, 0, nullptr},
    {kCmdForward, "~Forward\tAlt+Right", MIS_TEXT, 0, nullptr},
    kSeparator,
    {kCmdCopyAddress, "Copy ~address", MIS_TEXT, 0, nullptr},
    {kCmdAddBookmark, "Add b~ookmark...\tCtrl+D", MIS_TEXT, 0, nullptr},
    {kCmdOpenInNewWindow, "Open in new ~window", MIS_TEXT, 0, nullptr},
};

}  // namespace

const MenuTemplate FileMenu = MakeMenuTemplate(kFileItems);
const MenuTemplate HelpMenu = MakeMenuTemplate(kHelpItems);
const MenuTemplate BookmarksMenu = MakeMenuTemplate(kBookmarkItems);
const MenuTemplate TextContextMenu = MakeMenuTemplate(kTextContextItems);

namespace {

// The four placeholders hold no text and no items; the guide menus code
// takes them off the action bar at start-up and puts a guide's menus there.
const MenuItemTemplate kActionBarItems[] = {
    {kFileMenu, "~File", MIS_TEXT | MIS_SUBMENU, 0, &FileMenu},
    {kGuideMenu1, "", MIS_TEXT | MIS_SUBMENU, 0, &kEmptyMenuTemplate},
    {kGuideMenu2, "", MIS_TEXT | MIS_SUBMENU, 0, &kEmptyMenuTemplate},
    {kGuideMenu3, "", MIS_TEXT | MIS_SUBMENU, 0, &kEmptyMenuTemplate},
    {kGuideMenu4, "", MIS_TEXT | MIS_SUBMENU, 0, &kEmptyMenuTemplate},
    {kBookmarksMenu, "~Bookmarks", MIS_TEXT | MIS_SUBMENU, 0, &BookmarksMenu},
    {kHelpMenu, "~Help", MIS_TEXT | MIS_SUBMENU, 0, &HelpMenu},
};

}  // namespace

const MenuTemplate MainMenu = MakeMenuTemplate(kActionBarItems);
