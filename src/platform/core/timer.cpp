// Timers: WinStartTimer has WM_TIMER posted to a window each time its
// timeout passes, on the program's one thread, from the event loop that
// WinGetMsg (or a dialog's loop) runs. As the system does, a timer has at
// most one WM_TIMER waiting in the queue: a loop that is busy for a while
// gets one tick when it comes back, not a pile of them.
#include <QTimer>
#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "platform/core/layer.h"

namespace pmlayer {

namespace {

using TimerKey = std::pair<HWND, ULONG>;  // window, timer id

std::map<TimerKey, std::unique_ptr<QTimer>>& Timers() {
    static std::map<TimerKey, std::unique_ptr<QTimer>> timers;
    return timers;
}

void Tick(TimerKey key) {
    if (!Find(key.first)) {
        // The window is gone: its timers go with it. Deleted later, as this
        // runs inside the timer's own signal.
        auto it = Timers().find(key);
        if (it != Timers().end()) {
            it->second.release()->deleteLater();
            Timers().erase(it);
        }
        return;
    }
    const MPARAM id = MPFROMSHORT(static_cast<USHORT>(key.second));
    if (!MessageQueued(key.first, WM_TIMER, id)) PostToWindow(key.first, WM_TIMER, id, 0);
}

}  // namespace

void StopAllTimers() { Timers().clear(); }

}  // namespace pmlayer

using namespace pmlayer;

ULONG WinStartTimer(HAB, HWND hwnd, ULONG idTimer, ULONG dtTimeout) {
    if (!LayerStarted() || !Find(hwnd) || idTimer == 0 || idTimer > 0xFFFF) return 0;
    const TimerKey key{hwnd, idTimer};
    std::unique_ptr<QTimer>& timer = Timers()[key];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        QObject::connect(timer.get(), &QTimer::timeout, [key]() { Tick(key); });
    }
    // Starting a running timer again starts its timeout afresh.
    timer->start(static_cast<int>(std::min<ULONG>(dtTimeout, 0x7FFFFFFF)));
    return idTimer;
}

BOOL WinStopTimer(HAB, HWND hwnd, ULONG idTimer) {
    auto it = Timers().find(TimerKey{hwnd, idTimer});
    if (it == Timers().end()) return FALSE;
    Timers().erase(it);
    // A tick already queued is taken back: after the call no WM_TIMER of it comes.
    RemoveQueuedMessage(hwnd, WM_TIMER, MPFROMSHORT(static_cast<USHORT>(idTimer)));
    return TRUE;
}
