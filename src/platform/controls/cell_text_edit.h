#pragma once
// Inside the layer: the text view under the text pane. A QPlainTextEdit
// that draws the box-drawing, block and shade characters of code page 437
// itself, as geometry fitted to each character's cell (cell_glyphs), instead
// of taking them from the font:
// - the font's own glyphs of these characters are never drawn (they are
//   given a transparent colour in each line's layout, and a selection keeps
//   it for them), so nothing of an anti-aliased glyph shows around a cell;
// - the font is spaced so that a character's advance is a whole number of
//   pixels: cells line up from line to line and column to column;
// - each cell is drawn in the colour its text would have: the text colour,
//   or a selection's (the marking, the bar of a choice line).
// The text itself, copying and everything else stay QPlainTextEdit's.
#include <QPlainTextEdit>
#include <QTextBlock>

namespace pmlayer {

class CellTextEdit : public QPlainTextEdit {
public:
    explicit CellTextEdit(QWidget* parent);

    // setPlainText of a text whose lines end in '\n', which is then looked
    // through for cells where it is rather than copied out of the document.
    void SetText(const QString& text);

    // Whether the text caret is drawn (it is by default). Hidden, it still
    // stands where it stood and moves as ever; only its mark is not drawn.
    void SetCaretShown(bool shown);
    bool CaretShown() const { return caretShown_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void MarkCells(int from, int added);
    void MarkBlock(QTextBlock& block);
    void FitFontToCells();

    const QString* settingText_ = nullptr;  // the text SetText is setting
    bool caretShown_ = true;
    qreal cellAdvance_ = 0;  // of a line character in the document's font
};

// setPlainText, through CellTextEdit::SetText where `edit` is one.
void SetEditText(QPlainTextEdit& edit, const QString& text);

}  // namespace pmlayer
