// The text pane's widget. What it adds to QPlainTextEdit:
// - Tab and Shift+Tab stay in a read-only pane (they change nothing there),
//   unless the pane has MLS_IGNORETAB;
// - with choice lines on, the cursor line carries a bar across the pane's
//   width, like the highlight of a menu, so the reader sees which line Enter
//   follows. The bar is drawn beside the text, not selected: the selection
//   the program reads stays what it was. While text is marked the bar gives
//   way to the marking. The bar stays on the lines of the text: the empty
//   place after the last line end (where Ctrl+End, a click below the text
//   or Down on the last line would put the cursor) is no line, and the
//   cursor goes back to the start of the last line instead. While the bar
//   shows, the text caret does not: the bar marks the line;
// - with choice lines on, a double click on a line puts the cursor there
//   and tells the owner (WM_CONTROL, MLN_CHOOSELINE) instead of marking a
//   word; a middle click, or a double click with Shift, does the same with
//   MLN_CHOOSELINENEW (the choice for a new window);
// - the places of a text looked for are marked (MLM_MARKMATCHES) in a
//   colour paler than the selection, until the text changes;
// - Ctrl with the wheel does not zoom the pane: each step tells the owner
//   (MLN_ZOOMIN, MLN_ZOOMOUT), which changes the font through its own steps;
// - a context menu asked for (right click, Menu key) is the owner's
//   (WM_CONTEXTMENU).
#include "platform/controls/mle_pane.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/controls/cell_text_edit.h"
#include "platform/core/layer.h"

namespace pmlayer {

namespace {

// One wheel step, as Qt counts a notch of a mouse wheel.
constexpr int kWheelStep = 120;

// WCAG's relative luminance and contrast ratio.
double Luminance(const QColor& c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Distance(const QColor& a, const QColor& b) {
    const double dr = a.red() - b.red(), dg = a.green() - b.green(), db = a.blue() - b.blue();
    return std::sqrt(dr * dr + dg * dg + db * db);
}

QColor Mix(const QColor& from, const QColor& to, double share) {
    auto mix = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

class PaneWidget : public CellTextEdit {
public:
    PaneWidget(HWND hwnd, QWidget* parent) : CellTextEdit(parent), hwnd_(hwnd) {
        connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { ShowBar(); });
        connect(this, &QPlainTextEdit::selectionChanged, this, [this] { ShowBar(); });
        // Marks name places in the text they were made for. Their cursors
        // must not end inside the edit that changed the text: the document is
        // still walking its cursors then (setPlainText clears it in steps, and
        // tells of each). They are let go once the edit is over.
        connect(this, &QPlainTextEdit::textChanged, this, [this] {
            if (marks_.isEmpty()) return ShowBar();
            retired_ += marks_;
            marks_.clear();
            ShowBar();
            QTimer::singleShot(0, this, [this] { retired_.clear(); });
        });
    }

    bool choiceLines = false;

    void ShowBar() {
        QList<QTextEdit::ExtraSelection> shown;
        const bool showBar = choiceLines && !textCursor().hasSelection();
        if (showBar && KeepCursorOnALine()) return;  // moved: the cursor's signal shows the bar
        SetCaretShown(!showBar);
        if (showBar) {
            QTextEdit::ExtraSelection bar;
            // With a full-width format a cursor without a selection stands for its whole line.
            bar.cursor = textCursor();
            bar.format.setBackground(palette().brush(QPalette::Active, QPalette::Highlight));
            bar.format.setForeground(palette().brush(QPalette::Active, QPalette::HighlightedText));
            bar.format.setProperty(QTextFormat::FullWidthSelection, true);
            shown.push_back(bar);
        }
        if (!marks_.isEmpty()) {
            // Over the bar; the text keeps its own colour.
            const QColor colour = MatchMarkColour(palette().color(QPalette::Base), palette().color(QPalette::Text),
                                                  palette().color(QPalette::Active, QPalette::Highlight));
            // Copies of the marks' own cursors: none is made or ended here,
            // which may run in the middle of an edit.
            for (const QTextCursor& m : marks_) {
                QTextEdit::ExtraSelection mark;
                mark.cursor = m;
                mark.format.setBackground(colour);
                shown.push_back(mark);
            }
        }
        setExtraSelections(shown);
    }

    // Marks every place of `needle`; returns how many.
    LONG MarkMatches(const QString& needle, Qt::CaseSensitivity cs) {
        marks_.clear();
        if (!needle.isEmpty()) {
            QString hay = document()->toRawText();
            hay.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
            const qsizetype length = document()->characterCount() - 1;
            for (qsizetype at = hay.indexOf(needle, 0, cs); at >= 0 && at + needle.size() <= length;
                 at = hay.indexOf(needle, at + needle.size(), cs)) {
                QTextCursor mark(document());
                mark.setPosition(static_cast<int>(at));
                mark.setPosition(static_cast<int>(at + needle.size()), QTextCursor::KeepAnchor);
                marks_.push_back(mark);
            }
        }
        ShowBar();
        return static_cast<LONG>(marks_.size());
    }

    LONG QueryMark(LONG index, IPT* start) const {
        if (index < 0 || index >= marks_.size()) return 0;
        const QTextCursor& mark = marks_[index];
        if (start) *start = mark.selectionStart();
        return mark.selectionEnd() - mark.selectionStart();
    }

protected:
    bool focusNextPrevChild(bool next) override {
        if (KeepsTab()) return false;
        return QPlainTextEdit::focusNextPrevChild(next);
    }

    void keyPressEvent(QKeyEvent* e) override {
        const bool tab = e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
        if (tab && KeepsTab() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Taken here, or the window around the pane would move the focus on.
            e->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }

    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (!choiceLines || e->button() != Qt::LeftButton) {
            QPlainTextEdit::mouseDoubleClickEvent(e);
            return;
        }
        const bool newWindow = (e->modifiers() & Qt::ShiftModifier) != 0;
        if (PutCursorOnLine(e->position().toPoint())) NotifyOwner(hwnd_, newWindow ? MLN_CHOOSELINENEW : MLN_CHOOSELINE);
    }

    void mousePressEvent(QMouseEvent* e) override {
        // The middle button pastes nowhere in a pane that is read-only, and
        // marks nothing: it chooses.
        if (e->button() == Qt::MiddleButton) return e->accept();
        // The line clicked is the one the context menu's commands take.
        if (e->button() == Qt::RightButton && choiceLines && !textCursor().hasSelection())
            PutCursorOnLine(e->position().toPoint());
        QPlainTextEdit::mousePressEvent(e);
    }

    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::MiddleButton) return QPlainTextEdit::mouseReleaseEvent(e);
        e->accept();
        if (choiceLines && PutCursorOnLine(e->position().toPoint())) NotifyOwner(hwnd_, MLN_CHOOSELINENEW);
    }

    void wheelEvent(QWheelEvent* e) override {
        if (!(e->modifiers() & Qt::ControlModifier)) {
            wheelTurned_ = 0;
            return QPlainTextEdit::wheelEvent(e);
        }
        e->accept();
        // A touchpad turns in small pieces: a step is made of a notch's worth.
        wheelTurned_ += e->angleDelta().y();
        while (std::abs(wheelTurned_) >= kWheelStep) {
            const bool in = wheelTurned_ > 0;
            wheelTurned_ += in ? -kWheelStep : kWheelStep;
            NotifyOwner(hwnd_, in ? MLN_ZOOMIN : MLN_ZOOMOUT);
        }
    }

    void contextMenuEvent(QContextMenuEvent* e) override {
        e->accept();
        Window* w = Find(hwnd_);
        if (!w) return;
        const bool pointer = e->reason() == QContextMenuEvent::Mouse;
        const QPoint at = pointer ? mapFromGlobal(e->globalPos()) : viewport()->mapTo(this, cursorRect().bottomLeft());
        const USHORT x = static_cast<USHORT>(std::max(0, at.x()));
        const USHORT y = static_cast<USHORT>(std::max(0, height() - 1 - at.y()));
        WinSendMsg(w->owner, WM_CONTEXTMENU, MPFROM2SHORT(x, y), MPFROM2SHORT(0, pointer ? TRUE : FALSE));
    }

    void changeEvent(QEvent* e) override {
        CellTextEdit::changeEvent(e);
        if (e->type() == QEvent::PaletteChange) ShowBar();
    }

private:
    bool KeepsTab() const { return isReadOnly() && !tabChangesFocus(); }

    // Moves a cursor that stands after the last line end to the start of the
    // last line; true when it moved.
    bool KeepCursorOnALine() {
        const QTextBlock block = textCursor().block();
        if (block.next().isValid() || block.length() > 1 || !block.previous().isValid()) return false;
        QTextCursor onLine(block.previous());
        setTextCursor(onLine);
        return true;
    }

    // Puts the cursor on the line at `at` (viewport coordinates); false below
    // the last line, where there is no choice.
    bool PutCursorOnLine(const QPoint& at) {
        const QTextCursor cursor = cursorForPosition(at);
        const QRectF line = blockBoundingGeometry(cursor.block()).translated(contentOffset());
        if (at.y() < line.top() || at.y() >= line.bottom()) return false;
        setTextCursor(cursor);
        return true;
    }

    HWND hwnd_;
    QList<QTextCursor> marks_;    // each selects a place, in text order
    QList<QTextCursor> retired_;  // marks of a text just changed, let go after the edit
    int wheelTurned_ = 0;  // of a step not yet made, with Ctrl held
};

}  // namespace

QPlainTextEdit* NewPaneWidget(HWND hwnd, QWidget* parent) { return new PaneWidget(hwnd, parent); }

MRESULT SetChoiceLines(QPlainTextEdit& pane, bool on) {
    auto* widget = dynamic_cast<PaneWidget*>(&pane);
    if (!widget) return FALSE;
    const bool was = widget->choiceLines;
    widget->choiceLines = on;
    widget->ShowBar();
    return was ? TRUE : FALSE;
}

QColor MatchMarkColour(const QColor& base, const QColor& text, const QColor& highlight) {
    const double own = (std::max(Luminance(base), Luminance(text)) + 0.05) /
                       (std::min(Luminance(base), Luminance(text)) + 0.05);
    // As readable as the colours chosen allow, and no less than WCAG's 4.5
    // where they give more; and far enough from the background to be seen.
    const double wanted = std::min(4.5, own * 0.8);
    constexpr double kSeen = 48;
    const QColor hues[] = {highlight, QColor(255, 200, 0), QColor(0, 190, 255), QColor(255, 96, 200)};
    for (const QColor& hue : hues) {
        if (Distance(hue, base) < kSeen) continue;
        for (double share = 0.45; share >= 0.2; share -= 0.05) {
            const QColor mark = Mix(base, hue, share);
            const double contrast = (std::max(Luminance(mark), Luminance(text)) + 0.05) /
                                    (std::min(Luminance(mark), Luminance(text)) + 0.05);
            if (contrast >= wanted && Distance(mark, base) >= kSeen && Distance(mark, highlight) >= kSeen) return mark;
        }
    }
    return Mix(base, highlight, 0.3);
}

MRESULT MarkMatches(QPlainTextEdit& pane, const QString& needle, bool caseSensitive) {
    auto* widget = dynamic_cast<PaneWidget*>(&pane);
    if (!widget) return 0;
    return MRFROMLONG(widget->MarkMatches(needle, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive));
}

MRESULT QueryMark(const QPlainTextEdit& pane, LONG index, IPT* start) {
    const auto* widget = dynamic_cast<const PaneWidget*>(&pane);
    return widget ? MRFROMLONG(widget->QueryMark(index, start)) : 0;
}

MRESULT QueryChoiceLines(const QPlainTextEdit& pane) {
    const auto* widget = dynamic_cast<const PaneWidget*>(&pane);
    return widget && widget->choiceLines ? TRUE : FALSE;
}

}  // namespace pmlayer
