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
//   word.
#include "platform/controls/mle_pane.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>

#include "platform/controls/cell_text_edit.h"
#include "platform/core/layer.h"

namespace pmlayer {

namespace {

class PaneWidget : public CellTextEdit {
public:
    PaneWidget(HWND hwnd, QWidget* parent) : CellTextEdit(parent), hwnd_(hwnd) {
        connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { ShowBar(); });
        connect(this, &QPlainTextEdit::selectionChanged, this, [this] { ShowBar(); });
        connect(this, &QPlainTextEdit::textChanged, this, [this] { ShowBar(); });
    }

    bool choiceLines = false;

    void ShowBar() {
        QList<QTextEdit::ExtraSelection> bars;
        const bool bar = choiceLines && !textCursor().hasSelection();
        if (bar && KeepCursorOnALine()) return;  // moved: the cursor's signal shows the bar
        SetCaretShown(!bar);
        if (bar) {
            QTextEdit::ExtraSelection bar;
            // With a full-width format a cursor without a selection stands for its whole line.
            bar.cursor = textCursor();
            bar.format.setBackground(palette().brush(QPalette::Active, QPalette::Highlight));
            bar.format.setForeground(palette().brush(QPalette::Active, QPalette::HighlightedText));
            bar.format.setProperty(QTextFormat::FullWidthSelection, true);
            bars.push_back(bar);
        }
        setExtraSelections(bars);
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
        const QPoint at = e->position().toPoint();
        const QTextCursor cursor = cursorForPosition(at);
        const QRectF line = blockBoundingGeometry(cursor.block()).translated(contentOffset());
        // Below the last line there is no choice to follow.
        if (at.y() < line.top() || at.y() >= line.bottom()) return;
        setTextCursor(cursor);
        NotifyOwner(hwnd_, MLN_CHOOSELINE);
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

    HWND hwnd_;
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

MRESULT QueryChoiceLines(const QPlainTextEdit& pane) {
    const auto* widget = dynamic_cast<const PaneWidget*>(&pane);
    return widget && widget->choiceLines ? TRUE : FALSE;
}

}  // namespace pmlayer
