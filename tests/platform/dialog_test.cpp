// Dialogs from templates: controls in dialog units, the first tab stop
// focused, Enter, Esc and Tab, the nested loop and its result.
#include <QApplication>
#include <QFontMetrics>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "frame_fixture.h"
#include "platform/core/layer.h"

namespace {

struct DialogRun {
    HWND dlg = NULLHANDLE;
    std::vector<ULONG> messages;
    BOOL initReply = FALSE;
    std::function<void(HWND)> onInit;
};

DialogRun* g_run = nullptr;

MRESULT TestDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (g_run) {
        g_run->messages.push_back(msg);
        if (msg == WM_INITDLG) {
            g_run->dlg = hwnd;
            if (g_run->onInit) g_run->onInit(hwnd);
            return g_run->initReply;
        }
        if (msg == WM_COMMAND) RecordedMessages().push_back(Recorded{hwnd, msg, mp1, mp2});
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

class DialogTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        g_run = &run_;
    }
    void TearDown() override {
        g_run = nullptr;
        FrameTest::TearDown();
    }

    // Runs the search dialog; `act` runs inside its nested loop.
    ULONG Run(std::function<void(HWND)> act) {
        QTimer::singleShot(0, [this, act]() {
            if (!run_.dlg) return;
            // As a user would: act once the dialog is on the screen and active.
            EXPECT_TRUE(QTest::qWaitForWindowActive(WidgetOf(run_.dlg)));
            act(run_.dlg);
        });
        return WinDlgBox(HWND_DESKTOP, client_, TestDlgProc, NULLHANDLE, kSearchDialog, nullptr);
    }

    static QWidget* Item(HWND dlg, USHORT id) { return WidgetOf(WinWindowFromID(dlg, id)); }
    static QWidget* Focus() { return QApplication::focusWidget(); }

    DialogRun run_;
};

TEST_F(DialogTest, ControlsArePlacedInDialogUnitsFromTheBottomLeft) {
    const HWND dlg = WinLoadDlg(HWND_DESKTOP, client_, TestDlgProc, NULLHANDLE, kSearchDialog, nullptr);
    ASSERT_NE(dlg, NULLHANDLE);
    const QFontMetrics fm(QApplication::font());
    const double ux = fm.averageCharWidth() / 4.0, uy = fm.height() / 8.0;
    QWidget* d = WidgetOf(dlg);
    EXPECT_NEAR(d->width(), 200 * ux, 1);
    EXPECT_NEAR(d->height(), 86 * uy, 1);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Search"));
    QWidget* search = Item(dlg, 5004);  // at (152, 68), 41 x 13
    ASSERT_NE(search, nullptr);
    EXPECT_NEAR(search->x(), 152 * ux, 1);
    EXPECT_NEAR(search->width(), 41 * ux, 1);
    EXPECT_NEAR(search->height(), 13 * uy, 1);
    EXPECT_NEAR(d->height() - (search->y() + search->height()), 68 * uy, 1) << "y counts from the bottom";
    EXPECT_NE(std::find(run_.messages.begin(), run_.messages.end(), WM_INITDLG), run_.messages.end());
    EXPECT_EQ(WinSendDlgItemMsg(dlg, 5002, BM_QUERYCHECK, 0, 0), 0u);
    WinDestroyWindow(dlg);
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonAndTheLoopReturnsItsResult) {
    run_.onInit = [](HWND dlg) { WinSetDlgItemText(dlg, 5001, "alpha"); };
    const ULONG result = Run([](HWND dlg) {
        QTest::keyClick(Item(dlg, 5001), Qt::Key_Return);
    });
    EXPECT_EQ(result, 5004u) << "WinDefDlgProc dismisses with the command value";
    EXPECT_FALSE(WinIsWindow(hab_, run_.dlg)) << "WinDlgBox destroys the dialog";
}

// A click as the window system delivers a user's click: a window that a
// modal dialog blocks does not get it.
void ClickThroughTheWindowSystem(QWidget* widget, Qt::MouseButton button, QPoint pos) {
    QTest::mouseClick(widget->window()->windowHandle(), button, {}, widget->mapTo(widget->window(), pos));
}

// Input queued for the owner before the dialog came up (a key pressed
// twice in quick succession) is dropped while the dialog runs, as the
// system gives a window disabled under a modal dialog no input. What the
// program posts to the owner itself, before the dialog or while it runs, is
// dispatched by the dialog's loop as the system's queue dispatches it, and
// so is everything for the dialog.
TEST_F(DialogTest, InputQueuedForTheOwnerIsDroppedWhileTheDialogRuns) {
    constexpr ULONG kNoInput = WM_USER + 7;
    QWidget* client = WidgetOf(client_);
    // A key and a click on the main window, not dispatched yet.
    QTest::keyClick(client, Qt::Key_X);
    ClickThroughTheWindowSystem(client, Qt::RightButton, QPoint(client->width() - 20, client->height() - 10));
    // A command that a key of the accelerator table made.
    pmlayer::PostInputMessage(client_, WM_COMMAND, MPFROMSHORT(1101), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
    // The program's own.
    WinPostMsg(client_, kNoInput, 0, 0);
    WinPostMsg(client_, WM_COMMAND, MPFROMSHORT(1102), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    RecordedMessages().clear();
    const ULONG result = Run([this](HWND dlg) {
        WinPostMsg(client_, WM_COMMAND, MPFROMSHORT(1103), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        WinPostMsg(client_, WM_HELP, MPFROMSHORT(1104), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0);
    });
    EXPECT_EQ(result, DID_CANCEL);
    std::vector<std::pair<ULONG, USHORT>> toOwner;
    for (const Recorded& r : RecordedMessages())
        if (r.hwnd == client_ && r.msg != WM_CONTROL && r.msg != WM_PAINT && r.msg != WM_ERASEBACKGROUND)
            toOwner.emplace_back(r.msg, SHORT1FROMMP(r.mp1));
    const std::vector<std::pair<ULONG, USHORT>> expected{
        {kNoInput, 0}, {WM_COMMAND, 1102}, {WM_COMMAND, 1103}, {WM_HELP, 1104}};
    EXPECT_EQ(toOwner, expected);
    // Once the dialog has ended the owner takes input again.
    RecordedMessages().clear();
    pmlayer::PostInputMessage(client_, WM_COMMAND, MPFROMSHORT(1101), 0);
    EXPECT_EQ(Commands(), std::vector<USHORT>{1101});
}

// A window under the dialog that the program gives the focus (an entry
// shown by a command the loop dispatched) takes it when the dialog ends: the
// dialog stays the active window, and keeps its keys, meanwhile.
TEST_F(DialogTest, FocusGivenToTheOwnerWhileTheDialogRunsWaitsForItsEnd) {
    QWidget* client = WidgetOf(client_);
    client->setFocusPolicy(Qt::StrongFocus);
    bool dialogActive = false, fieldFocused = false;
    const ULONG result = Run([&](HWND dlg) {
        EXPECT_TRUE(WinSetFocus(HWND_DESKTOP, client_));
        Pump();
        dialogActive = QApplication::activeWindow() == WidgetOf(dlg);
        fieldFocused = WinQueryFocus(HWND_DESKTOP) == WinWindowFromID(dlg, 5001);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        Pump();
        // Where the key went elsewhere, the dialog still ends.
        if (WinIsWindowVisible(dlg)) WinDismissDlg(dlg, 99);
    });
    EXPECT_EQ(result, DID_CANCEL) << "Esc went to the dialog";
    EXPECT_TRUE(dialogActive);
    EXPECT_TRUE(fieldFocused);
    EXPECT_TRUE(QTest::qWaitForWindowActive(client->window()));
    EXPECT_EQ(QApplication::focusWidget(), client);
}

TEST_F(DialogTest, EscSendsCancel) {
    const ULONG result = Run([](HWND dlg) { QTest::keyClick(Item(dlg, 5001), Qt::Key_Escape); });
    EXPECT_EQ(result, DID_CANCEL);
}

TEST_F(DialogTest, TheFirstTabStopHasTheFocusAndTabFollowsTheTemplate) {
    std::vector<USHORT> visited;
    ULONG result = Run([&visited](HWND dlg) {
        for (int i = 0; i < 4; ++i) {
            visited.push_back(WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID));
            QTest::keyClick(Focus(), Qt::Key_Tab);
        }
        visited.push_back(WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID));
        QTest::keyClick(Focus(), Qt::Key_Backtab);
        visited.push_back(WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID));
        // Down moves within the group of check boxes.
        QTest::keyClick(Focus(), Qt::Key_Tab);
        QTest::keyClick(Focus(), Qt::Key_Down);
        visited.push_back(WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID));
        WinDismissDlg(dlg, 42);
    });
    EXPECT_EQ(result, 42u);
    // Entry field, "Search from top", "Search" and round again; the boxes without
    // WS_TABSTOP and the buttons after "Search" are not tab stops.
    EXPECT_EQ(visited, (std::vector<USHORT>{5001, 5002, 5004, 5001, 5002, 5001, 5007}));
}

TEST_F(DialogTest, EnterOnAFocusedPushButtonPressesThatButton) {
    const ULONG result = Run([](HWND dlg) {
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, 5005));
        QTest::keyClick(Item(dlg, 5005), Qt::Key_Return);
    });
    EXPECT_EQ(result, 5005u);
}

// Who takes Enter in a text pane follows whether the pane is read-only now,
// not how it was made.
TEST_F(DialogTest, EnterInATextPaneFollowsItsReadOnlyStateAsSetLater) {
    const auto makePane = [](HWND dlg, ULONG style) {
        return WinCreateWindow(dlg, WC_MLE, "", style | WS_TABSTOP | WS_VISIBLE, 4, 4, 60, 30, dlg,
                               HWND_TOP, 77, nullptr, nullptr);
    };
    HWND pane = NULLHANDLE;
    run_.onInit = [&](HWND dlg) {
        pane = makePane(dlg, 0);
        WinSendMsg(pane, MLM_SETREADONLY, MPFROMSHORT(TRUE), 0);
    };
    ULONG result = Run([&pane](HWND) {
        WinSetFocus(HWND_DESKTOP, pane);
        QTest::keyClick(WidgetOf(pane), Qt::Key_Return);
    });
    EXPECT_EQ(result, 5004u) << "a pane made read-only leaves Enter to the default button";

    run_ = DialogRun{};
    LONG length = -1;
    run_.onInit = [&](HWND dlg) {
        pane = makePane(dlg, MLS_READONLY);
        WinSendMsg(pane, MLM_SETREADONLY, MPFROMSHORT(FALSE), 0);
    };
    result = Run([&](HWND dlg) {
        WinSetFocus(HWND_DESKTOP, pane);
        QTest::keyClick(WidgetOf(pane), Qt::Key_Return);
        length = LONGFROMMR(WinSendMsg(pane, MLM_QUERYTEXTLENGTH, 0, 0));
        WinDismissDlg(dlg, 42);
    });
    EXPECT_EQ(length, 1) << "a pane made editable takes Enter as a line end";
    EXPECT_EQ(result, 42u);
}

TEST_F(DialogTest, ClicksOnButtonsAndCheckBoxesInsideTheLoop) {
    bool fromTop = false;
    const ULONG result = Run([&fromTop](HWND dlg) {
        QWidget* box = Item(dlg, 5002);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        fromTop = WinSendDlgItemMsg(dlg, 5002, BM_QUERYCHECK, 0, 0) == 1;
        QWidget* cancel = Item(dlg, 5005);
        QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
    });
    EXPECT_TRUE(fromTop);
    EXPECT_EQ(result, 5005u);
}

TEST_F(DialogTest, InitDlgReplyingTrueKeepsItsOwnFocus) {
    run_.initReply = TRUE;
    run_.onInit = [](HWND dlg) { WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, 5004)); };
    USHORT focused = 0;
    Run([&focused](HWND dlg) {
        focused = WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID);
        WinDismissDlg(dlg, 1);
    });
    EXPECT_EQ(focused, 5004);
}

TEST_F(DialogTest, EntryFieldTextReadBackIsCutToTheBuffer) {
    std::string got;
    Run([&got](HWND dlg) {
        QTest::keyClicks(Item(dlg, 5001), "  a search text  ");
        char buffer[8];
        WinQueryDlgItemText(dlg, 5001, sizeof buffer, buffer);
        got = buffer;
        char none[4] = "xyz";
        EXPECT_EQ(WinQueryDlgItemText(dlg, 9999, sizeof none, none), 0u);
        EXPECT_STREQ(none, "");
        WinDismissDlg(dlg, 0);
    });
    EXPECT_EQ(got, "  a sea");
}

TEST_F(DialogTest, AMissingTemplateFails) {
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, client_, TestDlgProc, NULLHANDLE, 77, nullptr), DID_ERROR);
}

// A dialog whose template frame is visible, as the program's own are: it
// is on the screen as soon as it is loaded, before the loop runs it.
constexpr ULONG kVisibleDialog = 9;
constexpr DlgItemTemplate kVisibleDialogItems[] = {
    {DID_OK, WC_BUTTON, "OK", BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE, 10, 4, 40, 14},
};
constexpr DlgTemplate kVisibleDialogTemplate =
    MakeDlgTemplate("Visible", FCF_TITLEBAR, WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER | WS_VISIBLE, 2, 2,
                    120, 40, kVisibleDialogItems);

// The owner is out of reach while the loop runs, or its menus and buttons
// would run commands (another dialog among them) under the dialog; so for a
// dialog that was loaded modeless and shown before WinProcessDlg runs it.
TEST_F(DialogTest, TheOwnerTakesNoInputWhileTheLoopRuns) {
    WinRegisterDlgTemplate(NULLHANDLE, kVisibleDialog, &kVisibleDialogTemplate);
    QWidget* client = WidgetOf(client_);
    const QPoint strip(client->width() - 20, client->height() - 10);
    ClickThroughTheWindowSystem(client, Qt::RightButton, strip);
    ASSERT_TRUE(PumpUntilRecorded(WM_BUTTON2UP)) << "the click reaches the main window";

    const std::function<ULONG()> runs[] = {
        [this]() { return WinDlgBox(HWND_DESKTOP, client_, TestDlgProc, NULLHANDLE, kVisibleDialog, nullptr); },
        [this]() {
            const HWND dlg = WinLoadDlg(HWND_DESKTOP, client_, TestDlgProc, NULLHANDLE, kVisibleDialog, nullptr);
            EXPECT_TRUE(WidgetOf(dlg)->isVisible());
            const ULONG result = WinProcessDlg(dlg);
            WinDestroyWindow(dlg);
            return result;
        },
    };
    for (int way = 0; way < 2; ++way) {
        RecordedMessages().clear();
        run_.dlg = NULLHANDLE;
        bool reached = true;
        QTimer::singleShot(0, [&]() {
            if (!run_.dlg) return;
            EXPECT_TRUE(QTest::qWaitForWindowActive(WidgetOf(run_.dlg)));
            ClickThroughTheWindowSystem(client, Qt::RightButton, strip);
            reached = PumpUntilRecorded(WM_BUTTON2UP, 5);
            WinDismissDlg(run_.dlg, 7);
        });
        EXPECT_EQ(runs[way](), 7u) << way;
        EXPECT_FALSE(reached) << way;

        ClickThroughTheWindowSystem(client, Qt::RightButton, strip);
        EXPECT_TRUE(PumpUntilRecorded(WM_BUTTON2UP)) << way << ": the main window takes input again";
    }
}

// Keys go to the owner again once the dialog is gone, also where no window
// manager hands the focus back.
TEST_F(DialogTest, TheOwnerIsActiveAgainAfterTheDialog) {
    QWidget* frame = WidgetOf(frame_)->window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    const ULONG result = Run([](HWND dlg) { WinDismissDlg(dlg, 3); });
    EXPECT_EQ(result, 3u);
    EXPECT_TRUE(QTest::qWaitForWindowActive(frame));
}

TEST_F(DialogTest, MessagesForTheMainWindowAreDispatchedInsideTheLoop) {
    const ULONG result = Run([this](HWND dlg) {
        WinPostMsg(client_, WM_USER + 5, 0, 0);
        WinPostMsg(dlg, WM_COMMAND, MPFROM2SHORT(DID_CANCEL, 0), 0);
    });
    EXPECT_EQ(result, DID_CANCEL);
    EXPECT_EQ(RecordedOf(WM_USER + 5).size(), 1u);
}

}  // namespace

// What a screen reader calls a dialog's controls that have no text of their
// own: the caption of the smallest group box around each ("~" gone), else
// the dialog's title; a control with a text keeps to it.
const DlgItemTemplate kNamingItems[] = {
    {10, WC_ENTRYFIELD, "", ES_MARGIN | WS_TABSTOP | WS_VISIBLE, 18, 64, 100, 8},
    {11, WC_STATIC, "~Pattern", SS_GROUPBOX | WS_GROUP | WS_VISIBLE, 10, 56, 132, 28},
    {12, WC_STATIC, "Outer", SS_GROUPBOX | WS_GROUP | WS_VISIBLE, 150, 4, 100, 90},
    {13, WC_STATIC, "Inner", SS_GROUPBOX | WS_GROUP | WS_VISIBLE, 155, 10, 90, 60},
    {14, WC_LISTBOX, nullptr, WS_TABSTOP | WS_VISIBLE, 160, 16, 80, 40},
    {15, WC_LISTBOX, nullptr, WS_TABSTOP | WS_VISIBLE, 10, 4, 60, 40},
    {16, WC_BUTTON, "Whole words", BS_AUTOCHECKBOX | WS_VISIBLE, 80, 20, 60, 10},
    // Text, but no group box: a label beside a control names nothing.
    {17, WC_STATIC, "Beside", SS_TEXT | WS_VISIBLE, 80, 40, 40, 8},
};
const DlgTemplate kNaming = MakeDlgTemplate("Naming test", FCF_TITLEBAR, WS_CLIPSIBLINGS | FS_DLGBORDER, 2, 2,
                                            260, 100, kNamingItems);

TEST_F(DialogTest, ControlsWithoutATextAreNamedByTheirGroupBoxOrTheDialog) {
    WinRegisterDlgTemplate(NULLHANDLE, 9901, &kNaming);
    const HWND dlg = WinLoadDlg(HWND_DESKTOP, client_, WinDefDlgProc, NULLHANDLE, 9901, nullptr);
    ASSERT_NE(dlg, NULLHANDLE);
    const struct {
        USHORT id;
        const char* name;
    } cases[] = {{10, "Pattern"}, {14, "Inner"}, {15, "Naming test"}, {16, ""}};
    for (const auto& c : cases) EXPECT_EQ(Item(dlg, c.id)->accessibleName(), QString::fromUtf8(c.name)) << c.id;
    WinDestroyWindow(dlg);
}

TEST_F(DialogTest, AWindowTheProgramNamesKeepsThatName) {
    const HWND list = WinCreateWindow(client_, WC_LISTBOX, nullptr, WS_VISIBLE, 0, 0, 100, 50, client_, HWND_TOP,
                                      77, nullptr, nullptr);
    ASSERT_TRUE(WinSetAccessibleName(list, "See also"));
    EXPECT_EQ(WidgetOf(list)->accessibleName(), QStringLiteral("See also"));
    EXPECT_FALSE(WinSetAccessibleName(NULLHANDLE, "nothing"));
}
