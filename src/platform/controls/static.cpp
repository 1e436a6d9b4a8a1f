// Static controls (WC_STATIC): texts, group boxes and icons. They take no
// focus and no mouse input: a click on one belongs to the window under it.
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

#include "platform/core/layer.h"

namespace pmlayer {

namespace {

struct StaticState : ControlState {
    ULONG kind = SS_TEXT;

    void SetText(HWND hwnd, std::string_view text) override;
    // A text with what code page 437 lacks (a message box's file name).
    void SetTextUnicode(HWND hwnd, const QString& text) override;
    std::string TextUtf8(HWND hwnd) const override;
};

// A group box as the platform draws it: the frame's top edge runs through
// the middle of the caption, which stands on it a little in from the left,
// so the whole box below the caption's middle is room for the controls it
// frames. (Qt's styles put the frame below the caption, and the controls a
// template places in the lower part of the box then sit on its top edge.)
class GroupBox : public QGroupBox {
public:
    GroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QFontMetrics metrics(font());
        const QString caption = title();
        // An etched line; the styles' own group box frame makes room for a caption above it.
        const QRect frame = rect().adjusted(0, caption.isEmpty() ? 0 : metrics.height() / 2, 0, 0);
        qDrawShadeRect(&painter, frame, palette(), true, 1, 0);
        if (caption.isEmpty()) return;
        const int space = metrics.averageCharWidth() / 2;
        const QRect label(2 * space, 0, metrics.horizontalAdvance(caption) + 2 * space, metrics.height());
        painter.fillRect(label, palette().brush(QPalette::Window));
        style()->drawItemText(&painter, label, Qt::AlignCenter, palette(), isEnabled(), caption,
                              QPalette::WindowText);
    }
};

// "#n" names icon n.
ULONG IconId(std::string_view text) {
    if (text.size() < 2 || text[0] != '#') return 0;
    ULONG id = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9' || id > 0xFFFF) return 0;
        id = id * 10 + static_cast<ULONG>(text[i] - '0');
    }
    return id;
}

QString LabelText(ULONG style, std::string_view text, const CodePage& page) {
    if (!(style & DT_MNEMONIC)) return ToQString(text, page);
    std::string plain;
    for (char c : text)
        if (c != '~') plain.push_back(c);
    return ToQString(plain, page);
}

Qt::Alignment Alignment(ULONG style) {
    Qt::Alignment a = Qt::AlignLeft;
    if (style & DT_CENTER) a = Qt::AlignHCenter;
    if (style & DT_RIGHT) a = Qt::AlignRight;
    if (style & DT_VCENTER)
        a |= Qt::AlignVCenter;
    else if (style & DT_BOTTOM)
        a |= Qt::AlignBottom;
    else
        a |= Qt::AlignTop;
    return a;
}

void ShowIcon(QLabel& label, std::string_view text) {
    const IconTemplate* icon = FindIconTemplate(NULLHANDLE, IconId(text));
    if (icon)
        label.setPixmap(IconPixmap(*icon));
    else
        label.clear();
}

void StaticState::SetText(HWND hwnd, std::string_view text) {
    Window* w = Find(hwnd);
    if (!w || !w->widget) return;
    if (auto* box = qobject_cast<QGroupBox*>(w->widget.data())) {
        box->setTitle(LabelText(w->style | DT_MNEMONIC, text, *w->codePage));
    } else if (auto* label = qobject_cast<QLabel*>(w->widget.data())) {
        if (kind == SS_ICON)
            ShowIcon(*label, text);
        else if (kind == SS_TEXT)
            label->setText(LabelText(w->style, text, *w->codePage));
    }
}

void StaticState::SetTextUnicode(HWND hwnd, const QString& text) {
    Window* w = Find(hwnd);
    auto* label = w ? qobject_cast<QLabel*>(w->widget.data()) : nullptr;
    if (kind == SS_TEXT && label)
        label->setText(text);
    else
        SetText(hwnd, FromQString(text, CodePageOf(hwnd)));
}

std::string StaticState::TextUtf8(HWND hwnd) const {
    const Window* w = Find(hwnd);
    const auto* label = w ? qobject_cast<const QLabel*>(w->widget.data()) : nullptr;
    if (kind == SS_TEXT && label) return label->text().toStdString();
    return ControlState::TextUtf8(hwnd);
}

}  // namespace

void CreateStatic(Window& w, QWidget* parent) {
    auto state = std::make_unique<StaticState>();
    state->kind = w.style & SS_PRIMARYSTYLES;
    QWidget* widget = nullptr;
    if (state->kind == SS_GROUPBOX) {
        widget = new GroupBox(LabelText(w.style | DT_MNEMONIC, w.text, *w.codePage), parent);
        // A group box frames the controls in it: it lies under them.
        widget->lower();
    } else {
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        switch (state->kind) {
            case SS_ICON:
                label->setAlignment(Qt::AlignCenter);
                ShowIcon(*label, w.text);
                break;
            case SS_FGNDRECT:
            case SS_HALFTONERECT:
            case SS_BKGNDRECT:
                label->setAutoFillBackground(true);
                label->setBackgroundRole(state->kind == SS_FGNDRECT ? QPalette::WindowText : QPalette::Mid);
                break;
            default:
                state->kind = SS_TEXT;
                label->setText(LabelText(w.style, w.text, *w.codePage));
                label->setAlignment(Alignment(w.style));
                label->setWordWrap((w.style & DT_WORDBREAK) != 0);
                break;
        }
        widget = label;
    }
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    AttachWidget(w, widget);
    w.state = std::move(state);
}

MRESULT StaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) { return WinDefWindowProc(hwnd, msg, mp1, mp2); }

}  // namespace pmlayer
