// Static controls (WC_STATIC): texts, group boxes and icons. They take no
// focus and no mouse input: a click on one belongs to the window under it.
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QStyle>
#include <cmath>
#include <qdrawutil.h>

#include "platform/controls/cell_glyphs.h"
#include "platform/core/layer.h"

namespace pmlayer {

namespace {

// A text static given a fixed-pitch font with the size 0 (WinSetPresParam):
// its characters stand in cells of the font's whole-pixel advance and the
// label's full height, and the line and box characters are drawn fitted to
// them, so that a frame drawn over several such statics one above the
// other joins up. The size is the largest whose lines fit the label.
class StaticLabel : public QLabel {
public:
    explicit StaticLabel(QWidget* parent) : QLabel(parent) {}

    void SetCellFace(const QString& family) {
        cellFamily_ = family;
        Refit();
    }

    // The text changed: its cells may need a smaller size.
    void Refit() {
        FitCellFont();
        update();
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QLabel::resizeEvent(e);
        FitCellFont();
    }

    void paintEvent(QPaintEvent* e) override {
        if (cellFamily_.isEmpty()) return QLabel::paintEvent(e);
        QPainter painter(this);
        painter.setFont(cellFont_);
        const QString shown = text();
        const int advance = CellAdvance();
        const int width = advance * static_cast<int>(shown.size());
        int x = 0;
        if (alignment() & Qt::AlignHCenter) x = (this->width() - width) / 2;
        if (alignment() & Qt::AlignRight) x = this->width() - width;
        const QColor colour = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
        painter.setPen(colour);
        const qreal dpr = devicePixelRatioF();
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const QRect cell(x + static_cast<int>(i) * advance, 0, advance, height());
            const char16_t c = shown[i].unicode();
            if (!IsCellGlyph(c)) {
                painter.drawText(cell, Qt::AlignCenter, QString(shown[i]));
                continue;
            }
            // The glyphs are drawn in device pixels.
            painter.save();
            painter.scale(1 / dpr, 1 / dpr);
            const QRect device(std::lround(cell.x() * dpr), 0, std::lround((cell.x() + advance) * dpr) - std::lround(cell.x() * dpr),
                               std::lround(height() * dpr));
            DrawCellGlyph(painter, c, device, CellStrokeWidth(device.height()), colour);
            painter.restore();
        }
    }

private:
    int CellAdvance() const {
        return std::max(1, static_cast<int>(std::lround(QFontMetricsF(cellFont_).horizontalAdvance(QChar(0x2500)))));
    }

    // The largest pixel size whose lines fit the label's height and whose
    // cells of the text fit its width.
    void FitCellFont() {
        if (cellFamily_.isEmpty()) return;
        const qsizetype chars = std::max<qsizetype>(1, text().size());
        QFont f(cellFamily_);
        f.setStyleHint(QFont::Monospace);
        int size = 4;
        for (int candidate = 4; candidate <= 96; ++candidate) {
            f.setPixelSize(candidate);
            const QFontMetricsF m(f);
            const qreal advance = std::round(m.horizontalAdvance(QChar(0x2500)));
            if (m.height() > height() || advance * static_cast<qreal>(chars) > width()) break;
            size = candidate;
        }
        f.setPixelSize(size);
        cellFont_ = f;
    }

    QString cellFamily_;  // empty: a plain label
    QFont cellFont_;
};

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
        // The bound is tested before the multiplication, so id can reach at most 65535 * 10 + 9 =
        // 655359 and cannot overflow. One stray character makes the whole text name no icon:
        // "#12a" gives 0.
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
    // Tested after DT_CENTER, so right wins when both bits are set.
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
        if (auto* cells = dynamic_cast<StaticLabel*>(label)) cells->Refit();
    }
}

void StaticState::SetTextUnicode(HWND hwnd, const QString& text) {
    Window* w = Find(hwnd);
    auto* label = w ? qobject_cast<QLabel*>(w->widget.data()) : nullptr;
    if (kind == SS_TEXT && label) {
        label->setText(text);
        if (auto* cells = dynamic_cast<StaticLabel*>(label)) cells->Refit();
    } else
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
        auto* label = new StaticLabel(parent);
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

bool SetStaticCellFace(HWND hwnd, const QString& family) {
    Window* w = Find(hwnd);
    const auto* state = StateOfKind<StaticState>(hwnd, Kind::Static);
    auto* label = state && state->kind == SS_TEXT ? dynamic_cast<StaticLabel*>(w->widget.data()) : nullptr;
    if (!label) return false;
    label->SetCellFace(family);
    return true;
}

}  // namespace pmlayer
