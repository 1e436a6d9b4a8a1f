// Starting and ending the layer: the Qt application, the anchor block and the
// message queue.
#include <QApplication>
#include <QElapsedTimer>

#include "platform/core/display.h"
#include "platform/core/layer.h"

namespace pmlayer {

namespace {

// One static state, reached through State(), ties start-up, the queue and shutdown together:
// WinInitialize must succeed before WinCreateMsgQueue, and WinTerminate resets both. The anchor
// block and the queue each have the single handle value 1, which later calls check. The input
// hooks go in once the application exists and come off in reverse order before it is deleted.
struct LayerState {
    bool started = false;
    bool queueCreated = false;
    QApplication* app = nullptr;  // the application the layer made, if it made one
    QElapsedTimer clock;
};

LayerState& State() {
    static LayerState state;
    return state;
}

// QApplication keeps references to argc and argv, so these need static storage that outlives it.
int g_argc = 1;
char g_arg0[] = "tomelens";
char* g_argv[] = {g_arg0, nullptr};

}  // namespace

bool LayerStarted() { return State().started; }

ULONG MillisecondsSinceStart() {
    // 0 until the first WinInitialize; WinTerminate leaves the clock running, and the next start
    // restarts it.
    return State().clock.isValid() ? static_cast<ULONG>(State().clock.elapsed()) : 0;
}

}  // namespace pmlayer

using namespace pmlayer;

HAB WinInitialize(ULONG) {
    LayerState& s = State();
    if (s.started) return 1;
    // An application that already exists is borrowed: app stays null, so WinTerminate does not
    // delete it.
    if (!QApplication::instance()) {
        if (!DisplayReachable()) return NULLHANDLE;
        s.app = StartQtApplication(g_argc, g_argv);
    }
    s.clock.start();
    s.started = true;
    InstallKeyFilter();
    InstallSideButtons();
    InstallInputOrder();
    return 1;
}

BOOL WinTerminate(HAB hab) {
    LayerState& s = State();
    if (!s.started || hab != 1) return FALSE;
    for (HWND hwnd : AllWindows()) {
        Window* w = Find(hwnd);
        // Children go with their parents; what is left are the top windows.
        if (w && !Find(w->parent)) WinDestroyWindow(hwnd);
    }
    StopAllTimers();
    RemoveInputOrder();
    RemoveSideButtons();
    RemoveKeyFilter();
    // Objects released with deleteLater are destroyed here, while the application still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (s.app) StopWatchingDisplay();
    delete s.app;
    s.app = nullptr;
    s.started = false;
    s.queueCreated = false;
    return TRUE;
}

HMQ WinCreateMsgQueue(HAB hab, LONG) {
    LayerState& s = State();
    if (!s.started || hab != 1 || s.queueCreated) return NULLHANDLE;
    s.queueCreated = true;
    return 1;
}

BOOL WinDestroyMsgQueue(HMQ hmq) {
    LayerState& s = State();
    if (!s.queueCreated || hmq != 1) return FALSE;
    s.queueCreated = false;
    return TRUE;
}

LONG WinQuerySysValue(HWND, LONG iSysValue) {
    const QSize size = DesktopSize();
    if (iSysValue == SV_CXSCREEN) return size.width();
    if (iSysValue == SV_CYSCREEN) return size.height();
    return 0;
}
