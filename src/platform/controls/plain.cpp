// Windows of the program's own classes: painted by their procedure, with
// mouse and keyboard input turned into messages.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>

#include "platform/core/layer.h"

namespace pmlayer {

namespace {

class ProgramWidget : public QWidget {
public:
    ProgramWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {
        // The program gives its windows the focus; a click on one does not, so
        // that a click beside the controls leaves the focus where it was.
        setFocusPolicy(Qt::TabFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override { PaintProgramWindow(hwnd_, this, event->rect()); }

    void resizeEvent(QResizeEvent* event) override {
        Window* w = Find(hwnd_);
        if (!w || !w->managedGeometry) return;
        const QSize old(w->cx, w->cy);
        w->cx = event->size().width();
        w->cy = event->size().height();
        if (old == event->size()) return;
        if (old.height() != w->cy) PlaceChildren(*w);
        if (w->classStyle & CS_SIZEREDRAW) update();
        WinSendMsg(hwnd_, WM_SIZE, MPFROM2SHORT(static_cast<USHORT>(old.width()), static_cast<USHORT>(old.height())),
                   MPFROM2SHORT(static_cast<USHORT>(w->cx), static_cast<USHORT>(w->cy)));
    }

    void mousePressEvent(QMouseEvent* e) override { Mouse(e, 0); }
    void mouseReleaseEvent(QMouseEvent* e) override { Mouse(e, 1); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { Mouse(e, 2); }

    void keyPressEvent(QKeyEvent* e) override { Key(e, false); }
    void keyReleaseEvent(QKeyEvent* e) override { Key(e, true); }

private:
    // Only what happens over the window's own area, not over a child, is its input.
    void Mouse(QMouseEvent* e, int what) {
        Window* w = Find(hwnd_);
        if (!w) return;
        const QPoint p = e->position().toPoint();
        if (QWidget* child = childAt(p); child && child != this) return;
        ULONG base = 0;
        if (e->button() == Qt::LeftButton)
            base = WM_BUTTON1DOWN;
        else if (e->button() == Qt::RightButton)
            base = WM_BUTTON2DOWN;
        else
            return;
        const ULONG msg = base + static_cast<ULONG>(what);
        const USHORT x = static_cast<USHORT>(p.x());
        const USHORT y = static_cast<USHORT>(w->cy - 1 - p.y());
        PostKeyOrMouse(hwnd_, msg, MPFROM2SHORT(x, y), MPFROM2SHORT(0, KcFlags(e->modifiers())));
    }

    void Key(QKeyEvent* e, bool up) {
        const PmKey k = TranslateKey(e->key(), e->modifiers(), e->text(), e->nativeScanCode());
        USHORT fs = k.kc;
        if (k.ch) fs |= KC_CHAR;
        if (k.vk) fs |= KC_VIRTUALKEY;
        if (k.scan) fs |= KC_SCANCODE;
        if (up) fs |= KC_KEYUP;
        PostKeyOrMouse(hwnd_, WM_CHAR, MPFROMSH2CH(fs, 1, k.scan), MPFROM2SHORT(k.ch, k.vk));
    }

    HWND hwnd_;
};

}  // namespace

void CreatePlain(Window& w, QWidget* parent) {
    auto* widget = new ProgramWidget(w.hwnd, parent);
    if (!parent) widget->setWindowFlag(Qt::Window);
    AttachWidget(w, widget);
}

}  // namespace pmlayer
