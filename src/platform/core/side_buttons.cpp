// The pointer's side buttons, which browsers take for Back and Forward: Qt
// reports them as BackButton and ForwardButton (buttons 8 and 9 of X11)
// to whichever widget is under the pointer. Over any window of a frame
// they become one message to the frame's client, WM_SIDEBUTTONUP, sent on
// the release; the press and the release go no further, so no control
// makes anything of them.
#include <QApplication>
#include <QMouseEvent>

#include "platform/core/layer.h"

namespace pmlayer {

namespace {

USHORT SideButtonOf(Qt::MouseButton button) {
    if (button == Qt::BackButton) return SIDEBUTTON_BACK;
    if (button == Qt::ForwardButton) return SIDEBUTTON_FORWARD;
    return 0;
}

class SideButtonFilter : public QObject {
protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const USHORT which = SideButtonOf(mouse->button());
        if (!which) return false;
        QWidget* widget = qobject_cast<QWidget*>(target);
        Window* top = widget ? Find(HwndOfWidget(widget->window())) : nullptr;
        if (!top || top->kind != Kind::Frame) return false;
        if (type == QEvent::MouseButtonRelease && Find(top->client))
            PostKeyOrMouse(top->client, WM_SIDEBUTTONUP, MPFROM2SHORT(which, 0),
                           MPFROM2SHORT(0, KcFlags(mouse->modifiers())));
        return true;
    }
};

SideButtonFilter* g_filter = nullptr;

}  // namespace

void InstallSideButtons() {
    if (g_filter || !QCoreApplication::instance()) return;
    g_filter = new SideButtonFilter;
    QCoreApplication::instance()->installEventFilter(g_filter);
}

void RemoveSideButtons() {
    if (!g_filter) return;
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(g_filter);
    delete g_filter;
    g_filter = nullptr;
}

}  // namespace pmlayer
