// The text view that draws the line, block and shade characters of code
// page 437 itself.
//
// Painting goes as QPlainTextEdit's own does (block by block: block
// background, selections, the text, the cursor), with one addition for a
// line that holds cell characters: after its text the cells are drawn over
// it, in device pixels. Their glyphs from the font are transparent in the
// line's layout formats; a selection would give them its text colour, so a
// selection over such a line is cut into pieces, and the pieces over cell
// characters keep the transparent colour.
#include "platform/controls/cell_text_edit.h"

#include <QAbstractTextDocumentLayout>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/controls/cell_glyphs.h"

namespace pmlayer {

namespace {

// The user state of a block whose layout carries the formats of its cells.
constexpr int kBlockWithCells = 0x2500;

using Ranges = QList<QTextLayout::FormatRange>;

QTextCharFormat HiddenGlyph() {
    QTextCharFormat f;
    f.setForeground(QBrush(Qt::transparent));
    return f;
}

// The runs of cell characters in a line of text, as layout formats that
// hide their glyphs.
Ranges CellRuns(const QString& text) {
    Ranges runs;
    // Made for a line that has cells only: a format is an allocation.
    QTextCharFormat hidden;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        if (!IsCellGlyph(text[i].unicode())) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < n && IsCellGlyph(text[end].unicode())) ++end;
        if (runs.isEmpty()) hidden = HiddenGlyph();
        runs.push_back({static_cast<int>(i), static_cast<int>(end - i), hidden});
        i = end;
    }
    return runs;
}

// A selection cut where cell runs begin and end; the pieces over cells keep
// the transparent glyph colour. The first and last piece keep the
// selection's own ends, which may lie outside the block.
void AppendCut(Ranges& out, const QTextLayout::FormatRange& sel, const Ranges& cells) {
    QTextCharFormat overCells = sel.format;
    overCells.setForeground(QBrush(Qt::transparent));
    const int end = sel.start + sel.length;
    int at = sel.start;
    for (const QTextLayout::FormatRange& run : cells) {
        const int from = std::max(run.start, at), to = std::min(run.start + run.length, end);
        if (to <= from) continue;
        if (from > at) out.push_back({at, from - at, sel.format});
        out.push_back({from, to - from, overCells});
        at = to;
    }
    if (at < end || at == sel.start) out.push_back({at, end - at, sel.format});
}

// What QTextLayout::draw adds to a full-width selection beyond the text of
// the lines it covers: the rest of the line to the right where the
// selection goes on past the line, and to the left where it began before.
void FillFullWidth(QPainter& painter, const QTextLayout& layout, const QPointF& origin,
                   const QTextLayout::FormatRange& sel, const QRect& clip) {
    const QBrush brush = sel.format.background();
    if (brush.style() == Qt::NoBrush) return;
    const int lines = layout.lineCount();
    for (int i = 0; i < lines; ++i) {
        const QTextLine line = layout.lineAt(i);
        const int from = line.textStart();
        const int length = line.textLength() + (i == lines - 1 ? 1 : 0);  // the line end
        if (from > sel.start + sel.length || from + length <= sel.start) continue;
        const bool startsInLine = from <= sel.start;
        const bool endsInLine = sel.start + sel.length < from + length;
        const QRectF text = line.naturalTextRect().translated(origin);
        const QRectF whole = line.rect().translated(origin);
        const qreal top = text.top(), height = std::ceil(text.bottom()) - text.top();
        if (!endsInLine) {
            const qreal right = clip.right() + 1;
            if (right > text.right()) painter.fillRect(QRectF(text.right(), top, right - text.right(), height), brush);
        }
        if (!startsInLine && text.left() > whole.left())
            painter.fillRect(QRectF(whole.left(), top, text.left() - whole.left(), height), brush);
    }
}

// Draws the cells of one block over its text, in device pixels. The
// rectangles of lines and blocks are gathered by colour and filled together.
class CellPainter {
public:
    CellPainter(QPainter& painter, qreal dpr, const QColor& text, qreal advance)
        : painter_(painter), dpr_(dpr), text_(text), advance_(advance) {}

    void DrawBlock(const QTextBlock& block, const QTextLayout& layout, const QPointF& origin,
                   const Ranges& cells, const Ranges& selections, const QRect& clip) {
        painter_.save();
        painter_.setTransform(QTransform::fromScale(1 / dpr_, 1 / dpr_), true);
        const QString text = block.text();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            const qreal top = origin.y() + line.y();
            if (top > clip.bottom() + 1 || top + line.height() < clip.top()) continue;
            for (const QTextLayout::FormatRange& run : cells)
                DrawRun(line, run, text, origin, selections);
        }
        painter_.setPen(Qt::NoPen);
        for (Batch& batch : batches_) {
            if (batch.rects.isEmpty()) continue;
            painter_.setBrush(batch.color);
            painter_.drawRects(batch.rects.constData(), static_cast<int>(batch.rects.size()));
            batch.rects.clear();
        }
        painter_.restore();
    }

private:
    struct Batch {
        QColor color;
        QVarLengthArray<QRect, 256> rects;
    };

    // The part of a run of cells that lies on `line`.
    void DrawRun(const QTextLine& line, const QTextLayout::FormatRange& run, const QString& text,
                 const QPointF& origin, const Ranges& selections) {
        const int from = std::max(run.start, line.textStart());
        const int to = std::min(run.start + run.length, line.textStart() + line.textLength());
        if (to <= from) return;
        const int top = Device(origin.y() + line.y());
        const int bottom = Device(origin.y() + line.y() + line.height());
        const int stroke = CellStrokeWidth(line.height() * dpr_);
        const qreal left = line.cursorToX(from), right = line.cursorToX(to);
        // In one font every cell of the run is as wide as the next; a run
        // that mixes in another font's characters is measured cell by cell.
        const bool even = advance_ > 0 && std::abs((right - left) - advance_ * (to - from)) < 1e-6;
        qreal x = left;
        for (int k = from; k < to; ++k) {
            const qreal next = k + 1 == to ? right : even ? left + advance_ * (k + 1 - from) : line.cursorToX(k + 1);
            const int x0 = Device(origin.x() + x), x1 = Device(origin.x() + next);
            const QRect cell(x0, top, x1 - x0, bottom - top);
            const char16_t c = text[k].unicode();
            const QColor color = ColorAt(k, selections);
            if (CellShadeQuarters(c)) {
                DrawCellGlyph(painter_, c, cell, stroke, color);
            } else {
                QRect rects[kMaxCellRects];
                const int n = CellGlyphRects(c, cell, stroke, rects);
                Batch& batch = BatchOf(color);
                for (int i = 0; i < n; ++i) batch.rects.push_back(rects[i]);
            }
            x = next;
        }
    }

    Batch& BatchOf(const QColor& color) {
        for (Batch& batch : batches_)
            if (batch.color == color) return batch;
        batches_.push_back(Batch{color, {}});
        return batches_.back();
    }

    // The colour the text at `at` is drawn in: the last selection over it
    // that sets one, as in QTextLayout::draw, else the pane's text colour.
    QColor ColorAt(int at, const Ranges& selections) const {
        QColor color = text_;
        for (const QTextLayout::FormatRange& sel : selections)
            if (at >= sel.start && at < sel.start + sel.length && sel.format.hasProperty(QTextFormat::ForegroundBrush))
                color = sel.format.foreground().color();
        return color;
    }

    int Device(qreal logical) const { return static_cast<int>(std::lround(logical * dpr_)); }

    QPainter& painter_;
    qreal dpr_;
    QColor text_;
    qreal advance_;  // of a cell character in the pane's font, logical pixels
    std::vector<Batch> batches_;
};

}  // namespace

CellTextEdit::CellTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
    // Before the document's layout takes the change, so the blocks are laid
    // out once, with their formats.
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int from, int, int added) { MarkCells(from, added); });
    FitFontToCells();
}

void CellTextEdit::changeEvent(QEvent* e) {
    QPlainTextEdit::changeEvent(e);
    // QPlainTextEdit has just given the document the widget's font.
    if (e->type() == QEvent::FontChange) FitFontToCells();
}

void CellTextEdit::FitFontToCells() {
    QFont f = font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    if (QFontInfo(f).fixedPitch()) {
        const qreal advance = QFontMetricsF(f).horizontalAdvance(QString(QChar(0x2500)));
        if (advance > 0) f.setLetterSpacing(QFont::AbsoluteSpacing, std::max<qreal>(1, std::round(advance)) - advance);
    }
    if (document()->defaultFont() != f) document()->setDefaultFont(f);
    cellAdvance_ = QFontMetricsF(f).horizontalAdvance(QString(QChar(0x2500)));
}

void CellTextEdit::SetCaretShown(bool shown) {
    if (shown == caretShown_) return;
    caretShown_ = shown;
    viewport()->update(cursorRect());
}

void CellTextEdit::SetText(const QString& text) {
    settingText_ = &text;
    setPlainText(text);
    settingText_ = nullptr;
}

void SetEditText(QPlainTextEdit& edit, const QString& text) {
    if (auto* cells = dynamic_cast<CellTextEdit*>(&edit)) {
        cells->SetText(text);
    } else {
        edit.setPlainText(text);
    }
}

void CellTextEdit::MarkCells(int from, int added) {
    // One pass over the changed text, line by line, finds the lines with
    // cells: most lines have none, and only a line that has cells now, or
    // had them before, is looked at on its own (its text is a copy). The
    // first and the last line may hold cells outside the change, so they
    // are always looked at. A whole text set through SetText is read where
    // it is instead of copied out of the document.
    const bool inPlace = settingText_ != nullptr && from == 0;
    QString copied;
    if (!inPlace) {
        QTextCursor change(document());
        change.setPosition(from);
        change.setPosition(std::min(from + added, document()->characterCount() - 1), QTextCursor::KeepAnchor);
        copied = change.selectedText();
    }
    const QString& changed = inPlace ? *settingText_ : copied;
    const QTextBlock last = document()->findBlock(from + added);
    const qsizetype n = changed.size();
    const QChar* text = changed.constData();
    qsizetype at = 0;
    bool first = true;
    for (QTextBlock b = document()->findBlock(from); b.isValid(); b = b.next()) {
        bool cells = false;
        for (; at < n && text[at] != QChar::ParagraphSeparator && text[at] != QLatin1Char('\n'); ++at)
            if (MayBeCellGlyph(text[at].unicode())) cells = cells || IsCellGlyph(text[at].unicode());
        if (cells || first || b == last || b.userState() == kBlockWithCells) MarkBlock(b);
        if (b == last || at >= n) break;
        first = false;
        ++at;  // the line end
    }
}

void CellTextEdit::MarkBlock(QTextBlock& b) {
    const Ranges runs = CellRuns(b.text());
    if (b.userState() == kBlockWithCells) {
        if (runs.isEmpty()) {
            b.layout()->clearFormats();
            b.layout()->setCacheEnabled(false);
            b.setUserState(-1);
            return;
        }
        if (b.layout()->formats() == runs) return;
    } else if (runs.isEmpty()) {
        return;
    }
    b.layout()->setFormats(runs);
    // Its cells are measured after the text is drawn: the shaped line is
    // kept for that instead of shaped twice in every paint.
    b.layout()->setCacheEnabled(true);
    b.setUserState(kBlockWithCells);
}

void CellTextEdit::paintEvent(QPaintEvent* e) {
    if ((document()->isEmpty() && !placeholderText().isEmpty())) {
        QPlainTextEdit::paintEvent(e);
        return;
    }
    QPainter painter(viewport());
    QPointF offset(contentOffset());
    QRect er = e->rect();
    const QRect viewportRect = viewport()->rect();
    const bool editable = !isReadOnly();
    QTextBlock block = firstVisibleBlock();
    const qreal maximumWidth = document()->documentLayout()->documentSize().width();

    painter.setBrushOrigin(offset);
    // The right margin stays clear of full-width selections.
    const int maxX = static_cast<int>(offset.x() + std::max<qreal>(viewportRect.width(), maximumWidth) -
                                      document()->documentMargin() + cursorWidth());
    er.setRight(std::min(er.right(), maxX));
    painter.setClipRect(er);

    const QAbstractTextDocumentLayout::PaintContext context = getPaintContext();
    painter.setPen(context.palette.text().color());
    CellPainter cells(painter, viewport()->devicePixelRatioF(), context.palette.text().color(), cellAdvance_);

    while (block.isValid()) {
        const QRectF r = blockBoundingRect(block).translated(offset);
        QTextLayout* layout = block.layout();
        if (!block.isVisible()) {
            offset.ry() += r.height();
            block = block.next();
            continue;
        }
        if (r.bottom() >= er.top() && r.top() <= er.bottom()) {
            const QBrush bg = block.blockFormat().background();
            if (bg != Qt::NoBrush) {
                QRectF contents = r;
                contents.setWidth(std::max(r.width(), maximumWidth));
                painter.fillRect(contents, bg);
            }
            Ranges selections;
            const int blpos = block.position();
            const int bllen = block.length();
            for (const QAbstractTextDocumentLayout::Selection& range : context.selections) {
                const int selStart = range.cursor.selectionStart() - blpos;
                const int selEnd = range.cursor.selectionEnd() - blpos;
                if (selStart < bllen && selEnd > 0 && selEnd > selStart) {
                    selections.push_back({selStart, selEnd - selStart, range.format});
                } else if (!range.cursor.hasSelection() &&
                           range.format.hasProperty(QTextFormat::FullWidthSelection) &&
                           block.contains(range.cursor.position())) {
                    // A full-width selection needs no marked text: a position names its line.
                    const QTextLine l = layout->lineForTextPosition(range.cursor.position() - blpos);
                    QTextLayout::FormatRange o{l.textStart(), l.textLength(), range.format};
                    if (o.start + o.length == bllen - 1) ++o.length;  // the line end
                    selections.push_back(o);
                }
            }
            const bool drawCursor = caretShown_ &&
                                    (editable || (textInteractionFlags() & Qt::TextSelectableByKeyboard)) &&
                                    context.cursorPosition >= blpos && context.cursorPosition < blpos + bllen;
            bool drawCursorAsBlock = drawCursor && overwriteMode();
            if (drawCursorAsBlock) {
                if (context.cursorPosition == blpos + bllen - 1) {
                    drawCursorAsBlock = false;
                } else {
                    QTextLayout::FormatRange o;
                    o.start = context.cursorPosition - blpos;
                    o.length = 1;
                    o.format.setForeground(palette().base());
                    o.format.setBackground(palette().text());
                    selections.push_back(o);
                }
            }

            if (block.userState() == kBlockWithCells) {
                const Ranges runs = layout->formats();
                Ranges pieces;
                for (QTextLayout::FormatRange sel : selections) {
                    if (sel.format.boolProperty(QTextFormat::FullWidthSelection)) {
                        FillFullWidth(painter, *layout, offset + layout->position(), sel, er);
                        sel.format.clearProperty(QTextFormat::FullWidthSelection);
                    }
                    AppendCut(pieces, sel, runs);
                }
                layout->draw(&painter, offset, pieces, er);
                cells.DrawBlock(block, *layout, offset + layout->position(), runs, selections, er);
            } else {
                layout->draw(&painter, offset, selections, er);
            }

            if ((drawCursor && !drawCursorAsBlock) ||
                (editable && context.cursorPosition < -1 && !layout->preeditAreaText().isEmpty())) {
                int cpos = context.cursorPosition;
                if (cpos < -1)
                    cpos = layout->preeditAreaPosition() - (cpos + 2);
                else
                    cpos -= blpos;
                layout->drawCursor(&painter, offset, cpos, cursorWidth());
            }
        }
        offset.ry() += r.height();
        if (offset.y() > viewportRect.height()) break;
        block = block.next();
    }

    if (backgroundVisible() && !block.isValid() && offset.y() <= er.bottom() &&
        (centerOnScroll() || verticalScrollBar()->maximum() == verticalScrollBar()->minimum())) {
        painter.fillRect(QRect(QPoint(er.left(), static_cast<int>(offset.y())), er.bottomRight()),
                         palette().window());
    }
}

}  // namespace pmlayer
