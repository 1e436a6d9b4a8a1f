// Buttons (WC_BUTTON): push buttons post WM_COMMAND (WM_HELP with BS_HELP)
// to their owner when clicked while enabled; check boxes send WM_CONTROL
// BN_CLICKED, and only BS_AUTOCHECKBOX changes its own check mark.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "platform/core/layer.h"

namespace pmlayer {

namespace {

// Pairs each button window with a Qt button widget, which CreateButton picks from the style bits,
// and a ButtonState that remembers the kind. The widget's clicked signal and PressButton both lead
// to Clicked, which looks the window up by its handle and chooses the message for the owner.
// ButtonProc answers BM_* messages from the widget, so the check mark, pressed look and default
// flag are held by Qt.
struct ButtonState : ControlState {
    ULONG kind = BS_PUSHBUTTON;  // the primary style

    void SetText(HWND hwnd, std::string_view text) override;
};

// A check box that leaves its check mark to the owner.
class ManualCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // Qt calls this on a click before it emits clicked; doing nothing keeps the mark until
    // BM_SETCHECK sets it, while the click is still reported.
    void nextCheckState() override {}
};

class ManualRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void nextCheckState() override {}
};

ButtonState* StateOf(HWND hwnd) { return StateOfKind<ButtonState>(hwnd, Kind::Button); }
QAbstractButton* WidgetOf(HWND hwnd) { return WidgetOfKind<QAbstractButton>(hwnd, Kind::Button); }

bool IsPush(ULONG kind) { return kind == BS_PUSHBUTTON; }

void Clicked(HWND hwnd) {
    Window* w = Find(hwnd);
    ButtonState* s = StateOf(hwnd);
    if (!w || !s) return;
    if (IsPush(s->kind)) {
        const ULONG msg = (w->style & BS_HELP) ? WM_HELP : WM_COMMAND;
        // The second parameter has the source in its low half and TRUE in its high half:
        // CMDSRC_PUSHBUTTON + 0x10000.
        PostInputMessage(w->owner, msg, MPFROM2SHORT(w->id, 0), MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
    } else {
        NotifyOwner(hwnd, BN_CLICKED);
    }
}

void ButtonState::SetText(HWND hwnd, std::string_view text) {
    if (QAbstractButton* b = WidgetOf(hwnd)) b->setText(MnemonicText(text, CodePageOf(hwnd)));
}

}  // namespace

void CreateButton(Window& w, QWidget* parent) {
    auto state = std::make_unique<ButtonState>();
    state->kind = w.style & BS_PRIMARYSTYLES;
    QAbstractButton* b = nullptr;
    switch (state->kind) {
        case BS_CHECKBOX: b = new ManualCheckBox(parent); break;
        case BS_AUTOCHECKBOX: b = new QCheckBox(parent); break;
        case BS_RADIOBUTTON: b = new ManualRadioButton(parent); break;
        case BS_AUTORADIOBUTTON: b = new QRadioButton(parent); break;
        default: {
            auto* push = new QPushButton(parent);
            // In a QDialog, Qt would otherwise let a push button with the focus take over as the
            // default.
            push->setAutoDefault(false);
            // Other primary styles fall back to a push button, so IsPush agrees with the widget's
            // class.
            state->kind = BS_PUSHBUTTON;
            push->setDefault((w.style & BS_DEFAULT) != 0);
            b = push;
            break;
        }
    }
    // Qt radio buttons clear their siblings by themselves; here the owner sets every mark, so that
    // must be off.
    if (b->autoExclusive() && (state->kind == BS_RADIOBUTTON)) b->setAutoExclusive(false);
    b->setText(MnemonicText(w.text));
    if (w.style & BS_NOPOINTERFOCUS)
        b->setFocusPolicy((w.style & WS_TABSTOP) ? Qt::TabFocus : Qt::NoFocus);
    else
        b->setFocusPolicy((w.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // The lambda keeps the handle, not a reference to w, so a late click finds no window in
    // Clicked and is dropped.
    const HWND hwnd = w.hwnd;
    QObject::connect(b, &QAbstractButton::clicked, b, [hwnd]() { Clicked(hwnd); });
    AttachWidget(w, b);
    w.state = std::move(state);
}

// BS_DEFAULT, or as BM_SETDEFAULT set it.
bool IsDefaultPushButton(HWND hwnd) {
    auto* push = qobject_cast<QPushButton*>(WidgetOf(hwnd));
    return push && push->isDefault();
}

bool IsPushButton(HWND hwnd) {
    ButtonState* s = StateOf(hwnd);
    return s && IsPush(s->kind);
}

// Calls Clicked without the widget's click(), so unlike BM_CLICK it changes no check mark.
void PressButton(HWND hwnd) {
    QAbstractButton* b = WidgetOf(hwnd);
    if (b && b->isEnabled()) Clicked(hwnd);
}

MRESULT ButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    QAbstractButton* b = WidgetOf(hwnd);
    ButtonState* s = StateOf(hwnd);
    if (!b || !s) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
        case BM_SETCHECK: {
            const MRESULT previous = b->isChecked() ? 1 : 0;
            if (!IsPush(s->kind)) {
                // A mark set by message emits no toggled signal. Only the low 16 bits of mp1
                // count: 2 checks the button, 0x10000 clears it.
                const QSignalBlocker block(b);
                b->setCheckable(true);
                b->setChecked(SHORT1FROMMP(mp1) != 0);
            }
            return previous;
        }
        case BM_QUERYCHECK:
            return (!IsPush(s->kind) && b->isChecked()) ? 1 : 0;
        case BM_CLICK:
            if (b->isEnabled()) b->click();
            return 0;
        case BM_SETDEFAULT:
            if (auto* push = qobject_cast<QPushButton*>(b)) push->setDefault(mp1 != 0);
            return TRUE;
        case BM_QUERYHILITE:
            return b->isDown() ? TRUE : FALSE;
        case BM_SETHILITE: {
            const MRESULT was = b->isDown() ? TRUE : FALSE;
            b->setDown(mp1 != 0);
            return was;
        }
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace pmlayer
