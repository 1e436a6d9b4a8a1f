// The line, block and shade characters of code page 437 as rectangles of a
// cell.
//
// A line character is described by the line that leaves the cell's centre
// towards each edge: none, single or double. A single line is one stroke
// through the centre; a double line is two strokes, one stroke width either
// side of where the single one would be, with one stroke width of
// background between them. Every stroke sits at the same place in every
// cell of the same size, so a line reaches the edge exactly where its
// neighbour's line starts.
#include "platform/controls/cell_glyphs.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace pmlayer {

namespace {

constexpr char16_t kFirst = kFirstCellGlyph;
constexpr char16_t kEnd = kCellGlyphsEnd;

enum Line : std::uint8_t { kNone = 0, kSingle = 1, kDouble = 2 };

struct Arms {
    std::uint8_t up, down, left, right;
};

enum class Kind : std::uint8_t { kNothing, kLines, kBlock, kShade };

// Which part of the cell a block character fills.
enum class Part : std::uint8_t { kFull, kUpper, kLower, kLeft, kRight };

struct Shape {
    Kind kind = Kind::kNothing;
    Arms arms{};
    Part part = Part::kFull;
    std::uint8_t quarters = 0;
};

struct LineCharacter {
    char16_t c;
    Arms arms;
};

// The 40 line characters, 0xB3 to 0xDA: up, down, left, right.
constexpr LineCharacter kLineCharacters[] = {
    {0x2502, {1, 1, 0, 0}},  // │
    {0x2524, {1, 1, 1, 0}},  // ┤
    {0x2561, {1, 1, 2, 0}},  // ╡
    {0x2562, {2, 2, 1, 0}},  // ╢
    {0x2556, {0, 2, 1, 0}},  // ╖
    {0x2555, {0, 1, 2, 0}},  // ╕
    {0x2563, {2, 2, 2, 0}},  // ╣
    {0x2551, {2, 2, 0, 0}},  // ║
    {0x2557, {0, 2, 2, 0}},  // ╗
    {0x255D, {2, 0, 2, 0}},  // ╝
    {0x255C, {2, 0, 1, 0}},  // ╜
    {0x255B, {1, 0, 2, 0}},  // ╛
    {0x2510, {0, 1, 1, 0}},  // ┐
    {0x2514, {1, 0, 0, 1}},  // └
    {0x2534, {1, 0, 1, 1}},  // ┴
    {0x252C, {0, 1, 1, 1}},  // ┬
    {0x251C, {1, 1, 0, 1}},  // ├
    {0x2500, {0, 0, 1, 1}},  // ─
    {0x253C, {1, 1, 1, 1}},  // ┼
    {0x255E, {1, 1, 0, 2}},  // ╞
    {0x255F, {2, 2, 0, 1}},  // ╟
    {0x255A, {2, 0, 0, 2}},  // ╚
    {0x2554, {0, 2, 0, 2}},  // ╔
    {0x2569, {2, 0, 2, 2}},  // ╩
    {0x2566, {0, 2, 2, 2}},  // ╦
    {0x2560, {2, 2, 0, 2}},  // ╠
    {0x2550, {0, 0, 2, 2}},  // ═
    {0x256C, {2, 2, 2, 2}},  // ╬
    {0x2567, {1, 0, 2, 2}},  // ╧
    {0x2568, {2, 0, 1, 1}},  // ╨
    {0x2564, {0, 1, 2, 2}},  // ╤
    {0x2565, {0, 2, 1, 1}},  // ╥
    {0x2559, {2, 0, 0, 1}},  // ╙
    {0x2558, {1, 0, 0, 2}},  // ╘
    {0x2552, {0, 1, 0, 2}},  // ╒
    {0x2553, {0, 2, 0, 1}},  // ╓
    {0x256B, {2, 2, 1, 1}},  // ╫
    {0x256A, {1, 1, 2, 2}},  // ╪
    {0x2518, {1, 0, 1, 0}},  // ┘
    {0x250C, {0, 1, 0, 1}},  // ┌
};

constexpr std::array<Shape, kEnd - kFirst> BuildShapes() {
    std::array<Shape, kEnd - kFirst> shapes{};
    for (const LineCharacter& l : kLineCharacters) shapes[l.c - kFirst] = {Kind::kLines, l.arms, Part::kFull, 0};
    shapes[0x2588 - kFirst] = {Kind::kBlock, {}, Part::kFull, 0};   // █
    shapes[0x2584 - kFirst] = {Kind::kBlock, {}, Part::kLower, 0};  // ▄
    shapes[0x258C - kFirst] = {Kind::kBlock, {}, Part::kLeft, 0};   // ▌
    shapes[0x2590 - kFirst] = {Kind::kBlock, {}, Part::kRight, 0};  // ▐
    shapes[0x2580 - kFirst] = {Kind::kBlock, {}, Part::kUpper, 0};  // ▀
    shapes[0x2591 - kFirst] = {Kind::kShade, {}, Part::kFull, 1};   // ░
    shapes[0x2592 - kFirst] = {Kind::kShade, {}, Part::kFull, 2};   // ▒
    shapes[0x2593 - kFirst] = {Kind::kShade, {}, Part::kFull, 3};   // ▓
    return shapes;
}

constexpr std::array<Shape, kEnd - kFirst> kShapes = BuildShapes();

const Shape* ShapeOf(char16_t c) {
    if (c < kFirst || c >= kEnd) return nullptr;
    const Shape& s = kShapes[c - kFirst];
    return s.kind == Kind::kNothing ? nullptr : &s;
}

// One axis of the cell: its edges and the first pixel of a centre stroke.
struct Axis {
    int begin, end, centre;
};

Axis AxisOf(int begin, int size, int stroke) { return {begin, begin + size, begin + (size - stroke) / 2}; }

// An arm as seen from the arm: `along` runs from the centre to the edge it
// reaches, `across` is the axis its strokes are laid out on. Its
// perpendicular arms are the ones on the low side of `across` (left of an
// up or down arm, above a left or right arm) and on the high side.
struct Arm {
    bool towardsEnd;  // down or right
    std::uint8_t line;
    std::uint8_t perpendicular;  // the style of the crossing arms
    bool lowSide, highSide;      // which crossing arms there are
    bool opposite;               // the arm straight through on the other side
};

class RectSink {
public:
    explicit RectSink(QRect* out) : out_(out) {}
    // A rectangle given along and across an arm; `vertical` for up and down.
    void Add(bool vertical, int alongFrom, int alongTo, int acrossFrom, int acrossTo) {
        if (alongTo <= alongFrom || acrossTo <= acrossFrom || count_ >= kMaxCellRects) return;
        out_[count_++] = vertical ? QRect(acrossFrom, alongFrom, acrossTo - acrossFrom, alongTo - alongFrom)
                                  : QRect(alongFrom, acrossFrom, alongTo - alongFrom, acrossTo - acrossFrom);
    }
    int count() const { return count_; }

private:
    QRect* out_;
    int count_ = 0;
};

// Where a stroke of an arm towards the end starts, in stroke widths past the
// first pixel of the centre stroke: -1 from the far crossing stroke of a
// double line, 0 from the centre, 1 from the near crossing stroke. An arm
// towards the begin edge ends at the mirror image of that place.
void AddArm(RectSink& sink, bool vertical, const Arm& arm, const Axis& along, const Axis& across, int w) {
    auto stroke = [&](int step, int acrossFrom) {
        const int start = along.centre + step * w;
        if (arm.towardsEnd)
            sink.Add(vertical, start, along.end, acrossFrom, acrossFrom + w);
        else
            sink.Add(vertical, along.begin, 2 * along.centre + w - start, acrossFrom, acrossFrom + w);
    };
    const bool crossedByDouble = arm.perpendicular == kDouble;
    const bool crossedBothSides = arm.lowSide && arm.highSide;
    if (arm.line == kSingle) {
        // Straight through when it goes on beyond the centre; otherwise up to
        // the crossing line, or to its far stroke when that bends away.
        int step = 0;
        if (!arm.opposite && crossedByDouble) step = crossedBothSides ? 1 : -1;
        stroke(step, across.centre);
        return;
    }
    // Double: each stroke meets the crossing double line where the two
    // outlines of the joint meet; the stroke on the outside of a corner goes
    // on to the far stroke.
    int lowStep = 0, highStep = 0;
    if (crossedByDouble) {
        lowStep = crossedBothSides || arm.lowSide ? 1 : -1;
        highStep = crossedBothSides || arm.highSide ? 1 : -1;
    }
    stroke(lowStep, across.centre - w);
    stroke(highStep, across.centre + w);
}

int LineRects(const Arms& a, const QRect& cell, int w, QRect* out) {
    RectSink sink(out);
    const Axis x = AxisOf(cell.x(), cell.width(), w);
    const Axis y = AxisOf(cell.y(), cell.height(), w);
    const std::uint8_t vertical = std::max(a.up, a.down);
    const std::uint8_t horizontal = std::max(a.left, a.right);
    const bool left = a.left != kNone, right = a.right != kNone;
    const bool up = a.up != kNone, down = a.down != kNone;
    if (up) AddArm(sink, true, {false, a.up, horizontal, left, right, down}, y, x, w);
    if (down) AddArm(sink, true, {true, a.down, horizontal, left, right, up}, y, x, w);
    if (left) AddArm(sink, false, {false, a.left, vertical, up, down, right}, x, y, w);
    if (right) AddArm(sink, false, {true, a.right, vertical, up, down, left}, x, y, w);
    return sink.count();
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
