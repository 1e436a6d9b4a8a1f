// Presentation spaces, filling rectangles and the colour table.
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <map>

#include "platform/core/layer.h"
#include "platform/services/logical_font.h"

namespace pmlayer {

namespace {

// Ties a presentation space handle to its window by handle, not by pointer, so a space that
// outlives its window makes WinFillRect fail in Find and not touch a freed record. The space holds
// no painter: drawing looks up Window::painter at the moment of the call, so the same kind of
// handle serves inside painting and outside it.
struct PresentationSpace {
    HWND hwnd;
};

std::map<HPS, PresentationSpace>& Spaces() {
    static std::map<HPS, PresentationSpace> spaces;
    return spaces;
}

// Handles start at 0x100 and count up; when the counter wraps to 0 it goes back to 0x100, because
// 0 is what WinGetPS returns for failure.
HPS NewSpace(HWND hwnd) {
    static HPS next = 0x100;
    const HPS hps = next++;
    if (next == 0) next = 0x100;
    Spaces()[hps] = PresentationSpace{hwnd};
    return hps;
}

}  // namespace

// Both ends belong to the range, so CLR_DEFAULT and CLR_PALEGRAY count as colour indexes.
bool IsColorIndex(LONG index) { return index >= CLR_DEFAULT && index <= CLR_PALEGRAY; }

bool IsPresentationSpace(HPS hps) { return Spaces().count(hps) != 0; }

namespace {

// A window's background and its text, as the system's style has them.
QColor SystemColor(QPalette::ColorRole role, QColor fallback) {
    // The cast gives null when there is no application object or only a QCoreApplication, which
    // has no palette; the fallback is used then. The Active group keeps the colour the same when
    // the window loses the activation.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::palette().color(QPalette::Active, role)
               : fallback;
}

}  // namespace

QColor ColorFromIndex(LONG index) {
    switch (index) {
        case CLR_WHITE: return QColor(255, 255, 255);
        case CLR_BLACK: return QColor(0, 0, 0);
        case CLR_DEFAULT:
        case CLR_BACKGROUND: return SystemColor(QPalette::Base, QColor(255, 255, 255));
        case CLR_BLUE: return QColor(0, 0, 255);
        case CLR_RED: return QColor(255, 0, 0);
        case CLR_PINK: return QColor(255, 0, 255);
        case CLR_GREEN: return QColor(0, 255, 0);
        case CLR_CYAN: return QColor(0, 255, 255);
        case CLR_YELLOW: return QColor(255, 255, 0);
        case CLR_NEUTRAL: return SystemColor(QPalette::Text, QColor(0, 0, 0));
        case CLR_DARKGRAY: return QColor(128, 128, 128);
        case CLR_DARKBLUE: return QColor(0, 0, 128);
        case CLR_DARKRED: return QColor(128, 0, 0);
        case CLR_DARKPINK: return QColor(128, 0, 128);
        case CLR_DARKGREEN: return QColor(0, 128, 0);
        case CLR_DARKCYAN: return QColor(0, 128, 128);
        case CLR_BROWN: return QColor(128, 128, 0);
        case CLR_PALEGRAY: return QColor(204, 204, 204);
        default: return QColor(0, 0, 0);
    }
}

// Each fill is drawn in the order it was made, so later ones cover earlier ones, and y is flipped
// with the height the window has now. The list is emptied afterwards: a fill shows in one repaint
// only.
void FlushPendingFills(Window& w, QPainter& painter) {
    for (const PendingFill& f : w.pendingFills)
        painter.fillRect(QtRect(w.cy, f.rect), ColorFromIndex(f.color));
    w.pendingFills.clear();
}

// The order is erase, fills kept from outside painting, then WM_PAINT, so the program's own
// painting lies on top. Each message may destroy the window, hence the fresh Find after each one;
// the QPainter can finish because RemoveWindow leaves the widget to deleteLater.
void PaintProgramWindow(HWND hwnd, QWidget* widget, const QRect& area) {
    Window* w = Find(hwnd);
    if (!w) return;
    QPainter painter(widget);
    // From here until it is set back to null, WinFillRect on this window draws at once. It points
    // at a local object, so it must not stay set after this function returns.
    w->painter = &painter;
    const HPS hps = NewSpace(hwnd);
    RECTL rect = ProgramRect(w->cy, area);
    // A nonzero answer to WM_ERASEBACKGROUND asks for the default erase; zero means the program
    // has dealt with the background itself.
    if (WinSendMsg(hwnd, WM_ERASEBACKGROUND, MPFROMULONG(hps), MPFROMP(&rect)) != 0)
        painter.fillRect(area, ColorFromIndex(CLR_BACKGROUND));
    if ((w = Find(hwnd))) FlushPendingFills(*w, painter);
    if ((w = Find(hwnd))) WinSendMsg(hwnd, WM_PAINT, 0, 0);
    WinReleasePS(hps);
    if ((w = Find(hwnd))) w->painter = nullptr;
}

}  // namespace pmlayer

using namespace pmlayer;

HPS WinGetPS(HWND hwnd) {
    if (!Find(hwnd)) return NULLHANDLE;
    return NewSpace(hwnd);
}

// Fonts kept for the space are dropped first. The result depends on the erase alone, so releasing
// the same handle twice gives FALSE the second time.
BOOL WinReleasePS(HPS hps) {
    ForgetSpaceFonts(hps);
    return Spaces().erase(hps) ? TRUE : FALSE;
}

// Reports the whole window as the area to paint, whatever part Qt asked for, and makes a new space
// without looking at the one passed in. WinEndPaint must release it.
HPS WinBeginPaint(HWND hwnd, HPS, RECTL* prclPaint) {
    Window* w = Find(hwnd);
    if (!w) return NULLHANDLE;
    if (prclPaint) *prclPaint = RECTL{0, 0, w->cx, w->cy};
    return NewSpace(hwnd);
}

BOOL WinEndPaint(HPS hps) { return WinReleasePS(hps); }

BOOL WinFillRect(HPS hps, const RECTL* prcl, LONG lColor) {
    auto it = Spaces().find(hps);
    if (it == Spaces().end() || !prcl) return FALSE;
    Window* w = Find(it->second.hwnd);
    if (!w) return FALSE;
    if (w->painter) {
        w->painter->fillRect(QtRect(w->cy, *prcl), ColorFromIndex(lColor));
    } else {
        // Outside painting Qt cannot draw on the window; show it at the next repaint.
        if (w->pendingFills.size() > 1024) w->pendingFills.erase(w->pendingFills.begin());
        // The list is trimmed before this push, so it holds at most 1025 fills: with 1025 waiting,
        // the oldest goes and the new one takes its place.
        w->pendingFills.push_back(PendingFill{*prcl, lColor});
        if (w->widget) w->widget->update(QtRect(w->cy, *prcl));
    }
    return TRUE;
}
