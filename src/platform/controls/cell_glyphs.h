#pragma once
// Inside the layer: the box-drawing, block and shade characters of code page
// 437 as geometry fitted to a character cell, so that neighbouring cells
// join without a gap or an overlap at any size. Cells and strokes are in
// device pixels; everything drawn is whole pixels of one colour.
#include <QColor>
#include <QRect>

class QPainter;

namespace pmlayer {

// Whether `c` is one of the characters drawn here: U+2500.. forms of the
// bytes 0xB0 to 0xDF.
bool IsCellGlyph(char16_t c);

// The block of characters they come from: a quick test for a scan of text.
inline constexpr char16_t kFirstCellGlyph = 0x2500;
inline constexpr char16_t kCellGlyphsEnd = 0x25A0;
inline bool MayBeCellGlyph(char16_t c) { return c >= kFirstCellGlyph && c < kCellGlyphsEnd; }

// The width of a line, in device pixels, in a cell `cellHeight` device
// pixels high: one pixel at small sizes, more at large ones.
int CellStrokeWidth(double cellHeight);

// The rectangles that make up a line or block character in `cell`; a shade
// or any other character has none. At most kMaxCellRects.
inline constexpr int kMaxCellRects = 8;
int CellGlyphRects(char16_t c, const QRect& cell, int stroke, QRect* out);

// Shades: the share of the cell's pixels in the text colour, in quarters
// (1 light, 2 medium, 3 dark); 0 for any other character.
int CellShadeQuarters(char16_t c);

// Draws `c` over `cell` in `color`. The painter's units must be device
// pixels (shades are dithered on the device's own pixel grid, from its
// origin, so neighbouring shaded cells tile).
void DrawCellGlyph(QPainter& painter, char16_t c, const QRect& cell, int stroke, const QColor& color);

}  // namespace pmlayer
