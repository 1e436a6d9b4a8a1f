// Windows, classes and the message queue.
#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "layer_fixture.h"

namespace {

using QueueTest = LayerTest;

// Answers WM_USER with the sum of both parameters, so the reply itself shows that this procedure
// ran. WM_CREATE is recorded and then still handed to WinDefWindowProc, whose reply lets the
// creation go on.
MRESULT EchoProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_USER) return mp1 + mp2;
    if (msg == WM_CREATE) {
        RECTL r{};
        WinQueryWindowRect(hwnd, &r);
        // Width and height travel as the two halves of mp1, so a window of 123 by 45 is recorded
        // with 123 in the low short and 45 in the high one. A window's own rectangle starts at 0,
        // 0, which makes xRight and yTop its size.
        RecordedMessages().push_back(Recorded{hwnd, WM_CREATE, MPFROM2SHORT(r.xRight, r.yTop), 0});
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// A TRUE reply to WM_CREATE means "do not create", and WinCreateWindow then returns NULLHANDLE.
MRESULT RefuseProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE) return TRUE;
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(QueueTest, SendCallsTheProcedureDirectlyAndPostGoesThroughTheQueue) {
    ASSERT_TRUE(WinRegisterClass(hab_, "Echo", EchoProc, 0, 0));
    const HWND w = WinCreateWindow(HWND_DESKTOP, "Echo", "", 0, 0, 0, 10, 10, NULLHANDLE, HWND_TOP, 1,
                                   nullptr, nullptr);
    ASSERT_NE(w, NULLHANDLE);
    // The reply of EchoProc comes straight back to the sender: 2 + 3 = 5, with no message loop
    // running.
    EXPECT_EQ(WinSendMsg(w, WM_USER, 2, 3), 5u);

    const HWND r = MakeTopWindow(50, 40);
    // Creating the Echo window has already recorded its WM_CREATE. That has to go, because the
    // test ends by counting exactly two records.
    RecordedMessages().clear();
    EXPECT_TRUE(WinPostMsg(r, WM_USER + 1, 7, 8));
    // A negative value checks that the sign survives the way through the unsigned message
    // parameter.
    EXPECT_TRUE(WinPostMsg(r, WM_USER + 2, MPFROMLONG(-1), 0));
    EXPECT_TRUE(RecordedOf(WM_USER + 1).empty()) << "posting does not call the procedure";
    QMSG m{};
    // A null window and the range 0 to 0 mean no filter, so messages come in the order they were
    // posted.
    ASSERT_TRUE(WinGetMsg(hab_, &m, NULLHANDLE, 0, 0));
    EXPECT_EQ(m.hwnd, r);
    EXPECT_EQ(m.msg, WM_USER + 1);
    EXPECT_EQ(m.mp1, 7u);
    // WinGetMsg only takes the message off the queue. The window procedure runs, and records it,
    // in WinDispatchMsg.
    WinDispatchMsg(hab_, &m);
    ASSERT_TRUE(WinGetMsg(hab_, &m, NULLHANDLE, 0, 0));
    EXPECT_EQ(LONGFROMMP(m.mp1), -1);
    WinDispatchMsg(hab_, &m);
    const auto got = RecordedMessages();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].msg, WM_USER + 1);
    EXPECT_EQ(got[1].msg, WM_USER + 2);
}

TEST_F(QueueTest, GetMsgWaitsInQtsLoopAndEndsOnQuit) {
    const HWND w = MakeTopWindow(20, 20);
    // Posted from a Qt timer while WinGetMsg waits for the queue.
    QTimer::singleShot(20, [w]() { WinPostMsg(w, WM_USER, 1, 0); });
    // The longer delay puts WM_QUIT behind WM_USER, so the first WinGetMsg has a normal message to
    // return.
    QTimer::singleShot(40, [w]() { WinPostMsg(w, WM_QUIT, 0, 0); });
    QMSG m{};
    ASSERT_TRUE(WinGetMsg(hab_, &m, NULLHANDLE, 0, 0));
    EXPECT_EQ(m.msg, WM_USER);
    // FALSE is the reply for WM_QUIT and is what ends a get and dispatch loop. The message is
    // filled in all the same.
    EXPECT_FALSE(WinGetMsg(hab_, &m, NULLHANDLE, 0, 0));
    EXPECT_EQ(m.msg, WM_QUIT);
}

TEST_F(QueueTest, DefaultCloseProcessingPostsQuit) {
    const HWND w = MakeTopWindow(20, 20);
    // Nothing is dispatched after this send, so handling WM_CLOSE must itself leave WM_QUIT in the
    // queue for the WinGetMsg below.
    WinSendMsg(w, WM_CLOSE, 0, 0);
    QMSG m{};
    EXPECT_FALSE(WinGetMsg(hab_, &m, NULLHANDLE, 0, 0));
}

TEST_F(QueueTest, CreateSeesItsOwnSizeAndARefusalDestroysTheWindow) {
    ASSERT_TRUE(WinRegisterClass(hab_, "Echo", EchoProc, 0, 0));
    ASSERT_TRUE(WinRegisterClass(hab_, "Refuse", RefuseProc, 0, 0));
    // Width and height differ, so a record with the two swapped would be noticed.
    const HWND w = WinCreateWindow(HWND_DESKTOP, "Echo", "", 0, 0, 0, 123, 45, NULLHANDLE, HWND_TOP, 1,
                                   nullptr, nullptr);
    ASSERT_NE(w, NULLHANDLE);
    const auto created = RecordedOf(WM_CREATE);
    // One record also means that WM_CREATE reached the procedure once. The size must be set before
    // that message is sent, or EchoProc would have read another rectangle.
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(created[0].mp1), 123);
    EXPECT_EQ(SHORT2FROMMP(created[0].mp1), 45);
    EXPECT_EQ(WinCreateWindow(HWND_DESKTOP, "Refuse", "", 0, 0, 0, 1, 1, NULLHANDLE, HWND_TOP, 1, nullptr,
                              nullptr),
              NULLHANDLE);
    // A class that was never registered gives the same NULLHANDLE as a refused creation, so a
    // caller has one failure value to test.
    EXPECT_EQ(WinCreateWindow(HWND_DESKTOP, "NoSuchClass", "", 0, 0, 0, 1, 1, NULLHANDLE, HWND_TOP, 1,
                              nullptr, nullptr),
              NULLHANDLE);
}

TEST_F(QueueTest, NullAndDestroyedWindowsDoNothingAndReplyZero) {
    const HWND top = MakeTopWindow(100, 100);
    const HWND child = WinCreateWindow(top, WC_LISTBOX, "", WS_VISIBLE, 0, 0, 50, 50, top, HWND_TOP, 7,
                                       nullptr, nullptr);
    ASSERT_NE(child, NULLHANDLE);
    EXPECT_EQ(WinWindowFromID(top, 7), child);
    EXPECT_EQ(WinQueryWindow(child, QW_PARENT), top);
    // Left in the queue on purpose: its target is destroyed by the next line, before anything has
    // dispatched it.
    ASSERT_TRUE(WinPostMsg(child, LM_DELETEALL, 0, 0));
    ASSERT_TRUE(WinDestroyWindow(top));
    EXPECT_FALSE(WinIsWindow(hab_, top));
    EXPECT_FALSE(WinIsWindow(hab_, child)) << "children go with their parent";

    // The message posted before the window went is dispatched harmlessly.
    Pump();
    // Filled with x so that the zero found in buffer[0] has to come from WinQueryWindowText, which
    // leaves an empty string even when the window is gone.
    char buffer[8] = "xxxxxxx";
    // Four kinds of dead handle: null, a destroyed window, a child destroyed along with its
    // parent, and a number that no window was given.
    for (HWND gone : {NULLHANDLE, top, child, static_cast<HWND>(0xDEADBEEF)}) {
        EXPECT_EQ(WinSendMsg(gone, LM_QUERYITEMCOUNT, 0, 0), 0u);
        EXPECT_EQ(WinSendMsg(gone, MLM_QUERYTEXTLENGTH, 0, 0), 0u);
        EXPECT_FALSE(WinPostMsg(gone, WM_USER, 0, 0));
        EXPECT_FALSE(WinDestroyWindow(gone));
        EXPECT_FALSE(WinSetWindowText(gone, "x"));
        EXPECT_EQ(WinQueryWindowText(gone, sizeof buffer, buffer), 0);
        EXPECT_EQ(buffer[0], 0);
        EXPECT_EQ(WinWindowFromID(gone, 7), NULLHANDLE);
        EXPECT_FALSE(WinEnableWindow(gone, TRUE));
        EXPECT_FALSE(WinSetWindowPos(gone, HWND_TOP, 0, 0, 1, 1, SWP_SIZE));
        RECTL r{1, 2, 3, 4};
        EXPECT_FALSE(WinQueryWindowRect(gone, &r));
    }
    // A handle of a destroyed window never names a later window.
    const HWND again = MakeTopWindow(10, 10);
    EXPECT_NE(again, top);
    // The old handle still replies zero although a new window exists, so it does not reach that
    // window.
    EXPECT_EQ(WinSendMsg(top, WM_USER, 0, 0), 0u);
}

TEST_F(QueueTest, WindowTextAndWordsStayInsideTheirBuffers) {
    const HWND w = MakeTopWindow(10, 10);
    ASSERT_TRUE(WinSetWindowText(w, "Tomelens"));
    char small[5];
    std::memset(small, '#', sizeof small);
    // Five bytes hold four characters and the terminator. The returned count leaves the terminator
    // out, and the full length of 8 comes from WinQueryWindowTextLength.
    EXPECT_EQ(WinQueryWindowText(w, sizeof small, small), 4);
    EXPECT_STREQ(small, "Tome");
    EXPECT_EQ(WinQueryWindowTextLength(w), 8);
    // With a size of 0 there is no room even for the terminator, so the count is 0.
    EXPECT_EQ(WinQueryWindowText(w, 0, small), 0);

    // A ULONG at offset 12 fills bytes 12 to 15, the last place where four bytes fit into 16. At
    // offset 13 it would need byte 16, so the call is refused.
    EXPECT_TRUE(WinSetWindowULong(w, 12, 0xCAFEu));
    EXPECT_EQ(WinQueryWindowULong(w, 12), 0xCAFEu);
    EXPECT_FALSE(WinSetWindowULong(w, 13, 1)) << "the class has 16 bytes of window words";
    EXPECT_FALSE(WinSetWindowULong(w, -5, 1));
    int value = 5;
    EXPECT_TRUE(WinSetWindowPtr(w, 0, &value));
    EXPECT_EQ(WinQueryWindowPtr(w, 0), &value);
    EXPECT_EQ(WinQueryWindowUShort(w, QWS_ID), 1);
}

TEST_F(QueueTest, ChildrenKeepTheirDistanceFromTheBottomWhenTheParentGrows) {
    const HWND top = MakeTopWindow(300, 200);
    const HWND child = WinCreateWindow(top, WC_BUTTON, "OK", WS_VISIBLE, 10, 20, 60, 30, top, HWND_TOP, 9,
                                       nullptr, nullptr);
    QWidget* button = WidgetOf(child);
    ASSERT_NE(button, nullptr);
    // Window positions count up from the parent's bottom edge, Qt's count down from the top. The
    // Qt y is therefore parent height - y - height: 200 - 20 - 30 = 150, and 350 once the parent
    // is 400 high.
    EXPECT_EQ(button->geometry(), QRect(10, 200 - 20 - 30, 60, 30));
    // SWP_SIZE alone applies only the 300 by 400. The position 0, 0 and HWND_TOP are ignored
    // without their own flags.
    ASSERT_TRUE(WinSetWindowPos(top, HWND_TOP, 0, 0, 300, 400, SWP_SIZE));
    Pump();
    EXPECT_EQ(button->geometry(), QRect(10, 400 - 20 - 30, 60, 30));
    const auto sizes = RecordedOf(WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    // Earlier sizes may have been recorded too, so the last one counts. mp2 holds the new size,
    // width in the low short and height in the high one.
    EXPECT_EQ(SHORT1FROMMP(sizes.back().mp2), 300);
    EXPECT_EQ(SHORT2FROMMP(sizes.back().mp2), 400);
}

TEST_F(QueueTest, StringsLoadCutToTheBuffer) {
    // Id 0 is an ordinary id here, and the gap between 0 and 17 provides the missing id 5 used
    // below. Being static, the table outlives the test.
    static const StringTemplate strings[] = {{0, "White"}, {17, "Pale Gray"}};
    ASSERT_TRUE(WinRegisterStringTable(NULLHANDLE, strings));
    char buffer[256];
    EXPECT_EQ(WinLoadString(hab_, NULLHANDLE, 17, sizeof buffer, buffer), 9);
    EXPECT_STREQ(buffer, "Pale Gray");
    char four[4];
    // Four bytes take three characters and the terminator, and the reply counts the three.
    EXPECT_EQ(WinLoadString(hab_, NULLHANDLE, 0, sizeof four, four), 3);
    EXPECT_STREQ(four, "Whi");
    // The buffer still holds "Pale Gray", so the empty string below shows that a missing id clears
    // it.
    EXPECT_EQ(WinLoadString(hab_, NULLHANDLE, 5, sizeof buffer, buffer), 0);
    EXPECT_STREQ(buffer, "");
}

}  // namespace

namespace {

// Without a display there is nothing to show windows on: WinInitialize says so
// instead of letting Qt end the process.
TEST(LayerStart, WithoutADisplayWinInitializeFails) {
    // A process has one Qt application object. If an earlier test made it, taking the display
    // variables away no longer changes anything, so this test needs a process of its own.
    if (QCoreApplication::instance()) GTEST_SKIP() << "Qt is already running in this process";
    const char* names[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* n : names) {
        // The value is copied into a std::string because the pointer from getenv may not outlast
        // the unsetenv below. Variables that were not set are not saved and so stay unset at the
        // end.
        if (const char* v = std::getenv(n)) saved.emplace_back(n, v);
        unsetenv(n);
    }
    EXPECT_EQ(WinInitialize(0), NULLHANDLE);
    EXPECT_EQ(WinCreateMsgQueue(1, 0), NULLHANDLE);
    // A failed start leaves no application object behind, so the reason for failure must be found
    // before one is made.
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    // The checks above are EXPECT and not ASSERT, so a failing one still lets the environment be
    // put back for later tests.
    for (const auto& [n, v] : saved) setenv(n.c_str(), v.c_str(), 1);
}

}  // namespace
