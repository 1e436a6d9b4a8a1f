// The program's coordinates (pixels, origin bottom-left, y upwards) and
// Qt's (origin top-left, y downwards) meet here; and dialog units.
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "platform/core/layer.h"

namespace pmlayer {

// Turns positions measured from the bottom edge into Qt's, measured from the top, and back, and
// builds the window calls for place, size, visibility, enabling, painting and focus on that. The
// Window record holds the program's values; a call finds it by handle, and one that changes it
// then brings the Qt widget into line, if there is one. Since a child's Qt position depends on its
// parent's height, a change of height has to place the children again.
QSize DesktopSize() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) return screen->size();
    return QSize(1024, 768);
}

// In a parent 200 high, a child at y 10 with height 30 gets the Qt top 200 - (10 + 30) = 160.
QRect ChildQtRect(LONG parentHeight, LONG x, LONG y, LONG cx, LONG cy) {
    return QRect(x, parentHeight - (y + cy), cx, cy);
}

// Adds width and height instead of using right() and bottom(), which in QRect lie one pixel short
// of the edge. With height 200, a QRect at (10, 160) of 50 by 30 becomes left 10, bottom 10, right
// 60, top 40.
RECTL ProgramRect(LONG height, const QRect& r) {
    return RECTL{r.left(), height - (r.top() + r.height()), r.left() + r.width(), height - r.top()};
}

QRect QtRect(LONG height, const RECTL& r) {
    return QRect(r.xLeft, height - r.yTop, r.xRight - r.xLeft, r.yTop - r.yBottom);
}

// A window whose parent is not found is measured against the desktop.
LONG ParentHeight(const Window& w) {
    if (const Window* p = Find(w.parent)) return p->cy;
    return DesktopSize().height();
}

void PlaceWidget(Window& w) {
    if (!w.widget || w.managedGeometry) return;
    QRect r = ChildQtRect(ParentHeight(w), w.x, w.y, w.cx, w.cy);
    if (w.kind == Kind::EntryField && (w.style & ES_MARGIN)) {
        // The margin is drawn round the field, outside its rectangle, so that a
        // field one character high still shows its text whole.
        const int dy = std::max(3, (w.widget->sizeHint().height() - w.cy + 1) / 2);
        r.adjust(-3, -dy, 3, dy);
    }
    // For a top-level widget move() places the outer frame, while setGeometry() would place the
    // area inside the title bar and borders.
    if (w.widget->isWindow()) {
        w.widget->resize(r.size());
        w.widget->move(r.topLeft());
    } else {
        w.widget->setGeometry(r);
    }
}

void PlaceChildren(Window& w) {
    for (HWND child : w.children)
        if (Window* c = Find(child)) PlaceWidget(*c);
}

namespace {

// A quarter of the dialog font's average character width, an eighth of its height.
double UnitX() { return QFontMetrics(QApplication::font()).averageCharWidth() / 4.0; }
double UnitY() { return QFontMetrics(QApplication::font()).height() / 8.0; }

}  // namespace

// Rounds to the nearest pixel, halves away from zero: with an average character width of 7 a unit
// is 1.75 pixels, so 10 units give 17.5 and then 18.
LONG DialogUnitsToPixelsX(LONG du) { return static_cast<LONG>(std::lround(du * UnitX())); }
LONG DialogUnitsToPixelsY(LONG du) { return static_cast<LONG>(std::lround(du * UnitY())); }

}  // namespace pmlayer

using namespace pmlayer;

BOOL WinQueryWindowRect(HWND hwnd, RECTL* prcl) {
    if (!prcl) return FALSE;
    if (hwnd == HWND_DESKTOP) {
        const QSize s = DesktopSize();
        *prcl = RECTL{0, 0, s.width(), s.height()};
        return TRUE;
    }
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    *prcl = RECTL{0, 0, w->cx, w->cy};
    return TRUE;
}

BOOL WinQueryWindowPos(HWND hwnd, SWP* pswp) {
    Window* w = Find(hwnd);
    if (!w || !pswp) return FALSE;
    *pswp = SWP{};
    pswp->hwnd = hwnd;
    pswp->x = w->x;
    pswp->y = w->y;
    pswp->cx = w->cx;
    pswp->cy = w->cy;
    // A frame or a dialog is where it is now: the user (or the window
    // manager) may have moved it since the program placed it.
    if (w->widget && w->widget->isWindow() && w->widget->isVisible()) {
        pswp->x = w->widget->x();
        // Reverses the move in WinSetWindowPos, with the same w->cy: on a desktop 1080 high, y 100
        // and height 300 put the widget at 680, and 1080 - 680 - 300 is 100 again.
        pswp->y = DesktopSize().height() - w->widget->y() - w->cy;
    }
    return TRUE;
}

BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy,
                     ULONG fl) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    // Kept to tell later whether the size really changed, and to report the old size in WM_SIZE.
    const LONG oldCx = w->cx, oldCy = w->cy;
    if (fl & SWP_MOVE) {
        w->x = x;
        w->y = y;
    }
    if (fl & SWP_SIZE) {
        w->cx = cx < 0 ? 0 : cx;
        w->cy = cy < 0 ? 0 : cy;
    }
    if ((fl & (SWP_MOVE | SWP_SIZE)) && w->widget) {
        if (w->widget->isWindow()) {
            // A frame or a dialog: the desktop's coordinates, y upwards.
            if (fl & SWP_SIZE) w->widget->resize(w->cx, w->cy);
            if (fl & SWP_MOVE) w->widget->move(w->x, DesktopSize().height() - w->y - w->cy);
        } else if (w->managedGeometry) {
            // The client of a frame follows the frame: size the frame around it.
            if (Window* frame = Find(w->parent); frame && frame->widget && (fl & SWP_SIZE)) {
                // What the frame needs beyond its client stays constant: a 620 by 460 frame round
                // a 600 by 400 client becomes 820 by 560 when the client is to be 800 by 500.
                const QSize extra = frame->widget->size() - w->widget->size();
                frame->widget->resize(w->cx + extra.width(), w->cy + extra.height());
            }
        } else {
            PlaceWidget(*w);
        }
    }
    // Children keep their distance from the bottom edge, so a new height shifts their Qt tops; a
    // new width does not.
    if (w->cy != oldCy) PlaceChildren(*w);
    if ((fl & SWP_ZORDER) && w->widget) {
        if (hwndInsertBehind == HWND_TOP) w->widget->raise();
        if (hwndInsertBehind == HWND_BOTTOM) w->widget->lower();
    }
    if ((fl & SWP_SHOW)) WinShowWindow(hwnd, TRUE);
    if ((fl & SWP_HIDE)) WinShowWindow(hwnd, FALSE);
    if ((fl & SWP_ACTIVATE) && w->widget) {
        w->widget->window()->raise();
        w->widget->window()->activateWindow();
    }
    // Looked up again after the calls above, so that a window no longer registered is sent
    // nothing.
    w = Find(hwnd);
    if (w && !w->managedGeometry && (w->cx != oldCx || w->cy != oldCy) &&
        w->kind != Kind::Frame && w->kind != Kind::Dialog)
        WinSendMsg(hwnd, WM_SIZE, MPFROM2SHORT(static_cast<USHORT>(oldCx), static_cast<USHORT>(oldCy)),
                   MPFROM2SHORT(static_cast<USHORT>(w->cx), static_cast<USHORT>(w->cy)));
    return TRUE;
}

BOOL WinShowWindow(HWND hwnd, BOOL fShow) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (fShow)
        w->style |= WS_VISIBLE;
    else
        w->style &= ~WS_VISIBLE;
    // A dialog not yet on screen goes through DialogShown in place of setVisible; one already
    // visible takes the ordinary path.
    if (w->kind == Kind::Dialog && fShow && w->widget && !w->widget->isVisible()) {
        DialogShown(*w);
        return TRUE;
    }
    if (w->widget) w->widget->setVisible(fShow != FALSE);
    return TRUE;
}

BOOL WinIsWindowVisible(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    // The widget's answer outranks the style bit: Qt reports a child of a hidden parent as not
    // visible, even with WS_VISIBLE set.
    if (w->widget) return w->widget->isVisible() ? TRUE : FALSE;
    return (w->style & WS_VISIBLE) ? TRUE : FALSE;
}

BOOL WinEnableWindow(HWND hwnd, BOOL fEnable) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (fEnable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    if (w->widget) w->widget->setEnabled(fEnable != FALSE);
    // Sent on every call, even when the state was already the one asked for.
    WinSendMsg(hwnd, WM_ENABLE, MPFROMSHORT(fEnable ? 1 : 0), 0);
    return TRUE;
}

BOOL WinIsWindowEnabled(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (w->widget) return w->widget->isEnabled() ? TRUE : FALSE;
    return (w->style & WS_DISABLED) ? FALSE : TRUE;
}

BOOL WinEnableWindowUpdate(HWND hwnd, BOOL fEnable) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    // Stored before ApplyMleRefresh is called, which is given only the handle.
    w->updateEnabled = fEnable != FALSE;
    if (w->kind == Kind::Mle) {
        ApplyMleRefresh(hwnd);
    } else if (w->widget) {
        w->widget->setUpdatesEnabled(w->updateEnabled);
        if (w->updateEnabled) w->widget->update();
    }
    return TRUE;
}

BOOL WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL) {
    Window* w = Find(hwnd);
    if (!w || !w->widget) return FALSE;
    if (prcl)
        w->widget->update(QtRect(w->cy, *prcl));
    else
        w->widget->update();
    return TRUE;
}

BOOL WinUpdateWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || !w->widget) return FALSE;
    // Paints before returning, where update() would only queue a paint event.
    w->widget->repaint();
    return TRUE;
}

namespace {

// Whether a modal dialog other than `top` (or one it owns) is running.
bool BlockedByModalDialog(const QWidget* top) {
    const QWidget* modal = QApplication::activeModalWidget();
    for (const QWidget* w = top; modal && w; w = w->parentWidget())
        if (w == modal) return false;
    return modal != nullptr;
}

}  // namespace

BOOL WinSetFocus(HWND, HWND hwndFocus) {
    Window* w = Find(hwndFocus);
    if (!w || !w->widget) return FALSE;
    QWidget* target = w->widget;
    if (w->kind == Kind::Frame && Find(w->client)) target = Find(w->client)->widget;
    if (!target) return FALSE;
    QWidget* top = target->window();
    // A window under a modal dialog takes no input: it keeps the focus for
    // when it is active again, and the dialog stays active with its keys.
    if (top->isVisible() && !top->isActiveWindow() && !BlockedByModalDialog(top)) top->activateWindow();
    target->setFocus(Qt::OtherFocusReason);
    return TRUE;
}

HWND WinQueryFocus(HWND) {
    QWidget* focus = QApplication::focusWidget();
    return focus ? HwndOfWidget(focus) : NULLHANDLE;
}

HWND WinQueryActiveWindow(HWND) {
    QWidget* active = QApplication::activeWindow();
    return active ? HwndOfWidget(active) : NULLHANDLE;
}
