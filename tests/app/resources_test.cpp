// The program's resources as the window system loads them: the action bar,
// the keys of the accelerator table, the dialogs, the colour names and the
// help tables.
#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "app/app_fixture.h"
#include "resources/resources.h"

namespace {

// Loads the program's resources through window system calls and compares them with the expected
// values. For the keys, a real frame is made with a client that records: a key press passes the
// accelerator table, arrives as WM_COMMAND at RecordingClient and is noted in g_commands, which
// Press empties beforehand and returns afterwards. The list is global because a window procedure
// is a plain function without a test object. Menus, strings and dialogs are queried from the
// windows or by id, while the help tables and the icon are read directly as data.
std::vector<USHORT> g_commands;  // WM_COMMAND ids the recording client received

// Notes the command id, which is the low word of the first parameter, and answers 0 so that
// nothing acts on the command. Other messages get the default treatment, which keeps the window
// working as a normal client.
MRESULT RecordingClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_COMMAND) {
        g_commands.push_back(SHORT1FROMMP(mp1));
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// A main frame made from resources 1 as the program makes it, with a client
// that only records the commands that reach it, driven as the program's own.
class ResourcesTest : public AppFixture {
protected:
    // The order matters: the message queue must exist before a window is made, and both the
    // resources and the window class must be registered before the frame that is built from them.
    void SetUp() override {
        AppFixture::SetUp();
        hab_ = WinInitialize(0);
        ASSERT_NE(hab_, NULLHANDLE);
        hmq_ = WinCreateMsgQueue(hab_, 0);
        RegisterResources();
        ASSERT_TRUE(WinRegisterClass(hab_, "Recorder", RecordingClient, 0, 0));
        ULONG flags = 0xCC3F;
        frame_ = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Recorder", "Tomelens", WS_VISIBLE,
                                    NULLHANDLE, kMainResources, &client_);
        ASSERT_NE(frame_, NULLHANDLE);
        menu_ = WinWindowFromID(frame_, FID_MENU);
        // Key presses go to the window with the focus, so the client needs it before a test sends
        // any.
        WinSetFocus(HWND_DESKTOP, client_);
        RunUntilIdle();
        // Drops commands that came in while the window was being set up, so a test starts from an
        // empty list.
        g_commands.clear();
    }
    // The commands one key press gives.
    std::vector<USHORT> Press(Qt::Key key, Qt::KeyboardModifiers mods, const QString& text) {
        // Emptied before each key, so the result belongs to this press alone. It holds every
        // command received, which lets a key that fires twice fail as well as one that fires not
        // at all.
        g_commands.clear();
        PressKey(key, mods, text);
        return g_commands;
    }

    HWND menu_ = NULLHANDLE;
};

struct KeyCase {
    const char* key;
    Qt::Key qtKey;
    Qt::KeyboardModifiers mods;
    // The character the key event carries. With Ctrl it is the control character of the letter: F,
    // the sixth letter, gives 0x06, and V, the twenty-second, gives 0x16.
    const char* text;
    USHORT command;  // 0: no command
};

// Keys as a user presses them, with no guide loaded: the items that need a
// guide are disabled, and so are their keys.
const KeyCase kKeysWithoutGuide[] = {
    {"F2", Qt::Key_F2, Qt::NoModifier, "", kCmdOpen},
    {"F3", Qt::Key_F3, Qt::NoModifier, "", 0},
    {"F4", Qt::Key_F4, Qt::NoModifier, "", 0},
    {"F5", Qt::Key_F5, Qt::NoModifier, "", kCmdFonts},
    {"F6", Qt::Key_F6, Qt::NoModifier, "", kCmdColors},
    {"F11", Qt::Key_F11, Qt::NoModifier, "", kCmdHelpIndex},
    {"F12", Qt::Key_F12, Qt::NoModifier, "", kCmdProductInfo},
    {"Esc", Qt::Key_Escape, Qt::NoModifier, "", kCmdBackKey},
    {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", kCmdExpandKey},
    {"Enter", Qt::Key_Return, Qt::NoModifier, "\r", kCmdExpandKey},
    {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier, "", 0},
    {"Alt+A", Qt::Key_A, Qt::AltModifier, "a", 0},
    {"Alt+C", Qt::Key_C, Qt::AltModifier, "c", 0},
    {"Alt+P", Qt::Key_P, Qt::AltModifier, "p", 0},
    {"Alt+S", Qt::Key_S, Qt::AltModifier, "s", kCmdSearchKey},
    {"Ctrl+F", Qt::Key_F, Qt::ControlModifier, "\x06", kCmdFonts},
    {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, "\x16", kCmdSaveOptions},
    {"Alt+V", Qt::Key_V, Qt::AltModifier, "v", 0},
    {"keypad +", Qt::Key_Plus, Qt::KeypadModifier, "+", kCmdNextEntry},
    {"keypad -", Qt::Key_Minus, Qt::KeypadModifier, "-", kCmdPreviousEntry},
    // The main keyboard's + and - as well, for keyboards without a keypad.
    {"+", Qt::Key_Plus, Qt::ShiftModifier, "+", kCmdNextEntry},
    {"-", Qt::Key_Minus, Qt::NoModifier, "-", kCmdPreviousEntry},
    {"F1", Qt::Key_F1, Qt::NoModifier, "", 0},
    // The conveniences' keys, after the table's own.
    {"F8", Qt::Key_F8, Qt::NoModifier, "", kCmdLinkListFocus},
    {"Ctrl+Q", Qt::Key_Q, Qt::ControlModifier, "\x11", kCmdQuit},
    {"Q", Qt::Key_Q, Qt::NoModifier, "q", 0},
    // The guide search works also before a guide is loaded; F3 with Shift is not F3.
    {"Shift+F3", Qt::Key_F3, Qt::ShiftModifier, "", kCmdSearchGuide},
    {"Ctrl+F3", Qt::Key_F3, Qt::ControlModifier, "", 0},
    // Back and Forward as in a browser; Left and Right alone stay the pane's.
    {"Alt+Left", Qt::Key_Left, Qt::AltModifier, "", kCmdBackKey},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", kCmdBackKey},
    {"Alt+Right", Qt::Key_Right, Qt::AltModifier, "", kCmdForward},
    {"Left", Qt::Key_Left, Qt::NoModifier, "", 0},
    {"Right", Qt::Key_Right, Qt::NoModifier, "", 0},
    // A reader's keys: the chain, zoom; bookmarks and a new window need a guide.
    {"Ctrl+PgDn", Qt::Key_PageDown, Qt::ControlModifier, "", kCmdNextEntry},
    {"Ctrl+PgUp", Qt::Key_PageUp, Qt::ControlModifier, "", kCmdPreviousEntry},
    {"PgDn", Qt::Key_PageDown, Qt::NoModifier, "", 0},
    {"Ctrl+plus", Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, "+", kCmdZoomIn},
    {"Ctrl+=", Qt::Key_Equal, Qt::ControlModifier, "=", kCmdZoomIn},
    {"Ctrl+keypad +", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, "+", kCmdZoomIn},
    {"Ctrl+minus", Qt::Key_Minus, Qt::ControlModifier, "-", kCmdZoomOut},
    {"Ctrl+0", Qt::Key_0, Qt::ControlModifier, "0", kCmdZoomReset},
    {"Ctrl+D", Qt::Key_D, Qt::ControlModifier, "\x04", 0},
    {"Ctrl+N", Qt::Key_N, Qt::ControlModifier, "\x0e", 0},
    {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier, "\r", kCmdChoiceInNewWindow},
    {"Shift+keypad Enter", Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier, "\r", kCmdChoiceInNewWindow},
};

// Once a guide is loaded (the items enabled), their keys work too.
const KeyCase kKeysOfEnabledItems[] = {
    {"F3", Qt::Key_F3, Qt::NoModifier, "", kCmdSearch},
    {"F4", Qt::Key_F4, Qt::NoModifier, "", kCmdSearchNext},
    {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier, "", kCmdCopy},
    {"Alt+A", Qt::Key_A, Qt::AltModifier, "a", kCmdAppendToFile},
    {"Alt+C", Qt::Key_C, Qt::AltModifier, "c", kCmdCopyToFile},
    {"Alt+P", Qt::Key_P, Qt::AltModifier, "p", kCmdPrint},
    {"Alt+V", Qt::Key_V, Qt::AltModifier, "v", 0},
    {"Ctrl+D", Qt::Key_D, Qt::ControlModifier, "\x04", kCmdAddBookmark},
    {"Ctrl+N", Qt::Key_N, Qt::ControlModifier, "\x0e", kCmdNewWindow},
};

// Turns the single command into the list Press returns: one element, or an empty list for 0.
// Comparing whole lists catches an extra command too.
std::vector<USHORT> Expected(const KeyCase& c) {
    return c.command ? std::vector<USHORT>{c.command} : std::vector<USHORT>{};
}

TEST_F(ResourcesTest, AcceleratorKeysFollowTheirMenuItems) {
    // The 19 rows of the program's table, the two keys of the conveniences,
    // Shift+F3 of the guide search, Back and Forward as in a browser, and
    // the reader's keys.
    EXPECT_EQ(MainAccelTable.count, 19u + 2u + 1u + 3u + 12u);
    for (const KeyCase& c : kKeysWithoutGuide)
        EXPECT_EQ(Press(c.qtKey, c.mods, QString::fromLatin1(c.text)), Expected(c)) << c.key;
    for (USHORT id : {kCmdSearch, kCmdSearchNext, kCmdCopy, kCmdPrint, kCmdCopyToFile, kCmdAppendToFile,
                      kCmdAddBookmark, kCmdNewWindow})
        WinSendMsg(menu_, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE), MPFROM2SHORT(MIA_DISABLED, 0));
    for (const KeyCase& c : kKeysOfEnabledItems)
        EXPECT_EQ(Press(c.qtKey, c.mods, QString::fromLatin1(c.text)), Expected(c)) << c.key;
}

TEST_F(ResourcesTest, ActionBarAndItsMenus) {
    EXPECT_EQ(ActionBar(), (std::vector<MenuEntry>{{1100, "~File"}, {1200, ""}, {1300, ""}, {1400, ""},
                                                   {1500, ""}, {kBookmarksMenu, "~Bookmarks"}, {1000, "~Help"}}));
    for (USHORT placeholder : {kGuideMenu1, kGuideMenu2, kGuideMenu3, kGuideMenu4}) {
        ASSERT_NE(probe::SubmenuOf(menu_, placeholder), NULLHANDLE) << placeholder;
        EXPECT_TRUE(Submenu(placeholder).empty()) << placeholder;
    }

    // Text, and whether it starts disabled.
    const struct {
        USHORT id;
        const char* text;
        bool disabled;
    } kFile[] = {
        {kCmdOpen, "~Open...\tF2", false},        {kCmdNewWindow, "New ~window\tCtrl+N", true},
        {kCmdSearch, "~Search...\tF3", true},
        {kCmdSearchNext, "Search next\tF4", true},
        {kCmdSearchGuide, "Search the ~guide...\tShift+F3", false}, {kCmdCopy, "C~opy\tCtrl+Ins", true},
        {kCmdPrint, "~Print\tAlt+P", true},        {kCmdCopyToFile, "~Copy to file\tAlt+C", true},
        {kCmdAppendToFile, "~Append to file\tAlt+A", true},
        {kCmdFonts, "~Fonts...\tF5", false},       {kCmdColors, "Co~lors...\tF6", false},
        {kCmdSaveOptions, "Sa~ve Options\tCtrl+V", false},
        {kCmdHelpForHelp, "~Help for Help...", false}, {kCmdExtendedHelp, "~Extended Help...", false},
        {kCmdKeysHelp, "~Keys Help...", false},    {kCmdHelpIndex, "Help ~Index...\tF11", false},
        {kCmdProductInfo, "~Product information\tF12", false},
        // The guides read last, and the address of the entry on show.
        {kRecentGuidesMenu, "~Recent guides", false}, {kCmdCopyAddress, "Copy ~address", true},
        // The guide on show in another code page.
        {kCmdCodePage, "Code ~page...", true},
    };
    for (const auto& item : kFile) {
        const HWND sub = probe::SubmenuOf(menu_, item.id >= kCmdHelpForHelp ? kHelpMenu : kFileMenu);
        EXPECT_EQ(probe::MenuItemText(sub, item.id), item.text) << item.id;
        EXPECT_EQ(MenuItemDisabled(item.id), item.disabled) << item.id;
    }
    // Items and separators, in order.
    EXPECT_EQ(Submenu(kFileMenu).size(), 20u);
    const std::vector<MenuEntry> file = Submenu(kFileMenu);
    EXPECT_EQ(file[1].id, kRecentGuidesMenu) << "right after Open";
    EXPECT_EQ(file[2].id, kCmdNewWindow) << "right after Recent guides";
    EXPECT_EQ(file[6].id, kCmdSearchGuide) << "right after Search next";
    EXPECT_EQ(file[8].id, kCmdCopy);
    EXPECT_EQ(file[9].id, kCmdCopyAddress) << "right after Copy";
    EXPECT_EQ(file[17].id, kCmdCodePage) << "right after Colors";
    // Filled by the program; it starts with one disabled line.
    const HWND recent = probe::SubmenuOf(probe::SubmenuOf(menu_, kFileMenu), kRecentGuidesMenu);
    ASSERT_NE(recent, NULLHANDLE);
    EXPECT_EQ(probe::MenuItemText(recent, kCmdNoRecentGuide), "(none)");
    EXPECT_TRUE(MenuItemDisabled(kCmdNoRecentGuide));
    // The bookmarks follow the separator when the menu opens.
    EXPECT_EQ(Submenu(kBookmarksMenu), (std::vector<MenuEntry>{{kCmdAddBookmark, "~Add bookmark...\tCtrl+D"},
                                                               {kCmdEditBookmarks, "~Edit bookmarks..."},
                                                               {kMenuSeparator, ""}}));
    EXPECT_TRUE(MenuItemDisabled(kCmdAddBookmark)) << "until a guide is loaded";
    EXPECT_FALSE(MenuItemDisabled(kCmdEditBookmarks));
    EXPECT_EQ(Submenu(kHelpMenu).size(), 6u);
}

// A key as a menu item shows it after its tab ("F11", "Ctrl+Ins", "Alt+P",
// "Shift+F3"), pressed as a user presses it; `known` false for a name this
// table does not know.
struct ShownKey {
    bool known = false;
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    QString text;
};

ShownKey KeyOfName(std::string name) {
    ShownKey k;
    for (const auto& [prefix, mod] : {std::pair{"Ctrl+", Qt::ControlModifier}, std::pair{"Alt+", Qt::AltModifier},
                                      std::pair{"Shift+", Qt::ShiftModifier}}) {
        if (name.starts_with(prefix)) {
            k.mods |= mod;
            name.erase(0, std::string_view(prefix).size());
        }
    }
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
        const int letter = name[0] - 'A';
        k.key = static_cast<Qt::Key>(Qt::Key_A + letter);
        k.text = (k.mods & Qt::ControlModifier) ? QString(QChar(letter + 1)) : QString(QChar('a' + letter));
        k.known = true;
    } else if (name.size() >= 2 && name[0] == 'F' && std::stoi(name.substr(1)) >= 1 && std::stoi(name.substr(1)) <= 12) {
        k.key = static_cast<Qt::Key>(Qt::Key_F1 + std::stoi(name.substr(1)) - 1);
        k.known = true;
    } else if (name == "Ins") {
        k.key = Qt::Key_Insert;
        k.known = true;
    }
    return k;
}

// The key a menu item shows is the key that gives its command (every item
// enabled, as once a guide is loaded and a search made).
TEST_F(ResourcesTest, EveryKeyAMenuItemShowsGivesItsCommand) {
    for (USHORT id : {kCmdSearch, kCmdSearchNext, kCmdCopy, kCmdPrint, kCmdCopyToFile, kCmdAppendToFile,
                      kCmdNewWindow, kCmdCopyAddress, kCmdAddBookmark})
        WinSendMsg(menu_, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE), MPFROM2SHORT(MIA_DISABLED, 0));
    int shown = 0;
    for (const MenuTemplate* menu : {&FileMenu, &HelpMenu, &BookmarksMenu}) {
        for (std::size_t i = 0; i < menu->count; ++i) {
            const MenuItemTemplate& item = menu->items[i];
            const std::string text = item.text ? item.text : "";
            const std::size_t tab = text.find('\t');
            if (tab == std::string::npos) continue;
            const std::string name = text.substr(tab + 1);
            const ShownKey key = KeyOfName(name);
            ASSERT_TRUE(key.known) << text;
            EXPECT_EQ(Press(key.key, key.mods, key.text), std::vector<USHORT>{item.id}) << text;
            ++shown;
        }
    }
    EXPECT_GT(shown, 0);
}

TEST_F(ResourcesTest, ColourNamesThenEmptyStrings) {
    const char* const kNames[] = {"White",     "Black",    "Background", "Blue",      "Red",
                                  "Pink",      "Green",    "Cyan",       "Yellow",    "Neutral",
                                  "Dark Gray", "Dark Blue", "Dark Red",  "Dark Pink", "Dark Green",
                                  "Dark Cyan", "Brown",    "Pale Gray"};
    for (ULONG id = 0; id < kStringCount; ++id) {
        // Starts as "?", which is neither a name nor empty. An id past the names must therefore
        // really load an empty string; a buffer left untouched would fail.
        char text[64] = {'?', 0};
        WinLoadString(hab_, NULLHANDLE, id, sizeof text, text);
        EXPECT_STREQ(text, id < kColorNameCount ? kNames[id] : "") << id;
    }
}

// Handles nothing itself, so the dialogs are seen as their templates make them, without the
// program's own procedures filling or changing the controls.
MRESULT PlainDialog(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) { return WinDefDlgProc(hwnd, msg, mp1, mp2); }

TEST_F(ResourcesTest, EveryDialogLoadsWithAllItsControls) {
    const struct {
        USHORT id;
        const DlgTemplate* dlg;
        const char* title;
    } kDialogs[] = {
        {kProductInfoDialogId, &ProductInfoDialog, "About Tomelens V2.4"},
        {kOpenGuideDialogId, &OpenGuideDialog, "Open a guide"},
        {kSearchDialogId, &SearchDialog, "Search"},
        {kFontDialogId, &FontDialog, "Fonts available"},
        {kColorDialogId, &ColorDialog, "Colors available"},
        {kGuideSearchDialogId, &GuideSearchDialog, "Search the guide"},
        {kRecentGuidesDialogId, &RecentGuidesDialog, "Recent guides"},
        {kBookmarkNameDialogId, &BookmarkNameDialog, "Add bookmark"},
        {kEditBookmarksDialogId, &EditBookmarksDialog, "Edit bookmarks"},
        {kChooseFolderDialogId, &ChooseFolderDialog, "Choose a folder"},
    };
    for (const auto& d : kDialogs) {
        const HWND dialog = WinLoadDlg(HWND_DESKTOP, client_, PlainDialog, NULLHANDLE, d.id, nullptr);
        ASSERT_NE(dialog, NULLHANDLE) << d.title;
        EXPECT_EQ(probe::WindowText(dialog), d.title);
        std::set<USHORT> ids;
        for (std::size_t i = 0; i < d.dlg->count; ++i) {
            const DlgItemTemplate& item = d.dlg->items[i];
            EXPECT_TRUE(ids.insert(item.id).second) << d.title << ": id " << item.id << " twice";
            const HWND control = WinWindowFromID(dialog, item.id);
            ASSERT_NE(control, NULLHANDLE) << d.title << ": " << item.id;
            if (item.text && item.text[0] != '#' && (item.style & SS_PRIMARYSTYLES) != SS_ICON) {
                EXPECT_EQ(probe::WindowText(control), item.text) << d.title << ": " << item.id;
            }
        }
        WinDestroyWindow(dialog);
    }
    // Dialog 6 is not visible in its template, nor is the modeless 9060,
    // which the program shows itself.
    EXPECT_EQ(FontDialog.style & WS_VISIBLE, 0u);
    EXPECT_EQ(GuideSearchDialog.style & WS_VISIBLE, 0u);
}

// One version: the dialog's "V2.4" is the program's version without its
// last part (--version and the help panel say it whole).
TEST(ProductInformationDialog, ItsTitleNamesTheProgramsVersion) {
    const std::string version = TOMELENS_VERSION;
    ASSERT_EQ(std::count(version.begin(), version.end(), '.'), 2) << version;
    EXPECT_EQ(std::string(ProductInfoDialog.title), "About Tomelens V" + version.substr(0, version.rfind('.')));
}

TEST(HelpTables, RowsNameSubtablesThatMapEachItemToItsOwnPanel) {
    std::set<USHORT> windows;
    std::size_t at = 0;
    for (; at + 4 <= HelpTable.size() && HelpTable[at] != 0; at += 4) {
        windows.insert(HelpTable[at]);
        EXPECT_EQ(HelpTable[at + 2], kHelpSubtableByResource);
        EXPECT_EQ(HelpTable[at + 3], kCmdExtendedHelp);
        bool found = false;
        for (const HelpSubtable& sub : HelpSubtables) found = found || sub.id == HelpTable[at + 1];
        EXPECT_TRUE(found) << "subtable " << HelpTable[at + 1];
    }
    ASSERT_EQ(at + 1, HelpTable.size()) << "the table ends with one 0 word";
    EXPECT_EQ(HelpTable[at], 0);
    // Every window but the product information dialog.
    EXPECT_EQ(windows, (std::set<USHORT>{kMainResources, kOpenGuideDialogId, kSearchDialogId,
                                         kFontDialogId, kColorDialogId, kGuideSearchDialogId,
                                         kRecentGuidesDialogId, kBookmarkNameDialogId, kEditBookmarksDialogId,
                                         kChooseFolderDialogId, kCodePageDialogId}));
    for (const HelpSubtable& sub : HelpSubtables) {
        ASSERT_GE(sub.words.size(), 2u);
        EXPECT_EQ(sub.words.front(), kHelpSubtableEntrySize) << sub.id;
        EXPECT_EQ(sub.words.back(), 0) << sub.id;
        EXPECT_EQ(sub.words.size() % 2, 0u) << sub.id;
        for (std::size_t i = 1; i + 1 < sub.words.size(); i += 2)
            EXPECT_EQ(sub.words[i], sub.words[i + 1]) << sub.id;
    }
}

TEST(ProgramIcon, ThirtyTwoSquareInTheIconColours) {
    EXPECT_EQ(ProgramIcon.cx, 32);
    EXPECT_EQ(ProgramIcon.cy, 32);
    EXPECT_EQ(ProgramIcon.xHotspot, 16);
    EXPECT_EQ(ProgramIcon.yHotspot, 16);
    const std::string pixels = ProgramIcon.pixels;
    ASSERT_EQ(pixels.size(), 32u * 32u);
    // No character outside this set may occur; npos means the search found none. Together with the
    // length of 1024 this catches a mistyped or missing character in the picture.
    EXPECT_EQ(pixels.find_first_not_of("0123456789ABCDEFwk."), std::string::npos);
}

}  // namespace
