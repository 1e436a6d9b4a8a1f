// Dialogs: built from their templates (dialog units converted with the
// dialog font), run modally in a nested message loop until WinDismissDlg.
// The dialog keys: Enter presses the focused push button or else the
// default one, Esc sends WM_COMMAND DID_CANCEL, Tab and Shift+Tab move among
// the tab stops in template order, the arrow keys move within a group.
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/core/layer.h"

namespace pmlayer {

namespace {

class DialogWidget : public QWidget {
public:
    DialogWidget(HWND hwnd, QWidget* parent) : QWidget(parent, Qt::Dialog), hwnd_(hwnd) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        PostToWindow(hwnd_, WM_CLOSE, 0, 0);
    }

private:
    HWND hwnd_;
};

bool CanFocus(const Window& c) {
    if (!c.widget || !c.widget->isEnabled() || c.widget->isHidden()) return false;
    return c.kind == Kind::Button || c.kind == Kind::EntryField || c.kind == Kind::ListBox ||
           c.kind == Kind::Mle || c.kind == Kind::Plain;
}

HWND FirstTabStop(const Window& dlg) {
    for (HWND child : dlg.children) {
        const Window* c = Find(child);
        if (c && (c->style & WS_TABSTOP) && CanFocus(*c)) return child;
    }
    for (HWND child : dlg.children) {
        const Window* c = Find(child);
        if (c && CanFocus(*c)) return child;
    }
    return NULLHANDLE;
}

// The dialog's control that holds (or contains) the focus widget.
HWND ControlOf(const Window& dlg, QObject* target) {
    HWND h = HwndOfWidget(target);
    for (int depth = 0; depth < 32 && h; ++depth) {
        const Window* w = Find(h);
        if (!w) return NULLHANDLE;
        if (w->parent == dlg.hwnd) return h;
        h = w->parent;
    }
    return NULLHANDLE;
}

HWND NextTabStop(const Window& dlg, HWND from, bool forward) {
    const auto& c = dlg.children;
    const std::size_t n = c.size();
    if (n == 0) return NULLHANDLE;
    std::size_t start = n;
    for (std::size_t i = 0; i < n; ++i)
        if (c[i] == from) start = i;
    for (std::size_t k = 1; k <= n; ++k) {
        std::size_t i;
        if (start == n)
            i = forward ? k - 1 : n - k;
        else
            i = forward ? (start + k) % n : (start + n - k) % n;
        const Window* w = Find(c[i]);
        if (w && (w->style & WS_TABSTOP) && CanFocus(*w)) return c[i];
    }
    return NULLHANDLE;
}

// The controls of the group that holds `from`: from a WS_GROUP control up to the next one.
HWND NextInGroup(const Window& dlg, HWND from, bool forward) {
    const auto& c = dlg.children;
    std::size_t at = c.size();
    for (std::size_t i = 0; i < c.size(); ++i)
        if (c[i] == from) at = i;
    if (at == c.size()) return NULLHANDLE;
    std::size_t first = at;
    while (first > 0) {
        const Window* w = Find(c[first]);
        if (w && (w->style & WS_GROUP)) break;
        --first;
    }
    std::size_t last = at;
    while (last + 1 < c.size()) {
        const Window* w = Find(c[last + 1]);
        if (w && (w->style & WS_GROUP)) break;
        ++last;
    }
    const std::size_t size = last - first + 1;
    for (std::size_t k = 1; k < size; ++k) {
        const std::size_t i = first + (forward ? (at - first + k) % size : (at - first + size - k) % size);
        const Window* w = Find(c[i]);
        if (w && CanFocus(*w)) return c[i];
    }
    return NULLHANDLE;
}

HWND DefaultButton(const Window& dlg) {
    for (HWND child : dlg.children)
        if (IsDefaultPushButton(child)) return child;
    return NULLHANDLE;
}

bool DialogKey(HWND dialog, QObject* target, int qtKey, Qt::KeyboardModifiers mods, bool act) {
    Window* dlg = Find(dialog);
    if (!dlg) return false;
    const Qt::KeyboardModifiers plain = mods & ~Qt::KeypadModifier;
    const HWND control = ControlOf(*dlg, target);
    const Window* c = Find(control);
    switch (qtKey) {
        case Qt::Key_Escape:
            if (plain != Qt::NoModifier) return false;
            if (act) PostInputMessage(dialog, WM_COMMAND, MPFROM2SHORT(DID_CANCEL, 0),
                                  MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            if (plain != Qt::NoModifier) return false;
            // A list box answers Enter itself (LN_ENTER), as does a text pane that takes input.
            if (c && c->kind == Kind::ListBox) return false;
            if (c && c->kind == Kind::Mle && c->widget && !WinSendMsg(control, MLM_QUERYREADONLY, 0, 0))
                return false;
            const HWND button = (c && IsPushButton(control)) ? control : DefaultButton(*dlg);
            if (act && button) PressButton(button);
            return true;
        }
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            const bool forward = qtKey == Qt::Key_Tab && !(plain & Qt::ShiftModifier);
            if (act) {
                if (HWND next = NextTabStop(*dlg, control, forward)) WinSetFocus(HWND_DESKTOP, next);
            }
            return true;
        }
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right: {
            if (plain != Qt::NoModifier || !c || c->kind != Kind::Button) return false;
            const bool forward = qtKey == Qt::Key_Down || qtKey == Qt::Key_Right;
            const HWND next = NextInGroup(*dlg, control, forward);
            if (act && next) WinSetFocus(HWND_DESKTOP, next);
            return true;
        }
        default:
            return false;
    }
}

// Relative to the bottom-left corner of the owner's frame window (or of the
// screen without an owner), y upwards, kept on the screen.
QPoint DialogPosition(const Window* owner, const QSize& size, LONG dx, LONG dy) {
    QRect screen(QPoint(0, 0), DesktopSize());
    if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->availableGeometry();
    QPoint bottomLeft(screen.left(), screen.bottom() + 1);
    if (owner && owner->widget) {
        const QRect g = owner->widget->window()->frameGeometry();
        bottomLeft = QPoint(g.left(), g.bottom() + 1);
    }
    QPoint p(bottomLeft.x() + dx, bottomLeft.y() - dy - size.height());
    p.setX(std::clamp(p.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width())));
    p.setY(std::clamp(p.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height())));
    return p;
}

bool IsWithin(HWND hwnd, HWND dialog) {
    for (int depth = 0; depth < 32 && hwnd; ++depth) {
        if (hwnd == dialog) return true;
        const Window* w = Find(hwnd);
        if (!w) return false;
        hwnd = w->parent;
    }
    return false;
}

// While a modal dialog runs, the windows outside it take no input, as the
// system takes none for a disabled owner. Input queued for them before the
// dialog came up (a second F2 pressed at once after the first) is dropped
// rather than dispatched inside the dialog's loop, where it would start a
// second dialog within the first. Disabling a window does not touch the
// queue, though: what the program posts (a place chosen in a modeless
// window, a timer's tick) is dispatched by the dialog's loop, to whichever
// window it is for, as the system's own loop dispatches it.
bool InputForAnotherWindow(const QMSG& m, bool fromInput, HWND dialog) {
    return fromInput && m.hwnd && !IsWithin(m.hwnd, dialog);
}

void ShowDialog(Window& d) {
    QWidget* widget = d.widget;
    if (!widget) return;
    widget->show();
    if (Find(d.focusOnShow)) WinSetFocus(HWND_DESKTOP, d.focusOnShow);
}

}  // namespace

bool IsDialog(const Window& w) { return w.kind == Kind::Dialog; }

// The owner takes the keys again, as the system hands them back to it;
// without a window manager nobody else would.
void ActivateOwner(const Window& dialog) {
    Window* owner = Find(dialog.owner);
    if (!owner || !owner->widget) return;
    QWidget* top = owner->widget->window();
    if (top->isVisible()) top->activateWindow();
}

void DialogShown(Window& dialog) {
    if (dialog.dismissed) return;
    ShowDialog(dialog);
}

bool HandleDialogKey(HWND dialog, QObject* target, int qtKey, Qt::KeyboardModifiers mods) {
    return DialogKey(dialog, target, qtKey, mods, true);
}

bool IsDialogKey(HWND dialog, QObject* target, int qtKey, Qt::KeyboardModifiers mods) {
    return DialogKey(dialog, target, qtKey, mods, false);
}

}  // namespace pmlayer

using namespace pmlayer;

namespace {

HWND LoadDialog(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams, bool modal) {
    const DlgTemplate* t = FindDlgTemplate(hmod, idDlg);
    if (!t) return NULLHANDLE;
    return LoadDialogFromTemplate(hwndParent, hwndOwner, pfnDlgProc, *t, idDlg, pCreateParams, modal);
}

}  // namespace

// Qt makes a window modal only as it is shown: a modality set on a window
// already on the screen blocks nothing. A dialog run modally is therefore
// made modal before its template shows it.
HWND pmlayer::LoadDialogFromTemplate(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc,
                                     const DlgTemplate& dlgTemplate, ULONG idDlg, PVOID pCreateParams,
                                     bool modal) {
    if (!LayerStarted() || !pfnDlgProc) return NULLHANDLE;
    const DlgTemplate* t = &dlgTemplate;
    Window* parent = Find(hwndParent);

    auto record = std::make_unique<Window>();
    record->kind = Kind::Dialog;
    record->className = WC_FRAME;
    record->proc = pfnDlgProc;
    record->parent = parent ? hwndParent : HWND_DESKTOP;
    record->owner = Find(hwndOwner) ? hwndOwner : NULLHANDLE;
    record->id = static_cast<USHORT>(idDlg);
    record->style = t->style;
    record->text = SafeString(t->title);
    record->managedGeometry = true;
    record->cx = DialogUnitsToPixelsX(t->cx);
    record->cy = DialogUnitsToPixelsY(t->cy);
    const HWND dlg = AddWindow(std::move(record));
    if (!dlg) return NULLHANDLE;
    if (parent) parent->children.push_back(dlg);
    Window* d = Find(dlg);
    Window* ownerWindow = Find(hwndOwner);
    auto* widget = new DialogWidget(dlg, nullptr);
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (t->flCreateFlags & FCF_TITLEBAR) flags |= Qt::WindowTitleHint;
    if (t->flCreateFlags & FCF_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    widget->setWindowFlags(flags);
    if (modal) widget->setWindowModality(Qt::ApplicationModal);
    widget->setWindowTitle(ToQString(d->text));
    widget->setFixedSize(d->cx, d->cy);
    AttachWidget(*d, widget);
    widget->move(DialogPosition(ownerWindow, widget->size(), DialogUnitsToPixelsX(t->x),
                                DialogUnitsToPixelsY(t->y)));

    for (std::size_t i = 0; t->items && i < t->count; ++i) {
        const DlgItemTemplate& it = t->items[i];
        // Edges are converted, not sizes, so neighbouring controls stay neighbours.
        const LONG left = DialogUnitsToPixelsX(it.x), right = DialogUnitsToPixelsX(it.x + it.cx);
        const LONG bottom = DialogUnitsToPixelsY(it.y), top = DialogUnitsToPixelsY(it.y + it.cy);
        WinCreateWindow(dlg, it.className, it.text, it.style, left, bottom, right - left, top - bottom, dlg,
                        HWND_BOTTOM, it.id, nullptr, nullptr);
        if (!Find(dlg)) return NULLHANDLE;
    }
    NameDialogControls(dlg);

    d = Find(dlg);
    const HWND first = FirstTabStop(*d);
    const MRESULT focusSet = WinSendMsg(dlg, WM_INITDLG, MPFROMHWND(first), MPFROMP(pCreateParams));
    d = Find(dlg);
    if (!d) return NULLHANDLE;
    if (!focusSet && first) {
        d->focusOnShow = first;
        WinSetFocus(HWND_DESKTOP, first);
    }
    if ((t->style & WS_VISIBLE) && !d->dismissed) ShowDialog(*d);
    return dlg;
}

HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams) {
    return LoadDialog(hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg, pCreateParams, false);
}

ULONG WinProcessDlg(HWND hwndDlg) {
    Window* d = Find(hwndDlg);
    if (!d || !IsDialog(*d) || !d->widget) return DID_ERROR;
    if (!d->dismissed) {
        QWidget* widget = d->widget;
        if (widget->windowModality() != Qt::ApplicationModal) {
            // Loaded modeless and already shown: shown again, now modal.
            if (widget->isVisible()) widget->hide();
            widget->setWindowModality(Qt::ApplicationModal);
        }
        if (!widget->isVisible()) ShowDialog(*d);
        widget->raise();
        widget->activateWindow();
    }
    for (;;) {
        d = Find(hwndDlg);
        if (!d) return DID_ERROR;
        if (d->dismissed) break;
        QMSG m;
        bool fromInput = false;
        if (TakeMessage(&m, &fromInput)) {
            if (m.msg == WM_QUIT) {
                // The program is ending: the main loop must see the quit as well.
                WinPostQueueMsg(1, WM_QUIT, m.mp1, m.mp2);
                WinDismissDlg(hwndDlg, DID_ERROR);
                break;
            }
            if (!InputForAnotherWindow(m, fromInput, hwndDlg)) WinDispatchMsg(1, &m);
            continue;
        }
        d = Find(hwndDlg);
        if (!d || d->dismissed) continue;
        WaitUntil([hwndDlg]() {
            Window* w = Find(hwndDlg);
            return !w || w->dismissed;
        });
    }
    d = Find(hwndDlg);
    return d ? d->result : DID_ERROR;
}

ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams) {
    const HWND dlg = LoadDialog(hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg, pCreateParams, true);
    if (!dlg) return DID_ERROR;
    const ULONG result = WinProcessDlg(dlg);
    WinDestroyWindow(dlg);
    return result;
}

BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult) {
    Window* d = Find(hwndDlg);
    if (!d || !IsDialog(*d)) return FALSE;
    d->dismissed = true;
    d->result = usResult;
    if (d->widget) d->widget->hide();
    ActivateOwner(*d);
    WakeLoop();
    return TRUE;
}

MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* d = Find(hwndDlg);
    if (!d) return 0;
    switch (msg) {
        case WM_COMMAND:
            WinDismissDlg(hwndDlg, SHORT1FROMMP(mp1));
            return 0;
        case WM_CLOSE:
            WinPostMsg(hwndDlg, WM_COMMAND, MPFROM2SHORT(DID_CANCEL, 0), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
            return 0;
        case WM_INITDLG:
            return FALSE;
        default:
            return WinDefWindowProc(hwndDlg, msg, mp1, mp2);
    }
}

MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinSendMsg(WinWindowFromID(hwndDlg, idItem), msg, mp1, mp2);
}

BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText) {
    return WinSetWindowText(WinWindowFromID(hwndDlg, idItem), pszText);
}

ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG lMaxText, PSZ pszText) {
    const HWND item = WinWindowFromID(hwndDlg, idItem);
    if (!item) {
        if (pszText && lMaxText > 0) pszText[0] = 0;
        return 0;
    }
    return static_cast<ULONG>(WinQueryWindowText(item, lMaxText, pszText));
}
