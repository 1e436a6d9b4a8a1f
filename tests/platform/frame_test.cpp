// The frame window: client size, close button, mouse button 2, painting.
#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

#include "frame_fixture.h"

namespace {

// Drives a standard window from two sides, by Qt events and by PM calls, and checks what the
// client was told and how the widgets ended up. The FrameTest cases find frame, client and menu
// ready made; the client's messages collect in one shared list, which a test clears just before
// the step it wants to observe. The FrameSequenceTest cases build their own frame, because they
// look at the creation itself, and log through SequenceProc into two globals. PM counts y from the
// bottom and Qt from the top, so several checks convert between them.
TEST_F(FrameTest, TheClientHearsItsSizeAndFollowsTheFrame) {
    const auto sizes = RecordedOf(WM_SIZE);
    ASSERT_FALSE(sizes.empty()) << "the client learns its size once the shell has placed the frame";
    RECTL r{};
    ASSERT_TRUE(WinQueryWindowRect(client_, &r));
    EXPECT_EQ(SHORT1FROMMP(sizes.back().mp2), r.xRight);
    EXPECT_EQ(SHORT2FROMMP(sizes.back().mp2), r.yTop);
    EXPECT_GT(r.xRight, 500);
    EXPECT_GT(r.yTop, 300);

    RecordedMessages().clear();
    WidgetOf(frame_)->resize(700, 500);
    Pump();
    const auto after = RecordedOf(WM_SIZE);
    ASSERT_FALSE(after.empty());
    WinQueryWindowRect(client_, &r);
    EXPECT_EQ(r.xRight, 700);
    EXPECT_EQ(SHORT1FROMMP(after.back().mp2), 700);
    EXPECT_EQ(SHORT2FROMMP(after.back().mp2), r.yTop);
    EXPECT_EQ(r.yTop, WidgetOf(client_)->height());
}

TEST_F(FrameTest, TheProgramCanSizeTheFrame) {
    // SWP_SIZE alone makes the call ignore the position 0, 0 and HWND_TOP.
    ASSERT_TRUE(WinSetWindowPos(frame_, HWND_TOP, 0, 0, 640, 400, SWP_SIZE));
    Pump();
    // A QWidget's size leaves out the title bar and borders drawn by the window system, so the
    // client keeps all 640 across and loses height only to the menu bar.
    EXPECT_EQ(WidgetOf(frame_)->size(), QSize(640, 400));
    RECTL r{};
    WinQueryWindowRect(frame_, &r);
    EXPECT_EQ(r.xRight, 640);
    WinQueryWindowRect(client_, &r);
    EXPECT_EQ(r.xRight, 640);
    EXPECT_LT(r.yTop, 400) << "the action bar takes its share";
}

TEST_F(FrameTest, TitleIconAndParts) {
    QWidget* frame = WidgetOf(frame_);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Tomelens"));
    EXPECT_FALSE(frame->windowIcon().isNull());
    // Window text is in a PC code page, where byte 0x82 is an e with an acute accent; U+00E9 in
    // the Qt title shows that the layer converts it.
    ASSERT_TRUE(WinSetWindowText(frame_, "A guide \x82"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("A guide \u00E9"));
    EXPECT_EQ(WinQueryWindow(client_, QW_PARENT), frame_);
    EXPECT_EQ(WinWindowFromID(frame_, FID_CLIENT), client_);
    auto* main = qobject_cast<QMainWindow*>(frame);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->menuBar(), nullptr);
    EXPECT_EQ(main->menuBar()->actions().size(), 4);
}

TEST_F(FrameTest, TheCloseButtonSendsCloseToTheClient) {
    RecordedMessages().clear();
    // A QCloseEvent starts out accepted, so finding it not accepted means that the frame turned it
    // down.
    QCloseEvent close;
    QApplication::sendEvent(WidgetOf(frame_), &close);
    EXPECT_FALSE(close.isAccepted()) << "the program decides whether the window closes";
    ASSERT_TRUE(PumpUntilRecorded(WM_CLOSE));
    EXPECT_EQ(RecordedOf(WM_CLOSE).front().hwnd, client_);
    EXPECT_TRUE(WinIsWindow(hab_, frame_));
}

TEST_F(FrameTest, MouseButtonTwoOverTheClientsOwnAreaOnly) {
    // The button covers x 61 to 120 and y 0 to 30 from the bottom. Its owner is the client, so a
    // press would show up there as WM_COMMAND.
    const HWND button = WinCreateWindow(client_, WC_BUTTON, "Back", WS_VISIBLE | BS_PUSHBUTTON, 61, 0, 60, 31,
                                        client_, HWND_TOP, 8002, nullptr, nullptr);
    QWidget* client = WidgetOf(client_);
    RecordedMessages().clear();
    // Over the bottom strip, right of the buttons.
    const QPoint strip(client->width() - 20, client->height() - 10);
    QTest::mouseClick(client, Qt::RightButton, {}, strip);
    ASSERT_TRUE(PumpUntilRecorded(WM_BUTTON2UP));
    const auto up = RecordedOf(WM_BUTTON2UP);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].hwnd, client_);
    EXPECT_EQ(SHORT1FROMMP(up[0].mp1), client->width() - 20);
    // The click is at Qt row height - 10, and PM row 0 is Qt row height - 1, so y is (height - 1)
    // - (height - 10) = 9.
    EXPECT_EQ(SHORT2FROMMP(up[0].mp1), 9) << "y counts upwards from the bottom";

    // Over a child it is the child's, not the client's.
    RecordedMessages().clear();
    QTest::mouseClick(WidgetOf(button), Qt::RightButton, {}, QPoint(5, 5));
    // There is no message to wait for, so a plain Pump gives a stray one its chance to arrive.
    Pump();
    EXPECT_TRUE(RecordedOf(WM_BUTTON2UP).empty());
    EXPECT_TRUE(RecordedOf(WM_COMMAND).empty()) << "button 2 does not press a push button";
}

// The pointer's side buttons are the frame's wherever they are pressed:
// one message to the client on the release, and nothing to the control.
TEST_F(FrameTest, SideButtonsAnywhereOverTheFrameTellTheClient) {
    const HWND button = WinCreateWindow(client_, WC_BUTTON, "Back", WS_VISIBLE | BS_PUSHBUTTON, 61, 0, 60, 31,
                                        client_, HWND_TOP, 8002, nullptr, nullptr);
    const struct {
        const char* where;
        QWidget* widget;
        Qt::MouseButton button;
        USHORT which;
    } cases[] = {
        {"the client", WidgetOf(client_), Qt::BackButton, SIDEBUTTON_BACK},
        {"a push button", WidgetOf(button), Qt::ForwardButton, SIDEBUTTON_FORWARD},
        {"a push button", WidgetOf(button), Qt::BackButton, SIDEBUTTON_BACK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        RecordedMessages().clear();
        // mouseClick sends a press and a release, so exactly one message shows that the press went
        // unreported. Shift is held so that mp2 has a key flag to carry.
        QTest::mouseClick(c.widget, c.button, Qt::ShiftModifier, QPoint(5, 5));
        ASSERT_TRUE(PumpUntilRecorded(WM_SIDEBUTTONUP));
        const auto up = RecordedOf(WM_SIDEBUTTONUP);
        ASSERT_EQ(up.size(), 1u) << "the release only";
        EXPECT_EQ(up[0].hwnd, client_);
        EXPECT_EQ(SHORT1FROMMP(up[0].mp1), c.which);
        EXPECT_EQ(SHORT2FROMMP(up[0].mp2), KC_SHIFT);
        EXPECT_TRUE(RecordedOf(WM_COMMAND).empty()) << "no control acts on it";
        EXPECT_TRUE(RecordedOf(WM_BUTTON1UP).empty());
    }
}

TEST_F(FrameTest, TheBackgroundIsErasedByTheWindowOrTheLayer) {
    QWidget* client = WidgetOf(client_);
    RecordedMessages().clear();
    // grab paints the widget within the call, so the messages are recorded without pumping.
    const QImage picture = client->grab().toImage();
    EXPECT_FALSE(RecordedOf(WM_ERASEBACKGROUND).empty());
    EXPECT_FALSE(RecordedOf(WM_PAINT).empty());
    // The recorder leaves erasing to the layer: the window background colour.
    EXPECT_EQ(picture.pixelColor(5, 5), QColor(255, 255, 255));

    // What is drawn outside WM_PAINT has to last until the next grab.
    const HPS hps = WinGetPS(client_);
    // The strip is the 66 rows at the bottom. Qt row height - 5 is PM row 4, inside it; there x 5
    // is gray, while x 150 lies beyond the right edge at 100 and stays white.
    const RECTL strip{0, 0, 100, 66};
    ASSERT_TRUE(WinFillRect(hps, &strip, CLR_PALEGRAY));
    WinReleasePS(hps);
    const QImage after = client->grab().toImage();
    EXPECT_EQ(after.pixelColor(5, client->height() - 5), QColor(204, 204, 204)) << "bottom-left is pale gray";
    EXPECT_EQ(after.pixelColor(150, client->height() - 5), QColor(255, 255, 255));
}

TEST_F(FrameTest, DestroyingTheFrameTakesItsPartsAlong) {
    // A control inside the client, so that the check reaches two levels below the frame.
    const HWND mle = WinCreateWindow(client_, WC_MLE, nullptr, WS_VISIBLE, 0, 0, 10, 10, client_, HWND_TOP,
                                     4001, nullptr, nullptr);
    ASSERT_TRUE(WinDestroyWindow(frame_));
    for (HWND gone : {frame_, client_, menu_, mle}) EXPECT_FALSE(WinIsWindow(hab_, gone));
    EXPECT_FALSE(RecordedOf(WM_DESTROY).empty());
}

}  // namespace

namespace {

RECTL g_rectAtCreate{};
std::vector<ULONG> g_clientMessages;

// Notes only the three messages whose order is checked; any other in the list would fail the
// test's loop over its middle. The rectangle is taken during WM_CREATE, since a later query would
// give the size of that later moment.
MRESULT SequenceProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE) WinQueryWindowRect(hwnd, &g_rectAtCreate);
    if (msg == WM_CREATE || msg == WM_SIZE || msg == WM_DESTROY) g_clientMessages.push_back(msg);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

using FrameSequenceTest = LayerTest;

// What the client hears over its life, in order; and WM_CREATE already sees
// the size that the first WM_SIZE reports.
TEST_F(FrameSequenceTest, CreateSizeAndDestroyInThisOrder) {
    RegisterTestResources();
    ASSERT_TRUE(WinRegisterClass(hab_, "Sequence", SequenceProc, CS_SIZEREDRAW, 0));
    g_clientMessages.clear();
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_SHELLPOSITION;
    HWND client = NULLHANDLE;
    const HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Sequence", "Sequence", WS_VISIBLE,
                                          NULLHANDLE, kMainResources, &client);
    ASSERT_NE(frame, NULLHANDLE);
    Pump();
    RECTL now{};
    WinQueryWindowRect(client, &now);
    EXPECT_EQ(g_rectAtCreate.xRight, now.xRight);
    EXPECT_EQ(g_rectAtCreate.yTop, now.yTop);
    // Nothing is pumped after this, so WM_DESTROY has to reach the client within the call.
    WinDestroyWindow(frame);
    ASSERT_GE(g_clientMessages.size(), 3u);
    EXPECT_EQ(g_clientMessages.front(), WM_CREATE);
    EXPECT_EQ(g_clientMessages[1], WM_SIZE);
    EXPECT_EQ(g_clientMessages.back(), WM_DESTROY);
    // Any number of WM_SIZE may lie between the first message and the last; with three messages
    // only i = 1 is checked.
    for (std::size_t i = 1; i + 1 < g_clientMessages.size(); ++i) EXPECT_EQ(g_clientMessages[i], WM_SIZE);
}

TEST_F(FrameSequenceTest, AMissingResourceFailsTheFrame) {
    ASSERT_TRUE(WinRegisterClass(hab_, "Sequence", SequenceProc, 0, 0));
    ULONG flags = FCF_TITLEBAR | FCF_MENU;
    // Starts as something other than NULLHANDLE, so that the last check proves the failing call
    // wrote to it.
    HWND client = 77;
    EXPECT_EQ(WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Sequence", "x", 0, NULLHANDLE, 9, &client),
              NULLHANDLE);
    EXPECT_EQ(client, NULLHANDLE);
}

}  // namespace
