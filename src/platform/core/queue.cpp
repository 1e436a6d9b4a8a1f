// The one message queue: WinPostMsg appends, WinGetMsg takes off and waits
// in Qt's event loop while the queue is empty; WinSendMsg calls the window
// procedure directly.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QCursor>
#include <algorithm>
#include <deque>

#include "platform/core/layer.h"

namespace pmlayer {

namespace {

struct Queued {
    QMSG m;
    bool fromInput;   // posted for a key, a click or a menu choice, not by the program
    bool holdsInput;  // later input waits behind it (a command that input made)
};

std::deque<Queued>& Queue() {
    static std::deque<Queued> queue;
    return queue;
}

// mp2 takes no part in the comparison, so two messages that differ only there count as the same
// one for MessageQueued and RemoveQueuedMessage.
bool IsMessage(const QMSG& m, HWND hwnd, ULONG msg, MPARAM mp1) {
    return m.hwnd == hwnd && m.msg == msg && m.mp1 == mp1;
}

// A null filter lets messages of each window through, and a range of 0 to 0 means no limit on the
// message number. Otherwise both ends of the range are included.
bool Matches(const QMSG& m, HWND filter, ULONG first, ULONG last) {
    if (filter && m.hwnd != filter) return false;
    if (first == 0 && last == 0) return true;
    if (m.msg == WM_QUIT) return true;  // the end of the loop is never filtered out
    return m.msg >= first && m.msg <= last;
}

bool Take(QMSG* out, HWND filter, ULONG first, ULONG last, bool remove, bool* fromInput = nullptr) {
    auto& q = Queue();
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (!Matches(it->m, filter, first, last)) continue;
        if (out) *out = it->m;
        if (fromInput) *fromInput = it->fromInput;
        if (remove) q.erase(it);
        return true;
    }
    return false;
}

// What Qt has pending comes first: it may post messages.
void CatchUp() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    ReplayHeldInput();
}

void Append(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, bool fromInput = false,
            bool holdsInput = false) {
    QMSG m{};
    m.hwnd = hwnd;
    m.msg = msg;
    m.mp1 = mp1;
    m.mp2 = mp2;
    m.time = MillisecondsSinceStart();
    const QPoint p = QCursor::pos();
    m.ptl = POINTL{p.x(), DesktopSize().height() - 1 - p.y()};
    Queue().push_back(Queued{m, fromInput, holdsInput});
    WakeLoop();
}

}  // namespace

bool QueueEmpty() { return Queue().empty(); }

bool MessageQueued(HWND hwnd, ULONG msg, MPARAM mp1) {
    return std::any_of(Queue().begin(), Queue().end(),
                       [&](const Queued& q) { return IsMessage(q.m, hwnd, msg, mp1); });
}

void RemoveQueuedMessage(HWND hwnd, ULONG msg, MPARAM mp1) {
    auto& q = Queue();
    q.erase(std::remove_if(q.begin(), q.end(),
                           [&](const Queued& m) { return IsMessage(m.m, hwnd, msg, mp1); }),
            q.end());
}

// The queue is short, and this is asked for input events only.
bool InputMessagesQueued() {
    return std::any_of(Queue().begin(), Queue().end(), [](const Queued& q) { return q.holdsInput; });
}

// Does one round and returns, with or without a new message in the queue, so callers loop and test
// again, as WinGetMsg and WaitUntil do.
void WaitForEvents() {
    // Input that waited behind the messages comes first, and may post more.
    if (ReplayHeldInput()) return;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Makes a processEvents that is blocked in WaitForEvents return, so that its caller looks at the
// queue again. Without an event dispatcher there is nothing to wake.
void WakeLoop() {
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

// A message for a window that no longer exists is dropped silently; WinPostMsg reports that case
// with FALSE.
void PostToWindow(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (Find(hwnd)) Append(hwnd, msg, mp1, mp2);
}

void PostInputMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (Find(hwnd)) Append(hwnd, msg, mp1, mp2, true, true);
}

void PostKeyOrMouse(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (Find(hwnd)) Append(hwnd, msg, mp1, mp2, true, false);
}

bool TakeMessage(QMSG* out, bool* fromInput) {
    if (!LayerStarted()) return false;
    CatchUp();
    return Take(out, NULLHANDLE, 0, 0, true, fromInput);
}

}  // namespace pmlayer

using namespace pmlayer;

// Runs the procedure before returning, past anything queued. The procedure may destroy the window,
// so a caller holding a Window pointer must call Find again afterwards. An unknown window gives 0,
// the same as a procedure that answers 0.
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* w = Find(hwnd);
    if (!w || !w->proc) return 0;
    return w->proc(hwnd, msg, mp1, mp2);
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (!LayerStarted() || !Find(hwnd)) return FALSE;
    Append(hwnd, msg, mp1, mp2);
    return TRUE;
}

// The only queue handle accepted is 1. The message has no window, so WinDispatchMsg does nothing
// with it and the program's loop must handle it itself.
BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (!LayerStarted() || hmq != 1) return FALSE;
    Append(NULLHANDLE, msg, mp1, mp2);
    return TRUE;
}

// FALSE means WM_QUIT, which is still taken off the queue and copied to pqmsg, or a call that
// could not start: no pqmsg, or the layer not running.
BOOL WinGetMsg(HAB, QMSG* pqmsg, HWND hwndFilter, ULONG msgFirst, ULONG msgLast) {
    if (!pqmsg || !LayerStarted()) return FALSE;
    for (;;) {
        if (Take(pqmsg, hwndFilter, msgFirst, msgLast, true)) return pqmsg->msg != WM_QUIT;
        WaitForEvents();
    }
}

BOOL WinPeekMsg(HAB, QMSG* pqmsg, HWND hwndFilter, ULONG msgFirst, ULONG msgLast, ULONG fl) {
    if (!LayerStarted()) return FALSE;
    CatchUp();
    return Take(pqmsg, hwndFilter, msgFirst, msgLast, (fl & PM_REMOVE) != 0) ? TRUE : FALSE;
}

MRESULT WinDispatchMsg(HAB, const QMSG* pqmsg) {
    if (!pqmsg) return 0;
    return WinSendMsg(pqmsg->hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
}
