#pragma once
// The line, block and shade characters of code page 437 (its bytes 0xB0 to
// 0xDF, in their U+2500.. forms) as shapes of a character cell: which lines
// leave the cell's centre towards each edge, which part a block fills, how
// dark a shade is. The text pane draws them from these shapes with pixels
// (platform/controls/cell_glyphs.h), tomelens-html with its style sheet, so
// both join lines the same way.
//
// A line character is made of strokes one stroke width wide. A single line
// is one stroke through the centre; a double line is two strokes, one
// stroke width either side of where the single one would be, with one
// stroke width of background between them.
#include <cstdint>

namespace cell_shapes {

inline constexpr char16_t kFirst = 0x2500;
inline constexpr char16_t kEnd = 0x25A0;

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
    std::uint8_t quarters = 0;  // shades: the share of the cell in the text colour, in quarters
};

// The shape of `c`; null for a character that is none of these.
const Shape* ShapeOf(char16_t c);

// One stroke of a line character, as seen from its arm: it runs along the
// arm from `start` to the edge the arm reaches (up, down, left or right),
// and lies across it at `across`. Both are counted in stroke widths from
// the place of the centre stroke (its first pixel): `start` -1 is one
// stroke width before it, towards the edge the arm leaves from; +1 one
// after. An arm towards the begin edge (up, left) ends at the mirror image
// of that place, so that the stroke reaches from the edge to the centre.
struct Stroke {
    bool vertical;    // an up or down arm
    bool towardsEnd;  // down or right
    std::int8_t start;
    std::int8_t across;  // -1, 0 or +1
};

// The strokes of a line character; at most kMaxStrokes.
inline constexpr int kMaxStrokes = 8;
int LineStrokes(const Arms& arms, Stroke* out);

}  // namespace cell_shapes
