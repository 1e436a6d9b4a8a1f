// What a screen reader is told, through Qt's accessibility (AT-SPI on Linux).
// Qt names a button, a check box or a menu item by its own text and reads a
// text pane's characters as they are; what it cannot know comes from here:
// - a control with no text of its own (an entry field, a list box, a
//   multi-line entry) in a dialog takes the caption of the group box drawn
//   around it, as a sighted user reads it, or else the dialog's title;
// - a window the program names (WinSetAccessibleName), such as the viewer's
//   text pane and link list;
// - a dialog is a dialog, not a plain panel.
// A new entry in the text pane is told by Qt itself (its text control sends
// the text removed and the text inserted), and so is the caret.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include "platform/core/layer.h"

namespace pmlayer {

namespace {

bool Encloses(const Window& outer, const Window& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.cx <= outer.x + outer.cx &&
           inner.y + inner.cy <= outer.y + outer.cy;
}

bool IsGroupBox(const Window& w) {
    return w.kind == Kind::Static && (w.style & SS_PRIMARYSTYLES) == SS_GROUPBOX && !w.text.empty();
}

QAccessibleInterface* DialogRole(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !widget->isWindow()) return nullptr;
    const Window* w = Find(HwndOfWidget(widget));
    if (!w || w->kind != Kind::Dialog || w->widget != widget) return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Dialog);
}

}  // namespace

void InstallAccessibleRoles() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(DialogRole);
}

void NameDialogControls(HWND dialog) {
    InstallAccessibleRoles();
    const Window* d = Find(dialog);
    if (!d) return;
    for (HWND child : d->children) {
        const Window* c = Find(child);
        if (!c || !c->widget || !c->widget->accessibleName().isEmpty()) continue;
        if (c->kind != Kind::EntryField && c->kind != Kind::ListBox && c->kind != Kind::Mle) continue;
        // The smallest group box around it.
        const Window* group = nullptr;
        for (HWND other : d->children) {
            const Window* g = Find(other);
            if (g && IsGroupBox(*g) && Encloses(*g, *c) && (!group || Encloses(*group, *g))) group = g;
        }
        c->widget->setAccessibleName(ToQString(group ? group->text : d->text).remove(QLatin1Char('~')));
    }
}

}  // namespace pmlayer

using namespace pmlayer;

BOOL WinSetAccessibleName(HWND hwnd, PCSZ name) {
    Window* w = Find(hwnd);
    if (!w || !w->widget) return FALSE;
    w->widget->setAccessibleName(ToQString(SafeString(name)));
    return TRUE;
}
