/*
 * Gives the window tests a message queue, a window class that records what it hears, and helpers
 * to drive both. RecorderProc appends to one shared list, which SetUp empties and RecordedOf
 * filters. Input and posted messages arrive only while Pump runs, so a test acts, pumps and then
 * reads the list. TearDown undoes the set-up in reverse order.
 */
#include "layer_fixture.h"

#include <QApplication>
#include <QTest>

#include "platform/core/layer.h"

std::vector<Recorded>& RecordedMessages() {
    static std::vector<Recorded> messages;
    return messages;
}

std::vector<Recorded> RecordedOf(ULONG msg) {
    std::vector<Recorded> out;
    for (const Recorded& r : RecordedMessages())
        if (r.msg == msg) out.push_back(r);
    return out;
}

namespace {

MRESULT RecorderProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    RecordedMessages().push_back(Recorded{hwnd, msg, mp1, mp2});
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

void LayerTest::SetUp() {
    RecordedMessages().clear();
    hab_ = WinInitialize(0);
    ASSERT_NE(hab_, NULLHANDLE);
    hmq_ = WinCreateMsgQueue(hab_, 0);
    ASSERT_NE(hmq_, NULLHANDLE);
    ASSERT_TRUE(WinRegisterClass(hab_, kRecorderClass, RecorderProc, CS_SIZEREDRAW, 16));
}

void LayerTest::TearDown() {
    WinDestroyMsgQueue(hmq_);
    WinTerminate(hab_);
    WinClearResources();
}

HWND LayerTest::MakeTopWindow(LONG cx, LONG cy) {
    const HWND hwnd = WinCreateWindow(HWND_DESKTOP, kRecorderClass, "top", WS_VISIBLE, 100, 100, cx, cy,
                                      NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
    Pump();
    return hwnd;
}

std::vector<USHORT> LayerTest::Commands() {
    Pump();
    std::vector<USHORT> out;
    for (const Recorded& r : RecordedOf(WM_COMMAND)) out.push_back(SHORT1FROMMP(r.mp1));
    return out;
}

void Pump() {
    // Qt events can post messages and dispatched messages can cause Qt events, so one pass of each
    // may leave work behind.
    for (int round = 0; round < 3; ++round) {
        QApplication::processEvents();
        QMSG m;
        while (WinPeekMsg(1, &m, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(1, &m);
    }
}

bool PumpUntilRecorded(ULONG msg, int rounds) {
    for (int i = 0; i < rounds; ++i) {
        Pump();
        if (!RecordedOf(msg).empty()) return true;
        QTest::qWait(5);
    }
    return false;
}

void ImportIntoPane(HWND mle, std::vector<char>& buffer, std::string_view bytes, IPT at, ULONG format) {
    buffer.assign(bytes.begin(), bytes.end());
    // The closing zero is counted in the size passed below. The buffer belongs to the caller,
    // since the pane is given its address and not the bytes.
    buffer.push_back(0);
    WinSendMsg(mle, MLM_FORMAT, MPFROMULONG(format), 0);
    WinSendMsg(mle, MLM_SETIMPORTEXPORT, MPFROMP(buffer.data()), MPFROMULONG(buffer.size()));
    WinSendMsg(mle, MLM_IMPORT, MPFROMP(&at), MPFROMULONG(buffer.size()));
}

QWidget* WidgetOf(HWND hwnd) {
    pmlayer::Window* w = pmlayer::Find(hwnd);
    // Gives null for an unknown handle and for a window whose widget is gone.
    return w ? w->widget.data() : nullptr;
}
