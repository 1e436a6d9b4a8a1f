// Typed-ahead input keeps its order with the messages it causes. A key that
// is an accelerator becomes a posted WM_COMMAND, while a key the focused
// control takes (Shift+End marking a line) acts at once; without care, Enter
// followed quickly by Shift+End would mark the old entry's line before Enter's
// command showed the new one. So while messages wait in the queue, input for
// the program's windows waits behind them, and is handed out again, in order,
// once the queue is empty, as the system's own input queue did. Keys go to
// the control that has the focus when they are handed out.
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <deque>
#include <memory>

#include "platform/core/layer.h"

namespace pmlayer {

namespace {

struct HeldInput {
    QPointer<QObject> target;  // where it was going when it came
    std::unique_ptr<QEvent> event;
};

std::deque<HeldInput>& Held() {
    static std::deque<HeldInput> held;
    return held;
}

const QEvent* replaying = nullptr;  // the event being handed out again

bool IsKey(QEvent::Type type) { return type == QEvent::KeyPress || type == QEvent::KeyRelease; }

bool IsOrderedInput(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        default:
            return false;
    }
}

bool IsOurs(QObject* target) {
    auto* widget = qobject_cast<QWidget*>(target);
    return widget && HwndOfWidget(widget) != NULLHANDLE;
}

class InputOrderFilter : public QObject {
  protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event == replaying) return false;
        const QEvent::Type type = event->type();
        // Input held while the queue was busy goes before this, once the
        // queue has run empty without the loop coming round to it.
        if (QueueEmpty() && !Held().empty() && IsOrderedInput(type)) ReplayHeldInput();
        // Moves wait only behind held presses, so that a drag keeps its order.
        const bool ordered = IsOrderedInput(type) || (type == QEvent::MouseMove && !Held().empty());
        if (!ordered || (!InputMessagesQueued() && Held().empty()) || !IsOurs(target)) return false;
        Held().push_back(HeldInput{target, std::unique_ptr<QEvent>(event->clone())});
        event->accept();
        return true;
    }
};

InputOrderFilter* g_filter = nullptr;

}  // namespace

void InstallInputOrder() {
    if (g_filter || !QCoreApplication::instance()) return;
    g_filter = new InputOrderFilter;
    // Filters installed last run first: this one must see input before the
    // accelerator filter turns keys into commands.
    QCoreApplication::instance()->installEventFilter(g_filter);
}

void RemoveInputOrder() {
    Held().clear();
    if (!g_filter) return;
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(g_filter);
    delete g_filter;
    g_filter = nullptr;
}

bool InputHeld() { return !Held().empty(); }

bool ReplayHeldInput() {
    bool any = false;
    while (QueueEmpty() && !Held().empty()) {
        HeldInput input = std::move(Held().front());
        Held().pop_front();
        QObject* target = input.target.data();
        if (IsKey(input.event->type()) && QApplication::focusWidget())
            target = QApplication::focusWidget();
        if (!target) continue;
        const QEvent* outer = replaying;
        replaying = input.event.get();
        QCoreApplication::sendEvent(target, input.event.get());
        replaying = outer;
        any = true;
    }
    return any;
}

}  // namespace pmlayer
