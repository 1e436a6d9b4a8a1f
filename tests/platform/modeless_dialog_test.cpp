// A modeless dialog: loaded with WinLoadDlg and left to the program's own
// message loop. It takes its keys (Tab, Enter, Esc) while the owner stays
// usable beside it, and the owner takes the keys again when it goes.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <vector>

#include "frame_fixture.h"

namespace {

constexpr USHORT kTimerId = 1;

// Records what reaches the dialog; Cancel (Esc) destroys it, as a
// modeless dialog ends; other commands leave it open.
std::vector<USHORT> g_commands;
int g_ticks = 0;

MRESULT ModelessProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_COMMAND:
            g_commands.push_back(SHORT1FROMMP(mp1));
            if (SHORT1FROMMP(mp1) == DID_CANCEL) WinDestroyWindow(hwnd);
            return 0;
        case WM_TIMER:
            ++g_ticks;
            return 0;
        default:
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

void ClickThroughTheWindowSystem(QWidget* widget, Qt::MouseButton button, QPoint pos) {
    QTest::mouseClick(widget->window()->windowHandle(), button, {}, widget->mapTo(widget->window(), pos));
}

class ModelessDialogTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        g_commands.clear();
        g_ticks = 0;
        ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(frame_)->window()));
    }

    // Loads the test's search dialog modeless and shows it.
    HWND Open() {
        const HWND dlg = WinLoadDlg(HWND_DESKTOP, client_, ModelessProc, NULLHANDLE, kSearchDialog, nullptr);
        EXPECT_NE(dlg, NULLHANDLE);
        WinShowWindow(dlg, TRUE);
        EXPECT_TRUE(QTest::qWaitForWindowActive(WidgetOf(dlg)));
        return dlg;
    }

    static USHORT FocusId() { return WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID); }
    static void Key(Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        Pump();
    }
};

TEST_F(ModelessDialogTest, ItsKeysWorkInTheProgramsOwnLoop) {
    const HWND dlg = Open();
    EXPECT_EQ(FocusId(), 5001) << "shown with the first tab stop focused";
    Key(Qt::Key_Tab);
    EXPECT_EQ(FocusId(), 5002);
    Key(Qt::Key_Backtab);
    EXPECT_EQ(FocusId(), 5001);
    Key(Qt::Key_Return);
    EXPECT_EQ(g_commands, std::vector<USHORT>{5004}) << "Enter presses the default button";
    EXPECT_TRUE(WinIsWindowVisible(dlg)) << "and the dialog stays";
    Key(Qt::Key_Escape);
    EXPECT_EQ(g_commands, (std::vector<USHORT>{5004, DID_CANCEL}));
    EXPECT_FALSE(WinIsWindow(hab_, dlg));
    EXPECT_TRUE(QTest::qWaitForWindowActive(WidgetOf(frame_)->window()))
        << "the owner takes the keys again";
}

TEST_F(ModelessDialogTest, TheOwnerTakesInputWhileItIsOpen) {
    const HWND dlg = Open();
    QWidget* client = WidgetOf(client_);
    RecordedMessages().clear();
    ClickThroughTheWindowSystem(client, Qt::RightButton, QPoint(client->width() - 20, client->height() - 10));
    EXPECT_TRUE(PumpUntilRecorded(WM_BUTTON2UP)) << "the owner is not blocked";
    // The owner's accelerators work once it is active again.
    WidgetOf(frame_)->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(frame_)->window()));
    QTest::keyClick(client, Qt::Key_F2);
    EXPECT_EQ(Commands(), std::vector<USHORT>{1101});
    EXPECT_TRUE(WinIsWindowVisible(dlg));
    WinDestroyWindow(dlg);
}

TEST_F(ModelessDialogTest, ShownAgainAfterWinShowWindowHidItTakesTheFocus) {
    const HWND dlg = Open();
    WinShowWindow(dlg, FALSE);
    WidgetOf(frame_)->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(frame_)->window()));
    WinShowWindow(dlg, TRUE);
    EXPECT_TRUE(QTest::qWaitForWindowActive(WidgetOf(dlg)));
    EXPECT_EQ(FocusId(), 5001);
    WinDestroyWindow(dlg);
}

// While a modal dialog runs, the modeless one takes no input, yet its
// timer keeps ticking: work it polls goes on under the modal dialog.
HWND g_modal = NULLHANDLE;

MRESULT ModalProc(HWND h, ULONG m, MPARAM a, MPARAM b) {
    if (m == WM_INITDLG) g_modal = h;
    return WinDefDlgProc(h, m, a, b);
}

TEST_F(ModelessDialogTest, AModalDialogBlocksItsInputButNotItsTimer) {
    const HWND modeless = Open();
    ASSERT_EQ(WinStartTimer(hab_, modeless, kTimerId, 5), kTimerId);
    g_modal = NULLHANDLE;
    int ticksBefore = 0;
    QTimer::singleShot(0, [&]() {
        EXPECT_TRUE(QTest::qWaitForWindowActive(WidgetOf(g_modal)));
        ticksBefore = g_ticks;
        QWidget* search = WidgetOf(WinWindowFromID(modeless, 5004));
        ClickThroughTheWindowSystem(search, Qt::LeftButton, search->rect().center());
        // The modal loop runs meanwhile, and dispatches what comes.
        QTimer::singleShot(100, [&]() { WinPostMsg(g_modal, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0); });
    });
    const ULONG result = WinDlgBox(HWND_DESKTOP, client_, ModalProc, NULLHANDLE, kSearchDialog, nullptr);
    const int ticksInside = g_ticks - ticksBefore;
    EXPECT_EQ(result, DID_CANCEL);
    Pump();
    EXPECT_TRUE(g_commands.empty()) << "the click on the modeless dialog did not reach it";
    EXPECT_GT(ticksInside, 2) << "its ticks were dispatched inside the modal loop";
    WinStopTimer(hab_, modeless, kTimerId);
    WinDestroyWindow(modeless);
}

}  // namespace
