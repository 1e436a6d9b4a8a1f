// Timers: WM_TIMER posted to the window from the event loop, one waiting at
// a time, and none after WinStopTimer or the window's end.
#include <QApplication>
#include <QTest>
#include <algorithm>
#include <vector>

#include "layer_fixture.h"

namespace {

using TimerTest = LayerTest;

// Reads the ids of the ticks dispatched to this window, in order of arrival, from the low short of
// mp1. Ticks still in the queue are not seen here.
std::vector<USHORT> TimerIds(HWND hwnd) {
    std::vector<USHORT> ids;
    for (const Recorded& r : RecordedOf(WM_TIMER))
        if (r.hwnd == hwnd) ids.push_back(SHORT1FROMMP(r.mp1));
    return ids;
}

// The WM_TIMER messages waiting in the queue for `hwnd`, taken off it.
int QueuedTicks(HWND hwnd) {
    int ticks = 0;
    QMSG m{};
    // The range from WM_TIMER to WM_TIMER leaves other messages queued. The ticks are removed
    // without being dispatched, so they are not recorded.
    while (WinPeekMsg(1, &m, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE))
        if (m.msg == WM_TIMER) ++ticks;
    return ticks;
}

TEST_F(TimerTest, TicksReachTheWindowWithTheirIdUntilStopped) {
    const HWND w = MakeTopWindow(20, 20);
    EXPECT_EQ(WinStartTimer(hab_, w, 7, 5), 7u);
    EXPECT_EQ(WinStartTimer(hab_, w, 8, 5), 8u);
    // qWait runs Qt's loop, where timeouts post their ticks, and Pump dispatches them. The 200
    // rounds of 5 ms bound the waiting to about a second if no ticks come.
    for (int i = 0; i < 200 && TimerIds(w).size() < 6; ++i) {
        QTest::qWait(5);
        Pump();
    }
    const std::vector<USHORT> ids = TimerIds(w);
    ASSERT_GE(ids.size(), 6u) << "a timer ticks again and again";
    EXPECT_GE(std::count(ids.begin(), ids.end(), 7), 2);
    EXPECT_GE(std::count(ids.begin(), ids.end(), 8), 2);
    // The ticks of 7 and 8 add up to the total, so no other id turned up.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 7) + std::count(ids.begin(), ids.end(), 8),
              static_cast<std::ptrdiff_t>(ids.size()));

    EXPECT_TRUE(WinStopTimer(hab_, w, 7));
    EXPECT_TRUE(WinStopTimer(hab_, w, 8));
    EXPECT_FALSE(WinStopTimer(hab_, w, 7)) << "stopped already";
    // Drops the ticks from before the stop, so whatever is recorded from here on came too late.
    RecordedMessages().clear();
    QTest::qWait(30);
    Pump();
    EXPECT_TRUE(TimerIds(w).empty());
}

// A loop that was busy finds one tick waiting, however many timeouts passed.
TEST_F(TimerTest, AtMostOneTickWaitsInTheQueue) {
    const HWND w = MakeTopWindow(20, 20);
    ASSERT_EQ(WinStartTimer(hab_, w, 3, 2), 3u);
    for (int i = 0; i < 10; ++i) {
        QTest::qWait(5);  // Qt runs, the program's loop does not
    }
    // Ten waits of 5 ms leave time for about 25 timeouts of 2 ms, yet one tick is queued.
    EXPECT_EQ(QueuedTicks(w), 1);
    WinStopTimer(hab_, w, 3);
}

TEST_F(TimerTest, StoppingTakesBackATickAlreadyQueued) {
    const HWND w = MakeTopWindow(20, 20);
    ASSERT_EQ(WinStartTimer(hab_, w, 4, 1), 4u);
    // Long enough for the 1 ms timer to queue a tick, which stays there because Pump is not called
    // before the stop.
    QTest::qWait(20);
    QApplication::processEvents();
    ASSERT_TRUE(WinStopTimer(hab_, w, 4));
    RecordedMessages().clear();
    Pump();
    EXPECT_TRUE(TimerIds(w).empty());
}

TEST_F(TimerTest, AWindowsTimersEndWithIt) {
    const HWND w = MakeTopWindow(20, 20);
    ASSERT_EQ(WinStartTimer(hab_, w, 5, 1), 5u);
    WinDestroyWindow(w);
    QTest::qWait(20);
    Pump();
    EXPECT_TRUE(TimerIds(w).empty());
    // The timer went with its window, so there is nothing left to stop.
    EXPECT_FALSE(WinStopTimer(hab_, w, 5));
}

TEST_F(TimerTest, RestartingATimerStartsItsTimeoutAfresh) {
    const HWND w = MakeTopWindow(20, 20);
    ASSERT_EQ(WinStartTimer(hab_, w, 6, 10000), 6u);
    // The same id replaces the running timer instead of adding a second one. Were the 10000 ms
    // still in force, the first tick would be ten seconds away.
    ASSERT_EQ(WinStartTimer(hab_, w, 6, 5), 6u);
    EXPECT_TRUE(PumpUntilRecorded(WM_TIMER)) << "the new timeout holds";
    WinStopTimer(hab_, w, 6);
}

TEST_F(TimerTest, NoTimerWithoutAWindowOrWithAnIdOutOfRange) {
    const HWND w = MakeTopWindow(20, 20);
    EXPECT_EQ(WinStartTimer(hab_, NULLHANDLE, 1, 10), 0u);
    EXPECT_EQ(WinStartTimer(hab_, 0x7777, 1, 10), 0u);
    // Zero is the failure reply and so cannot be an id. WM_TIMER carries the id in 16 bits, in
    // which 0x10000 would turn into 0.
    EXPECT_EQ(WinStartTimer(hab_, w, 0, 10), 0u);
    EXPECT_EQ(WinStartTimer(hab_, w, 0x10000, 10), 0u);
}

}  // namespace
