// Online help and product information in the running viewer: with the help
// library the build made, and without one (missing, damaged or cut short).
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextBrowser>

#include "app/app_fixture.h"
#include "app/sample_guide.h"
#include "guide/guide_reader.h"
#include "help/help.h"
#include "platform/core/layer.h"
#include "platform/services/help_window.h"
#include "resources/resource_ids.h"
#include "support/temp_file.h"

namespace {

using pmlayer::HelpWindowOf;

// Product information is left out on purpose: its item stays enabled without a library, and F12
// then falls back to a dialog. NoHelpTest runs through this list to check what depends on the
// library.
constexpr USHORT kHelpItems[] = {kCmdHelpForHelp, kCmdExtendedHelp, kCmdKeysHelp, kCmdHelpIndex};

// Each call reads the file again and returns a copy, so a test can cut or alter the bytes without
// touching the library the build made.
std::string BuiltLibrary() { return ReadWholeFile(TOMELENS_HELP_LIBRARY); }

// Leads from a window handle to the Qt widget behind it, which QTest needs for its keys and
// clicks. The result is null for a handle the layer does not know.
QWidget* WidgetOfWindow(HWND hwnd) {
    pmlayer::Window* w = pmlayer::Find(hwnd);
    return w ? w->widget.data() : nullptr;
}

// The tests call PutLibrary before they start the program, because whether help is available is
// settled by the time the start returns.
class HelpTest : public AppFixture {
protected:
    // The library beside the guide, in the current directory, where the
    // program looks for it after its own directory.
    void PutLibrary(const std::string& bytes) {
        // Copied by the string's length, not up to a terminator, so zero bytes inside the library
        // survive.
        dir_.Write("Tomelens.HLP", Bytes(bytes.begin(), bytes.end()));
    }

    void StartWithSample() {
        WriteGuide("sample.ng", MakeSampleGuide("Sample guide").builder);
        Start({"sample.ng"});
    }

    // The panel the help window shows, 0 when it is not up.
    static USHORT Shown() {
        // A help window that exists but is hidden counts as 0 too, whatever panel it last held.
        pmlayer::HelpWindow* w = HelpWindowOf(HelpInstance);
        return w && w->isVisible() ? w->PanelShown() : 0;
    }

    // Unlike Shown(), this does not ask whether the window is visible, so the tests check Shown()
    // or the window's state besides the text.
    static QString ShownText() {
        pmlayer::HelpWindow* w = HelpWindowOf(HelpInstance);
        return w ? w->TextView()->toPlainText() : QString();
    }

    QMenuBar* Bar() const {
        return qobject_cast<QMainWindow*>(WidgetOfWindow(frame_))->menuBar();
    }

    // The popup of an action-bar item, opened as the user opens it.
    QMenu* OpenMenu(USHORT id) {
        // The item's id leads to the submenu's handle, and that to the popup's widget. The frame
        // must already exist, so the program has to be started first.
        QMenu* popup = qobject_cast<QMenu*>(WidgetOfWindow(probe::SubmenuOf(WinWindowFromID(frame_, FID_MENU), id)));
        EXPECT_NE(popup, nullptr);
        if (!popup) return nullptr;
        // Making the item active on the bar opens its popup. The wait and the idle run after it
        // let the program handle the opening, which is when it disables the help items if there is
        // no library.
        Bar()->setActiveAction(popup->menuAction());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(popup));
        RunUntilIdle();
        return popup;
    }

    // The id is kept in the action's data. Only the popup's own entries are searched, not those of
    // nested submenus, and null means the item is not there.
    static QAction* ItemAction(QMenu* popup, USHORT id) {
        for (QAction* a : popup->actions())
            if (a->data().toUInt() == id) return a;
        return nullptr;
    }

    // A failed ASSERT leaves only this method, not the test that called it, so callers still check
    // the panel themselves.
    void ChooseHelpItem(USHORT id) {
        QMenu* popup = OpenMenu(kHelpMenu);
        ASSERT_NE(popup, nullptr);
        QAction* item = ItemAction(popup, id);
        ASSERT_NE(item, nullptr);
        // Triggering the action from code does not close the popup, so it is closed by hand before
        // the command is left to run.
        item->trigger();
        popup->close();
        RunUntilIdle();
    }
};

TEST_F(HelpTest, WithTheLibraryF12ShowsPanel30010WithTheVersionAndNoDialog) {
    PutLibrary(BuiltLibrary());
    StartWithSample();
    ASSERT_TRUE(HelpAvailable);
    PressKey(Qt::Key_F12);
    // A panel has the number of the command or control it explains, so ids serve as the expected
    // panels throughout these tests.
    EXPECT_EQ(Shown(), kCmdProductInfo);
    EXPECT_TRUE(ShownText().contains(QStringLiteral("Tomelens version " TOMELENS_VERSION))) << ShownText().toStdString();
    EXPECT_EQ(HelpWindowOf(HelpInstance)->windowTitle(), QStringLiteral("Tomelens Help Window"));
    EXPECT_TRUE(dialogsShown_.empty());
}

TEST_F(HelpTest, TheHelpItemsShowTheirPanelsOfOurLibrary) {
    PutLibrary(BuiltLibrary());
    StartWithSample();
    const struct {
        USHORT item;
        USHORT panel;
    } kCases[] = {
        {kCmdHelpForHelp, 30001},   // our own panel, not a built-in help for help
        {kCmdExtendedHelp, 30002},  // the main window's row of the help table
        {kCmdKeysHelp, 30003},      // the client's answer to HM_QUERY_KEYS_HELP
    };
    // The order of the cases matters: keys help comes last, so its text is still in the window for
    // the Ctrl+Q check after the loop.
    for (const auto& c : kCases) {
        ChooseHelpItem(c.item);
        EXPECT_EQ(Shown(), c.panel) << c.item;
        EXPECT_FALSE(MenuItemDisabled(c.item)) << c.item;
    }
    EXPECT_TRUE(ShownText().contains(QStringLiteral("Ctrl+Q"))) << "the keys of the whole program";
    PressKey(Qt::Key_F11);
    EXPECT_TRUE(HelpWindowOf(HelpInstance)->IndexShown());
    EXPECT_TRUE(dialogsShown_.empty());
}

TEST_F(HelpTest, F1ShowsTheExtendedHelpInTheMainWindowAndTheItemsPanelInAMenu) {
    PutLibrary(BuiltLibrary());
    StartWithSample();
    ASSERT_TRUE(PaneHasFocus());
    PressKey(Qt::Key_F1);
    EXPECT_EQ(Shown(), kCmdExtendedHelp) << "the text pane has no panel of its own";

    QMenu* file = OpenMenu(kFileMenu);
    ASSERT_NE(file, nullptr);
    // This highlights the item without choosing it. F1 then has an item to explain, and no Open
    // dialog may appear.
    file->setActiveAction(ItemAction(file, kCmdOpen));
    QTest::keyClick(file, Qt::Key_F1);
    RunUntilIdle();
    EXPECT_EQ(Shown(), kCmdOpen);
    EXPECT_FALSE(file->isVisible());
    EXPECT_TRUE(dialogsShown_.empty());
}

TEST_F(HelpTest, F1AndTheHelpButtonInTheOpenGuideDialogShowTheFocusedControlsPanel) {
    PutLibrary(BuiltLibrary());
    WriteGuide("sample.ng", MakeSampleGuide("Sample guide").builder);
    std::vector<USHORT> shown;
    // Set before Start(), since without a guide the dialog comes up during the start. The handler
    // must also close it at the end.
    WhenDialogShows([&](HWND dialog) {
        for (USHORT id : {kOpenGuideList, kOpenGuideOpen, kOpenGuideCancel}) {
            const HWND control = WinWindowFromID(dialog, id);
            WinSetFocus(HWND_DESKTOP, control);
            QTest::keyClick(WidgetOfWindow(control), Qt::Key_F1);
            shown.push_back(Shown());
        }
        // The Help button leaves the focus on the list; its WM_HELP comes
        // through the dialog's own loop.
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, kOpenGuideList));
        QTest::mouseClick(WidgetOfWindow(WinWindowFromID(dialog, kOpenGuideHelp)), Qt::LeftButton);
        // The handler takes the messages itself here. Without this, Shown() would still give the
        // Cancel button's panel left by the loop above, not the list's.
        QMSG msg;
        while (WinPeekMsg(hab_, &msg, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(hab_, &msg);
        shown.push_back(Shown());
        ClickDialogButton(dialog, kOpenGuideCancel);
    });
    Start();
    EXPECT_EQ(dialogsShown_, std::vector<std::string>{"Open a guide"});
    // The fourth entry is the list again, not the Help button: the button explains the control
    // that has the focus.
    EXPECT_EQ(shown, (std::vector<USHORT>{kOpenGuideList, kOpenGuideOpen, kOpenGuideCancel, kOpenGuideList}));
}

TEST_F(HelpTest, F1InTheMainWindowsDialogsShowsTheFocusedControlsPanel) {
    // Each dialog opened by its key, or by its command where it has none.
    const struct {
        // A row uses either the key or the command: command 0 means the key is pressed, as for
        // Search with F3, and Key_unknown marks a row opened by its command.
        Qt::Key key;
        USHORT command;
        const char* title;
        // Both the controls to visit and the panels expected, in the same order.
        std::vector<USHORT> controls;
        USHORT cancel;
    } kCases[] = {
        {Qt::Key_F3, 0, "Search", {kSearchText, kSearchFromTop, kSearchCaseSensitive}, kSearchCancel},
        {Qt::Key_F5, 0, "Fonts available", {kFontList, kFontBold, kFontSelect}, kFontCancel},
        {Qt::Key_F6, 0, "Colors available", {kColorForegroundList, kColorBackgroundList, kColorSet}, kColorCancel},
        {Qt::Key_unknown, kCmdAddBookmark, "Add bookmark", {kBookmarkNameText, kBookmarkNameOk}, kBookmarkNameCancel},
        {Qt::Key_unknown, kCmdEditBookmarks, "Edit bookmarks", {kEditBookmarksList, kEditBookmarksCancel},
         kEditBookmarksCancel},
        {Qt::Key_unknown, kCmdCodePage, "Code page", {kCodePageList, kCodePagePreview, kCodePageOk, kCodePageCancel},
         kCodePageCancel},
    };
    PutLibrary(BuiltLibrary());
    StartWithSample();
    for (const auto& c : kCases) {
        std::vector<USHORT> shown;
        WhenDialogShows([&](HWND dialog) {
            for (USHORT id : c.controls) {
                const HWND control = WinWindowFromID(dialog, id);
                WinSetFocus(HWND_DESKTOP, control);
                QTest::keyClick(WidgetOfWindow(control), Qt::Key_F1);
                shown.push_back(Shown());
            }
            ClickDialogButton(dialog, c.cancel);
        });
        // Cleared for each case, so the comparison below sees this dialog's title alone.
        dialogsShown_.clear();
        if (c.command) {
            WinSendMsg(client_, WM_COMMAND, MPFROM2SHORT(c.command, CMDSRC_MENU), 0);
            RunUntilIdle();
        } else {
            PressKey(c.key);
        }
        EXPECT_EQ(dialogsShown_, std::vector<std::string>{c.title});
        EXPECT_EQ(shown, c.controls) << c.title;
    }
}

TEST_F(HelpTest, TheCodePageDialogsHelpButtonShowsTheFocusedControlsPanel) {
    PutLibrary(BuiltLibrary());
    StartWithSample();
    // Starts at 0, which is no panel, so the last check fails if the dialog never shows.
    USHORT shown = 0;
    WhenDialogShows([&](HWND dialog) {
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, kCodePageList));
        QTest::mouseClick(WidgetOfWindow(WinWindowFromID(dialog, kCodePageHelp)), Qt::LeftButton);
        QMSG msg;
        while (WinPeekMsg(hab_, &msg, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(hab_, &msg);
        shown = Shown();
        ClickDialogButton(dialog, kCodePageCancel);
    });
    WinSendMsg(client_, WM_COMMAND, MPFROM2SHORT(kCmdCodePage, CMDSRC_MENU), 0);
    RunUntilIdle();
    EXPECT_EQ(dialogsShown_, std::vector<std::string>{"Code page"});
    EXPECT_EQ(shown, kCodePageList);
}

TEST_F(HelpTest, F1OnTheReadersMenuItemsShowsTheirPanels) {
    PutLibrary(BuiltLibrary());
    StartWithSample();
    const struct {
        USHORT menu;
        USHORT item;
    } kCases[] = {
        {kFileMenu, kRecentGuidesMenu},
        {kFileMenu, kCmdNewWindow},
        {kFileMenu, kCmdCopyAddress},
        {kBookmarksMenu, kCmdAddBookmark},
        {kBookmarksMenu, kCmdEditBookmarks},
        {kFileMenu, kCmdCodePage},
    };
    // F1 closes the menu, so each case opens its menu afresh, even when the one before used the
    // same menu.
    for (const auto& c : kCases) {
        QMenu* menu = OpenMenu(c.menu);
        ASSERT_NE(menu, nullptr);
        menu->setActiveAction(ItemAction(menu, c.item));
        QTest::keyClick(menu, Qt::Key_F1);
        RunUntilIdle();
        EXPECT_EQ(Shown(), c.item);
        EXPECT_FALSE(menu->isVisible());
    }
}

// Without a library, or with one that is not sound, the program runs without help.
class NoHelpTest : public HelpTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        // The base class sets up first; the library must then be in the folder before the test
        // body starts the program.
        HelpTest::SetUp();
        const std::string library = BuiltLibrary();
        switch (GetParam()) {
            case 1: PutLibrary(library.substr(0, library.size() / 2)); break;                // cut short
            // Four bytes are replaced by four, so the length stays right and only the contents are
            // wrong, unlike the cut in case 1.
            case 2: PutLibrary(std::string(library).replace(100, 4, "XXXX")); break;         // damaged
            case 3: PutLibrary("NG\x1a\x1a not a help library\n"); break;                    // no library
            default: break;                                                                   // missing
        }
    }
};

TEST_P(NoHelpTest, TheHelpItemsAreDisabledOnceTheMenuOpensAndF12ShowsTheDialog) {
    StartWithSample();
    EXPECT_FALSE(HelpAvailable);
    EXPECT_EQ(HelpInstance, NULLHANDLE);
    // Straight after the start the items are still enabled. They change only when the menu opens,
    // so this check has to come before OpenMenu.
    for (USHORT id : kHelpItems) EXPECT_FALSE(MenuItemDisabled(id)) << "the menu resource enables " << id;

    QMenu* help = OpenMenu(kHelpMenu);
    ASSERT_NE(help, nullptr);
    for (USHORT id : kHelpItems) EXPECT_TRUE(MenuItemDisabled(id)) << id;
    EXPECT_FALSE(MenuItemDisabled(kCmdProductInfo));
    help->close();
    RunUntilIdle();

    // Requests without help do nothing at all.
    for (USHORT id : kHelpItems) WinSendMsg(client_, WM_COMMAND, MPFROM2SHORT(id, 0), 0);
    RunUntilIdle();
    EXPECT_TRUE(dialogsShown_.empty());

    std::string notice;
    // The first F12 closes the dialog with Esc and the second with OK, which is why the title is
    // expected twice.
    WhenDialogShows([&](HWND dialog) {
        notice = DialogItemText(dialog, kAboutNotice);
        SendKeyToFocus(Qt::Key_Escape);
    });
    PressKey(Qt::Key_F12);
    WhenDialogShows([](HWND dialog) { ClickDialogButton(dialog, kAboutOk); });
    PressKey(Qt::Key_F12);
    EXPECT_EQ(dialogsShown_, (std::vector<std::string>{"About Tomelens V2.4", "About Tomelens V2.4"}));
    EXPECT_TRUE(unexpectedDialogs_.empty()) << "Esc and OK both close it";
    EXPECT_FALSE(notice.empty());
    EXPECT_TRUE(CurrentGuide.isOpen) << "the guide stays open and shown";
}

// The values select the cases in SetUp; 0 has no case of its own and leaves the library missing. A
// new kind of bad library needs an entry in both places.
INSTANTIATE_TEST_SUITE_P(MissingCutShortDamagedOrForeign, NoHelpTest, ::testing::Values(0, 1, 2, 3));

}  // namespace
