// The line, block and shade characters of code page 437 as rectangles of a
// cell, from their shapes (runtime/cell_shapes.h). Every stroke sits at the
// same place in every cell of the same size, so a line reaches the edge
// exactly where its neighbour's line starts.
#include "platform/controls/cell_glyphs.h"

#include "runtime/cell_shapes.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pmlayer {

namespace {

using cell_shapes::Kind;
using cell_shapes::Part;
using cell_shapes::Shape;
using cell_shapes::ShapeOf;
using cell_shapes::Stroke;

// One axis of the cell: its edges and the first pixel of a centre stroke.
struct Axis {
    int begin, end, centre;
};

Axis AxisOf(int begin, int size, int stroke) { return {begin, begin + size, begin + (size - stroke) / 2}; }

int LineRects(const cell_shapes::Arms& a, const QRect& cell, int w, QRect* out) {
    const Axis x = AxisOf(cell.x(), cell.width(), w);
    const Axis y = AxisOf(cell.y(), cell.height(), w);
    Stroke strokes[cell_shapes::kMaxStrokes];
    const int n = cell_shapes::LineStrokes(a, strokes);
    int count = 0;
    for (int i = 0; i < n && count < kMaxCellRects; ++i) {
        const Stroke& s = strokes[i];
        const Axis& along = s.vertical ? y : x;
        const Axis& across = s.vertical ? x : y;
        const int start = along.centre + s.start * w;
        const int alongFrom = s.towardsEnd ? start : along.begin;
        const int alongTo = s.towardsEnd ? along.end : 2 * along.centre + w - start;
        const int acrossFrom = across.centre + s.across * w;
        if (alongTo <= alongFrom) continue;
        out[count++] = s.vertical ? QRect(acrossFrom, alongFrom, w, alongTo - alongFrom)
                                  : QRect(alongFrom, acrossFrom, alongTo - alongFrom, w);
    }
    return count;
}

QRect BlockRect(Part part, const QRect& cell) {
    const int halfWidth = cell.width() / 2, halfHeight = cell.height() / 2;
    switch (part) {
        case Part::kUpper: return QRect(cell.x(), cell.y(), cell.width(), halfHeight);
        case Part::kLower: return QRect(cell.x(), cell.y() + halfHeight, cell.width(), cell.height() - halfHeight);
        case Part::kLeft: return QRect(cell.x(), cell.y(), halfWidth, cell.height());
        case Part::kRight: return QRect(cell.x() + halfWidth, cell.y(), cell.width() - halfWidth, cell.height());
        case Part::kFull: break;
    }
    return cell;
}

// A 2 x 2 tile: light shade one pixel of four, medium a checkerboard, dark
// all but one; each darker one holds the pixels of the lighter ones.
QBrush ShadeBrush(int quarters, const QColor& color) {
    struct Cached {
        QRgb rgba = 0;
        QBrush brush;
    };
    static Cached cache[3];
    Cached& slot = cache[quarters - 1];
    const QRgb rgba = color.rgba();
    if (slot.brush.style() == Qt::NoBrush || slot.rgba != rgba) {
        QImage tile(2, 2, QImage::Format_ARGB32_Premultiplied);
        tile.fill(Qt::transparent);
        const QRgb on = qPremultiply(rgba);
        tile.setPixel(0, 0, on);
        if (quarters >= 2) tile.setPixel(1, 1, on);
        if (quarters >= 3) tile.setPixel(0, 1, on);
        slot = {rgba, QBrush(tile)};
    }
    return slot.brush;
}

}  // namespace

bool IsCellGlyph(char16_t c) { return ShapeOf(c) != nullptr; }

int CellStrokeWidth(double cellHeight) { return std::max(1, static_cast<int>(std::lround(cellHeight / 16.0))); }

int CellGlyphRects(char16_t c, const QRect& cell, int stroke, QRect* out) {
    const Shape* s = ShapeOf(c);
    if (!s || cell.isEmpty()) return 0;
    if (s->kind == Kind::kLines) return LineRects(s->arms, cell, std::max(1, stroke), out);
    if (s->kind == Kind::kBlock) {
        out[0] = BlockRect(s->part, cell);
        return out[0].isEmpty() ? 0 : 1;
    }
    return 0;
}

int CellShadeQuarters(char16_t c) {
    const Shape* s = ShapeOf(c);
    return s && s->kind == Kind::kShade ? s->quarters : 0;
}

void DrawCellGlyph(QPainter& painter, char16_t c, const QRect& cell, int stroke, const QColor& color) {
    if (const int quarters = CellShadeQuarters(c)) {
        const QPoint origin = painter.brushOrigin();
        painter.setBrushOrigin(0, 0);
        painter.fillRect(cell, ShadeBrush(quarters, color));
        painter.setBrushOrigin(origin);
        return;
    }
    QRect rects[kMaxCellRects];
    const int n = CellGlyphRects(c, cell, stroke, rects);
    for (int i = 0; i < n; ++i) painter.fillRect(rects[i], color);
}

}  // namespace pmlayer
