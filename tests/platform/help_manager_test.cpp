// The help manager: instances made only from a sound library, the help
// window with its links, Back and index, and help for the focused control
// or the highlighted menu item through the help table.
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <functional>

#include "frame_fixture.h"
#include "platform/core/layer.h"
#include "platform/services/help_window.h"
#include "support/temp_file.h"

using pmlayer::HelpWindow;
using pmlayer::HelpWindowOf;

namespace {

// Exercises the help manager on a real library file, from creating an instance to the panel on
// show. The fixture registers the help table with its two subtables and writes the library; Create
// makes an instance, and Tied also joins it to the client and puts it in g_instance. HelpDlgProc
// reads that global when a dialog opens, so Tied has to run before RunDialog. The tests then ask
// for help by HM_ messages, F1 or mouse and read the result through Shown. Controls without a row
// of their own fall back to panel 10, unless their window takes charge.
constexpr const char* kLibrarySource =
    "@panel 10 Extended\n"
    "The overview. See [[11|the list]].\n"
    "@panel 11 The list\n"
    "About the list. On to [[12|zeta]].\n"
    "@panel 12 zeta topic\n"
    "Last.\n"
    "@panel 13 Alpha keys\n"
    "Keys.\n";

// The frame (1) and the test dialog (5) with their subtables; the dialog's
// "Search" button 5004 and the client have no row of their own.
constexpr USHORT kTable[] = {1, 1, 65535, 10, 5, 5, 65535, 10, 0};
// The leading 2 is the number of words in each entry, and the closing 0 ends the list. Between
// them stand pairs of item and panel: menu item 1101 leads to panel 11, item 1100 to panel 13.
constexpr USHORT kFrameSubtable[] = {2, 1101, 11, 1100, 13, 0};
// Control 5001 leads to panel 11 and 5002 to panel 12. Controls 5004 and 5005 are left out on
// purpose of the tests that need a control without a row.
constexpr USHORT kDialogSubtable[] = {2, 5001, 11, 5002, 12, 0};

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

std::string LibraryFile() {
    // The result is used without a check, so kLibrarySource has to stay free of faults.
    HelpReadResult read = ParseHelpSource(kLibrarySource);
    return WriteHelpLibrary(*read.library);
}

// What the dialog's procedure does with HM_HELPSUBITEM_NOT_FOUND.
MRESULT g_notFoundReply = FALSE;
// Global because a dialog procedure has no access to the fixture. Set by Tied.
HWND g_instance = NULLHANDLE;
std::vector<Recorded> g_dialogHelpMessages;

// Ties each dialog to the instance at WM_INITDLG, before any key can reach it, and still passes
// that message on. The answer to HM_HELPSUBITEM_NOT_FOUND decides what follows: FALSE lets the
// manager show extended help, TRUE tells it that the dialog has dealt with the request.
MRESULT HelpDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_INITDLG) WinAssociateHelpInstance(g_instance, hwnd);
    if (msg == HM_HELPSUBITEM_NOT_FOUND) {
        g_dialogHelpMessages.push_back(Recorded{hwnd, msg, mp1, mp2});
        return g_notFoundReply;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// A window that names its keys-help panel.
MRESULT KeysProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // The return value is the panel to show, here "Alpha keys". The message is recorded so that
    // the test can count how often the window was asked.
    if (msg == HM_QUERY_KEYS_HELP) {
        RecordedMessages().push_back(Recorded{hwnd, msg, mp1, mp2});
        return 13;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class HelpManagerTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // The id 1 is the one that Create names with HELPTABLEFROMID(1). The table's rows point to
        // the subtables 1 and 5 registered next.
        WinRegisterHelpTable(NULLHANDLE, 1, kTable, std::size(kTable));
        WinRegisterHelpSubtable(NULLHANDLE, 1, kFrameSubtable, std::size(kFrameSubtable));
        WinRegisterHelpSubtable(NULLHANDLE, 5, kDialogSubtable, std::size(kDialogSubtable));
        libraryPath_ = dir_.Write("Test.HLP", ToBytes(LibraryFile()));
        // Globals outlive a test, and one of the tests leaves the reply at TRUE.
        g_notFoundReply = FALSE;
        g_dialogHelpMessages.clear();
    }

    HWND Create(const std::string& path, HELPINIT* out = nullptr) {
        HELPINIT init{};
        // The size is checked: a smaller one makes the creation fail with HMERR_BAD_INIT.
        init.cb = sizeof init;
        init.phtHelpTable = HELPTABLEFROMID(1);
        init.pszHelpWindowTitle = "Test Help Window";
        init.pszHelpLibraryName = path.c_str();
        const HWND instance = WinCreateHelpInstance(hab_, &init);
        // Copied after the call, so that the caller sees the return code, also when no instance
        // was made.
        if (out) *out = init;
        return instance;
    }

    // An instance tied to the main window's client.
    HWND Tied() {
        const HWND instance = Create(libraryPath_);
        EXPECT_NE(instance, NULLHANDLE);
        EXPECT_TRUE(WinAssociateHelpInstance(instance, client_));
        g_instance = instance;
        return instance;
    }

    // The panel on show, 0 when the help window is not up.
    static USHORT Shown(HWND instance) {
        // Pumps first, so that a window still on its way to being shown or hidden has settled.
        Pump();
        // Null until help has been asked for the first time.
        HelpWindow* w = HelpWindowOf(instance);
        return w && w->isVisible() ? w->PanelShown() : 0;
    }

    // Runs the test dialog (5), tied to g_instance; `act` runs inside its loop.
    void RunDialog(std::function<void(HWND)> act) {
        // WinDlgBox returns only when the dialog is dismissed, so the work is queued beforehand
        // and runs from the dialog's own message loop. For the same reason `act` may refer to the
        // caller's locals: they live until WinDlgBox returns.
        QTimer::singleShot(0, [act]() {
            QWidget* active = QApplication::activeModalWidget();
            ASSERT_NE(active, nullptr);
            const HWND dlg = pmlayer::HwndOfWidget(active);
            act(dlg);
            // Ends the modal loop; without it WinDlgBox would not come back.
            WinDismissDlg(dlg, 0);
        });
        WinDlgBox(HWND_DESKTOP, client_, HelpDlgProc, NULLHANDLE, kSearchDialog, nullptr);
    }

    static void F1(QWidget* to) { QTest::keyClick(to, Qt::Key_F1); }

    // F1 on a control of a dialog that has the focus, as the user presses it.
    static void F1On(HWND dlg, USHORT id) {
        // The manager looks for the control with the focus, so the focus has to be in place before
        // the key.
        Focus(dlg, id);
        F1(WidgetOf(WinWindowFromID(dlg, id)));
    }

    static void Focus(HWND dlg, USHORT id) {
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, id));
        // The window system activates a window in its own time, so this waits for it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(WidgetOf(dlg)));
    }

    std::string Fifo(const std::string& name) const {
        const std::string path = dir_.File(name);
        // Nobody opens the other end, so an ordinary open for reading would wait for ever.
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path;
    }

    // A file of `size` bytes that holds almost none.
    std::string Sparse(const std::string& name, off_t size) const {
        const std::string path = dir_.Write(name, ToBytes(LibraryFile()));
        // Lengthens the file without writing to it; the added part reads as zeros and takes up
        // next to no disk space.
        EXPECT_EQ(::truncate(path.c_str(), size), 0);
        return path;
    }

    TempDir dir_;
    std::string libraryPath_;
};

TEST_F(HelpManagerTest, OnlyASoundLibraryMakesAnInstance) {
    const std::string file = LibraryFile();
    // What cannot be opened as a regular file counts as no library, while a file with the wrong
    // content or size counts as a damaged one.
    const struct {
        std::string name;
        std::string path;
        ULONG code;
    } kCases[] = {
        {"missing", dir_.File("none.HLP"), HMERR_NO_LIBRARY},
        {"a directory", dir_.path(), HMERR_NO_LIBRARY},
        {"empty", dir_.Write("empty.HLP", {}), HMERR_DAMAGED_LIBRARY},
        {"cut short", dir_.Write("short.HLP", ToBytes(file.substr(0, file.size() / 2))), HMERR_DAMAGED_LIBRARY},
        {"not a library", dir_.Write("guide.HLP", ToBytes("NG\x1a\x1a garbage\n")), HMERR_DAMAGED_LIBRARY},
        // Neither waits for a writer nor reads without end.
        {"a FIFO", Fifo("fifo.HLP"), HMERR_NO_LIBRARY},
        {"a device", "/dev/zero", HMERR_NO_LIBRARY},
        // Refused by its size, before a byte of it is read.
        {"larger than a library may be", Sparse("huge.HLP", off_t{1} << 32), HMERR_DAMAGED_LIBRARY},
    };
    for (const auto& c : kCases) {
        HELPINIT init{};
        EXPECT_EQ(Create(c.path, &init), NULLHANDLE) << c.name;
        EXPECT_EQ(init.ulReturnCode, c.code) << c.name;
    }
    HELPINIT small{};
    // The library path is good here, so the size is the only reason to refuse.
    small.cb = 4;
    small.pszHelpLibraryName = libraryPath_.c_str();
    EXPECT_EQ(WinCreateHelpInstance(hab_, &small), NULLHANDLE);
    EXPECT_EQ(small.ulReturnCode, HMERR_BAD_INIT);
    EXPECT_EQ(WinCreateHelpInstance(hab_, nullptr), NULLHANDLE);

    HELPINIT good{};
    EXPECT_NE(Create(libraryPath_, &good), NULLHANDLE);
    EXPECT_EQ(good.ulReturnCode, 0u);
}

TEST_F(HelpManagerTest, DisplayHelpShowsThePanelInTheHelpWindow) {
    const HWND instance = Tied();
    EXPECT_EQ(HelpWindowOf(instance), nullptr) << "no window before help is asked for";
    // HM_RESOURCEID in mp2 says that mp1 holds a panel's number in its low half.
    EXPECT_EQ(WinSendMsg(instance, HM_DISPLAY_HELP, MPFROM2SHORT(11, 0), MPFROMSHORT(HM_RESOURCEID)), 0u);
    EXPECT_EQ(Shown(instance), 11);
    HelpWindow* w = HelpWindowOf(instance);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Test Help Window"));
    EXPECT_TRUE(w->TextView()->toPlainText().contains(QStringLiteral("About the list.")));
    EXPECT_TRUE(w->TextView()->toPlainText().startsWith(QStringLiteral("The list")));

    // Two requests that lead nowhere: a number that is not in the library, and a panel asked for
    // by name.
    EXPECT_EQ(WinSendMsg(instance, HM_DISPLAY_HELP, MPFROM2SHORT(99, 0), MPFROMSHORT(HM_RESOURCEID)),
              HMERR_NO_PANEL);
    EXPECT_EQ(WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMP("name"), MPFROMSHORT(HM_PANELNAME)),
              HMERR_NO_PANEL);
    EXPECT_EQ(Shown(instance), 11) << "a request that fails changes nothing";

    WinSendMsg(instance, HM_DISMISS_WINDOW, 0, 0);
    EXPECT_EQ(Shown(instance), 0);
}

TEST_F(HelpManagerTest, LinksLeadOnAndBackAndEscReturn) {
    const HWND instance = Tied();
    WinSendMsg(instance, HM_DISPLAY_HELP, MPFROM2SHORT(10, 0), MPFROMSHORT(HM_RESOURCEID));
    HelpWindow* w = HelpWindowOf(instance);
    // The first panel has nothing before it to go back to.
    EXPECT_FALSE(w->BackButton()->isEnabled());
    // The keyboard's way to a link: Tab to it, Enter to follow it.
    QTest::keyClick(w->TextView(), Qt::Key_Tab);
    QTest::keyClick(w->TextView(), Qt::Key_Return);
    EXPECT_EQ(Shown(instance), 11);
    // The new panel has a link of its own, and Tab must find that one.
    QTest::keyClick(w->TextView(), Qt::Key_Tab);
    QTest::keyClick(w->TextView(), Qt::Key_Return);
    EXPECT_EQ(Shown(instance), 12);

    // The way here was 10, 11, 12. The button goes back to 11 and Esc to 10; then the history is
    // used up and the next Esc closes the window.
    QTest::mouseClick(w->BackButton(), Qt::LeftButton);
    EXPECT_EQ(Shown(instance), 11);
    QTest::keyClick(w->TextView(), Qt::Key_Escape);
    EXPECT_EQ(Shown(instance), 10);
    EXPECT_FALSE(w->BackButton()->isEnabled());
    QTest::keyClick(w->TextView(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible()) << "Esc with nothing to go back to closes the window";
}

TEST_F(HelpManagerTest, TheIndexListsEveryTitleSortedAndTypingNarrowsIt) {
    const HWND instance = Tied();
    EXPECT_EQ(WinSendMsg(instance, HM_HELP_INDEX, 0, 0), 0u);
    Pump();
    HelpWindow* w = HelpWindowOf(instance);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->IndexShown());
    QStringList titles;
    for (int i = 0; i < w->IndexList()->count(); ++i) titles << w->IndexList()->item(i)->text();
    // The order is that of the titles and not of the ids: "Alpha keys" is panel 13, the last in
    // the file.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Alpha keys"), QStringLiteral("Extended"),
                                   QStringLiteral("The list"), QStringLiteral("zeta topic")}));

    // Typed in the list itself: the letters go to the filter.
    QTest::keyClicks(w->IndexList(), QStringLiteral("LI"));
    EXPECT_EQ(w->IndexFilter()->text(), QStringLiteral("LI"));
    // Items that do not match are hidden, not removed, so the list has to be walked. "LI" finds
    // "The list", so case does not matter and the match may lie inside the title.
    QStringList visible;
    for (int i = 0; i < w->IndexList()->count(); ++i)
        if (!w->IndexList()->item(i)->isHidden()) visible << w->IndexList()->item(i)->text();
    EXPECT_EQ(visible, QStringList{QStringLiteral("The list")});
    QTest::keyClick(w->IndexFilter(), Qt::Key_Return);
    EXPECT_EQ(Shown(instance), 11);

    // The index is a stop in the history like any panel.
    w->Back();
    EXPECT_TRUE(w->IndexShown());
    // The arrow keys in the filter move in the list.
    w->IndexFilter()->clear();
    QTest::keyClick(w->IndexFilter(), Qt::Key_Down);
    QTest::keyClick(w->IndexFilter(), Qt::Key_Return);
    // Panel 10 is "Extended", the second title, so one Down has moved on from "Alpha keys".
    EXPECT_EQ(Shown(instance), 10);
}

TEST_F(HelpManagerTest, F1InADialogShowsThePanelOfTheFocusedControl) {
    const HWND instance = Tied();
    // Collected inside the dialog's loop and compared after it has ended.
    std::vector<USHORT> shown;
    bool blocked = true;
    RunDialog([&](HWND dlg) {
        // 5001 and 5002 have rows that lead to 11 and 12. 5004 has none, and since the dialog
        // answers FALSE it gets the dialog's extended help, panel 10.
        for (USHORT id : {5001, 5002, 5004}) {
            F1On(dlg, id);
            shown.push_back(Shown(instance));
        }
        // The modal dialog does not keep the user from the help window.
        blocked = HelpWindowOf(instance)->Blocked();
    });
    EXPECT_EQ(shown, (std::vector<USHORT>{11, 12, 10}));
    EXPECT_FALSE(blocked);
    // The button without a row was offered to the dialog first.
    ASSERT_EQ(g_dialogHelpMessages.size(), 1u);
    EXPECT_EQ(g_dialogHelpMessages[0].mp1, MPFROMSHORT(HLPM_WINDOW));
    // The low half is the dialog's id, the high half the control's.
    EXPECT_EQ(g_dialogHelpMessages[0].mp2, MPFROM2SHORT(5, 5004));
}

TEST_F(HelpManagerTest, AHelpButtonShowsThePanelOfTheControlThatKeepsTheFocus) {
    const HWND instance = Tied();
    USHORT shown = 0;
    RunDialog([&](HWND dlg) {
        // If the click on button 5006 moved the focus there, the manager would look up 5006 and
        // not arrive at panel 12.
        Focus(dlg, 5002);
        QTest::mouseClick(WidgetOf(WinWindowFromID(dlg, 5006)), Qt::LeftButton);
        Pump();
        shown = Shown(instance);
    });
    EXPECT_EQ(shown, 12);
}

TEST_F(HelpManagerTest, ADialogThatHandlesTheMissingItemGetsNoExtendedHelp) {
    const HWND instance = Tied();
    g_notFoundReply = TRUE;
    // Starts at a value that is no result, so a 0 afterwards shows that the dialog's part really
    // ran.
    USHORT shown = 99;
    RunDialog([&](HWND dlg) {
        F1On(dlg, 5005);
        shown = Shown(instance);
    });
    EXPECT_EQ(shown, 0);
    // The dialog was asked once, so the help window stayed away because of its answer.
    EXPECT_EQ(g_dialogHelpMessages.size(), 1u);
}

TEST_F(HelpManagerTest, F1OnAHighlightedMenuItemShowsItsPanelAndClosesTheMenu) {
    const HWND instance = Tied();
    QMenuBar* bar = qobject_cast<QMainWindow*>(WidgetOf(frame_))->menuBar();
    QMenu* file = bar->actions().value(0)->menu();
    ASSERT_NE(file, nullptr);
    // popup returns at once, where exec would hold the test inside the menu.
    file->popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    // Highlights the item without choosing it, as the arrow keys would.
    file->setActiveAction(file->actions().value(0));  // "~Open...\tF2", item 1101
    F1(file);
    EXPECT_EQ(Shown(instance), 11);
    EXPECT_FALSE(file->isVisible());

    // An item without a row: the extended-help panel, after asking the client.
    file->popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    file->setActiveAction(file->actions().value(6));  // 6000, not in the subtable
    // Emptied right before the key, so that only what F1 causes is counted.
    RecordedMessages().clear();
    F1(file);
    EXPECT_EQ(Shown(instance), 10);
    const auto asked = RecordedOf(HM_HELPSUBITEM_NOT_FOUND);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].hwnd, client_);
    EXPECT_EQ(asked[0].mp1, MPFROMSHORT(HLPM_MENU));
    // The client gets the question, but the window named in it is the frame's row, 1, next to the
    // item 6000.
    EXPECT_EQ(asked[0].mp2, MPFROM2SHORT(1, 6000));
}

TEST_F(HelpManagerTest, F1OutsideATiedWindowDoesNothing) {
    // Made but tied to nothing, so F1 in the client has no instance to turn to.
    const HWND instance = Create(libraryPath_);
    ASSERT_NE(instance, NULLHANDLE);
    F1(WidgetOf(client_));
    EXPECT_EQ(HelpWindowOf(instance), nullptr);
    // Tied and untied again.
    WinAssociateHelpInstance(instance, client_);
    // A null instance undoes the tie.
    WinAssociateHelpInstance(NULLHANDLE, client_);
    F1(WidgetOf(client_));
    EXPECT_EQ(HelpWindowOf(instance), nullptr);
    EXPECT_EQ(WinQueryHelpInstance(client_), NULLHANDLE);
}

TEST_F(HelpManagerTest, ExtendedHelpIsTheActiveWindowsRowAndKeysHelpAsksTheWindow) {
    const HWND instance = Tied();
    EXPECT_EQ(WinQueryHelpInstance(client_), instance);
    EXPECT_EQ(WinQueryHelpInstance(frame_), instance) << "a frame counts by its client";
    EXPECT_EQ(WinSendMsg(instance, HM_EXT_HELP, 0, 0), 0u);
    // Panel 10 comes from the table's row for window 1, the main frame.
    EXPECT_EQ(Shown(instance), 10);
    // The Recorder client names no keys panel.
    EXPECT_EQ(WinSendMsg(instance, HM_KEYS_HELP, 0, 0), HMERR_NO_PANEL);

    ASSERT_TRUE(WinRegisterClass(hab_, "KeysWindow", KeysProc, 0, 0));
    const HWND keys = WinCreateWindow(HWND_DESKTOP, "KeysWindow", "keys", 0, 0, 0, 10, 10, NULLHANDLE,
                                      HWND_TOP, 7, nullptr, nullptr);
    // The client is untied first, which leaves the new window as the only one that the instance
    // can ask.
    WinAssociateHelpInstance(NULLHANDLE, client_);
    WinAssociateHelpInstance(instance, keys);
    RecordedMessages().clear();
    EXPECT_EQ(WinSendMsg(instance, HM_KEYS_HELP, 0, 0), 0u);
    EXPECT_EQ(Shown(instance), 13);
    const auto asked = RecordedOf(HM_QUERY_KEYS_HELP);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].mp1, 0u);
}

TEST_F(HelpManagerTest, DestroyingTheInstanceTakesItsWindowAndTies) {
    const HWND instance = Tied();
    WinSendMsg(instance, HM_DISPLAY_HELP, MPFROM2SHORT(10, 0), MPFROMSHORT(HM_RESOURCEID));
    // A QPointer turns null when its object is deleted, so it tells a destroyed window from a
    // hidden one. Nothing is pumped before the check, so the window has to be gone when the call
    // returns.
    QPointer<HelpWindow> window = HelpWindowOf(instance);
    ASSERT_TRUE(window);
    EXPECT_TRUE(WinDestroyHelpInstance(instance));
    EXPECT_FALSE(window);
    EXPECT_EQ(WinQueryHelpInstance(client_), NULLHANDLE);
    // The handle is no longer valid: it cannot be tied again, and a message sent to it is answered
    // with 0.
    EXPECT_FALSE(WinAssociateHelpInstance(instance, client_));
    EXPECT_EQ(WinSendMsg(instance, HM_DISPLAY_HELP, MPFROM2SHORT(10, 0), 0), 0u);
}

}  // namespace
