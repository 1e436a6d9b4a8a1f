// The entry field (WC_ENTRYFIELD), one line of text, over QLineEdit.
#include <QLineEdit>

#include "platform/core/layer.h"

namespace pmlayer {

namespace {

// Creates a QLineEdit for a window record and answers the EM_ messages sent to it.
// CreateEntryField builds the widget from the style bits, ties its textChanged signal to the
// changed flag and EN_CHANGE, and then gives the record its state. EntryFieldProc looks up widget
// and state on each call; if either is missing, the message gets the default handling. Text set
// through the state's overrides raises the same signal, so a new text from the program counts as a
// change too.
struct EntryFieldState : ControlState {
    bool changed = false;  // since the last EM_QUERYCHANGED

    void SetText(HWND hwnd, std::string_view text) override;
    std::string Text(HWND hwnd) const override;
    std::string TextUtf8(HWND hwnd) const override;
    void SetTextUnicode(HWND hwnd, const QString& text) override;
};

QLineEdit* WidgetOf(HWND hwnd) { return WidgetOfKind<QLineEdit>(hwnd, Kind::EntryField); }
EntryFieldState* StateOf(HWND hwnd) { return StateOfKind<EntryFieldState>(hwnd, Kind::EntryField); }

void EntryFieldState::SetText(HWND hwnd, std::string_view text) {
    if (QLineEdit* e = WidgetOf(hwnd)) e->setText(ToQString(text, CodePageOf(hwnd)));
}

std::string EntryFieldState::Text(HWND hwnd) const {
    QLineEdit* e = WidgetOf(hwnd);
    return e ? FromQString(e->text(), CodePageOf(hwnd)) : std::string();
}

void EntryFieldState::SetTextUnicode(HWND hwnd, const QString& text) {
    if (QLineEdit* e = WidgetOf(hwnd)) e->setText(text);
}

std::string EntryFieldState::TextUtf8(HWND hwnd) const {
    QLineEdit* e = WidgetOf(hwnd);
    return e ? e->text().toUtf8().toStdString() : std::string();
}

}  // namespace

void CreateEntryField(Window& w, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setMaxLength(ENTRYFIELD_DEFAULT_LIMIT);
    e->setFrame((w.style & ES_MARGIN) != 0);
    e->setReadOnly((w.style & ES_READONLY) != 0);
    if (w.style & ES_UNREADABLE) e->setEchoMode(QLineEdit::Password);
    if (w.style & ES_CENTER)
        e->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    else if (w.style & ES_RIGHT)
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setFocusPolicy((w.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // Set before textChanged is connected, so the initial text neither marks the field changed nor
    // sends EN_CHANGE. The length limit is already in force and cuts a longer text.
    e->setText(ToQString(w.text));
    const HWND hwnd = w.hwnd;
    // Only the handle is captured, and the state is looked up at each signal. The flag is raised
    // before the owner is told, so that EM_QUERYCHANGED asked while handling EN_CHANGE already
    // sees it.
    QObject::connect(e, &QLineEdit::textChanged, e, [hwnd]() {
        if (EntryFieldState* s = StateOf(hwnd)) s->changed = true;
        NotifyOwner(hwnd, EN_CHANGE);
    });
    AttachWidget(w, e);
    w.state = std::make_unique<EntryFieldState>();
}

MRESULT EntryFieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    QLineEdit* e = WidgetOf(hwnd);
    EntryFieldState* s = StateOf(hwnd);
    if (!e || !s) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
        case EM_SETTEXTLIMIT:
            e->setMaxLength(std::max<int>(0, SHORT1FROMMP(mp1)));
            return TRUE;
        case EM_QUERYCHANGED: {
            const bool was = s->changed;
            s->changed = false;
            return was ? TRUE : FALSE;
        }
        case EM_QUERYSEL: {
            // Without a selection both ends are the cursor: at position 5 the answer is 5 and 5.
            const int start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
            const int end = e->hasSelectedText() ? e->selectionEnd() : e->cursorPosition();
            return MRFROM2SHORT(static_cast<USHORT>(start), static_cast<USHORT>(end));
        }
        case EM_SETSEL: {
            const int len = static_cast<int>(e->text().size());
            // Both ends are cut to the text's length, as setSelection() ignores a start beyond it:
            // 0 and 100 on a text of 5 characters select 0 to 5.
            const int a = std::min<int>(SHORT1FROMMP(mp1), len), b = std::min<int>(SHORT2FROMMP(mp1), len);
            e->setSelection(a, b - a);
            return TRUE;
        }
        case EM_SETREADONLY: {
            const bool was = e->isReadOnly();
            e->setReadOnly(SHORT1FROMMP(mp1) != 0);
            return was ? TRUE : FALSE;
        }
        case EM_QUERYREADONLY:
            return e->isReadOnly() ? TRUE : FALSE;
        case EM_COPY:
            e->copy();
            return TRUE;
        case EM_CUT:
            e->cut();
            return TRUE;
        case EM_PASTE:
            e->paste();
            return TRUE;
        case EM_CLEAR:
            e->del();
            return TRUE;
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace pmlayer
