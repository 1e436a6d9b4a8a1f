// Accelerator tables and the keyboard filter: a key pressed anywhere in a
// frame is looked up in the frame's table before the focused control sees
// it; in a dialog the dialog keys (Enter, Esc, Tab, arrows) come first.
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <map>

#include "platform/core/layer.h"

namespace pmlayer {

namespace {

std::map<HACCEL, const AccelTableTemplate*>& Tables() {
    static std::map<HACCEL, const AccelTableTemplate*> tables;
    return tables;
}

bool SameChar(USHORT a, USHORT b) {
    auto fold = [](USHORT c) -> USHORT {
        return (c >= 'A' && c <= 'Z') ? static_cast<USHORT>(c - 'A' + 'a') : c;
    };
    return fold(a) == fold(b);
}

bool RowMatches(const ACCEL& row, const PmKey& k) {
    const bool ctrl = (k.kc & KC_CTRL) != 0, alt = (k.kc & KC_ALT) != 0,
               shift = (k.kc & KC_SHIFT) != 0;
    if (((row.fs & AF_CONTROL) != 0) != ctrl) return false;
    if (((row.fs & AF_ALT) != 0) != alt) return false;
    if (row.fs & AF_VIRTUALKEY) {
        if (((row.fs & AF_SHIFT) != 0) != shift) return false;
        return k.vk != 0 && k.vk == row.key;
    }
    if (row.fs & AF_SCANCODE) {
        if (((row.fs & AF_SHIFT) != 0) != shift) return false;
        return k.scan != 0 && k.scan == row.key;
    }
    if (row.fs & AF_CHAR) return k.ch != 0 && SameChar(k.ch, row.key);
    return false;
}

// The row of the frame's table that the key means, or null.
const ACCEL* FindRow(const Window& frame, const PmKey& k) {
    const AccelTableTemplate* t = AccelTableOf(frame.accel);
    if (!t || !t->keys) return nullptr;
    for (std::size_t i = 0; i < t->count; ++i)
        if (RowMatches(t->keys[i], k)) return &t->keys[i];
    return nullptr;
}

// The top window (a frame, a dialog) of the widget a key goes to.
Window* TopWindowOf(QObject* target) {
    QWidget* widget = qobject_cast<QWidget*>(target);
    return widget ? Find(HwndOfWidget(widget->window())) : nullptr;
}

void RunAccelerator(Window& frame, const ACCEL& row) {
    // A command of a disabled menu item does nothing; a command with no menu item always works.
    const LONG attr = frame.menu ? MenuItemAttributes(frame.menu, row.cmd) : -1;
    if (attr >= 0 && (attr & MIA_DISABLED)) return;
    const HWND target = Find(frame.client) ? frame.client : frame.hwnd;
    ULONG msg = WM_COMMAND;
    if (row.fs & AF_SYSCOMMAND) msg = WM_SYSCOMMAND;
    if (row.fs & AF_HELP) msg = WM_HELP;
    PostInputMessage(target, msg, MPFROM2SHORT(row.cmd, 0),
                     MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
}

class KeyFilter : public QObject {
protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // F1 belongs to the help manager wherever help is tied to the window.
        if (HelpKey(target, key->key(), key->modifiers(), type == QEvent::KeyPress)) {
            event->accept();
            return true;
        }
        Window* top = TopWindowOf(target);
        if (!top) return false;
        if (top->kind == Kind::Frame) {
            const PmKey k = TranslateKey(key->key(), key->modifiers(), key->text(),
                                         key->nativeScanCode());
            // While the action bar is selected, its keys (Enter, Esc, the
            // arrows, the mnemonics) are the bar's.
            const bool onActionBar = qobject_cast<QMenuBar*>(target) != nullptr;
            const ACCEL* row = onActionBar ? nullptr : FindRow(*top, k);
            if (!row && k.vk == VK_F10 && (k.kc & (KC_SHIFT | KC_CTRL | KC_ALT)) == 0) {
                if (type == QEvent::ShortcutOverride) {
                    event->accept();
                    return true;
                }
                ToggleActionBarSelection(top->hwnd);
                return true;
            }
            if (!row) return false;
            if (type == QEvent::ShortcutOverride) {
                // Claim the key, so that no Qt shortcut takes it before the key press.
                event->accept();
                return true;
            }
            RunAccelerator(*top, *row);
            return true;
        }
        if (IsDialog(*top)) {
            if (type == QEvent::ShortcutOverride) {
                if (!IsDialogKey(top->hwnd, target, key->key(), key->modifiers())) return false;
                event->accept();
                return true;
            }
            return HandleDialogKey(top->hwnd, target, key->key(), key->modifiers());
        }
        return false;
    }
};

KeyFilter* g_filter = nullptr;

}  // namespace

const AccelTableTemplate* AccelTableOf(HACCEL haccel) {
    auto it = Tables().find(haccel);
    return it == Tables().end() ? nullptr : it->second;
}

void InstallKeyFilter() {
    if (g_filter || !QCoreApplication::instance()) return;
    g_filter = new KeyFilter;
    QCoreApplication::instance()->installEventFilter(g_filter);
}

void RemoveKeyFilter() {
    if (!g_filter) return;
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(g_filter);
    delete g_filter;
    g_filter = nullptr;
}

}  // namespace pmlayer

using namespace pmlayer;

HACCEL WinLoadAccelTable(HAB, HMODULE hmod, ULONG idAccelTable) {
    const AccelTableTemplate* t = FindAccelTemplate(hmod, idAccelTable);
    if (!t) return NULLHANDLE;
    static HACCEL next = 1;
    const HACCEL h = next++;
    Tables()[h] = t;
    return h;
}

BOOL WinSetAccelTable(HAB, HACCEL haccel, HWND hwndFrame) {
    Window* w = Find(hwndFrame);
    if (!w || w->kind != Kind::Frame) return FALSE;
    if (haccel && !AccelTableOf(haccel)) return FALSE;
    w->accel = haccel;
    return TRUE;
}

HACCEL WinQueryAccelTable(HAB, HWND hwndFrame) {
    Window* w = Find(hwndFrame);
    return w && w->kind == Kind::Frame ? w->accel : NULLHANDLE;
}

ULONG WinCopyAccelTable(HACCEL haccel, ACCEL* rows, ULONG cMax) {
    const AccelTableTemplate* t = AccelTableOf(haccel);
    if (!t || !t->keys) return 0;
    for (std::size_t i = 0; rows && i < t->count && i < cMax; ++i) rows[i] = t->keys[i];
    return static_cast<ULONG>(t->count);
}
