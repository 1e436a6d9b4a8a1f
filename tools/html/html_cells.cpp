#include "html_cells.h"

#include "runtime/cell_shapes.h"

namespace {

using cell_shapes::Kind;
using cell_shapes::Part;
using cell_shapes::Shape;
using cell_shapes::Stroke;

const char kHex[] = "0123456789ABCDEF";

// calc(50% TERMS): a place in a cell. --h is the half of a stroke width
// that the centre stroke lies before the centre (rounded up to a pixel),
// --w a stroke width; both are whole pixels, and the cells are an even
// number of pixels wide and high, so every edge lies between pixels.
std::string Calc(std::string_view terms) { return "calc(50%" + std::string(terms) + ")"; }

// " + N*var(--w)" (nothing for 0).
std::string Strokes(int n) {
    if (n == 0) return std::string();
    std::string s = n < 0 ? " - " : " + ";
    s += std::to_string(n < 0 ? -n : n) + "*var(--w)";
    return s;
}

// One stroke as a background layer: a stripe across the element, painted
// by a gradient with hard stops, in a tile that reaches from the edge the
// arm goes to as far as the stroke runs. The centre stroke's first pixel
// lies at C = 50% - --h, as in the text pane.
std::string StrokeLayer(const Stroke& s) {
    const std::string from = Calc(" - var(--h)" + Strokes(s.across));
    const std::string to = Calc(" - var(--h)" + Strokes(s.across + 1));
    std::string layer = "linear-gradient(";
    layer += s.vertical ? "90deg" : "180deg";
    layer += ",transparent " + from + ",currentColor 0 " + to + ",transparent 0) ";
    // Towards the end edge: from C + start strokes to the edge; towards the
    // begin edge: from the edge to the mirror image, C + (1 - start) strokes.
    const std::string length = s.towardsEnd ? Calc(" + var(--h)" + Strokes(-s.start))
                                            : Calc(" - var(--h)" + Strokes(1 - s.start));
    if (s.vertical) layer += (s.towardsEnd ? "0 100%/100% " : "0 0/100% ") + length;
    else layer += (s.towardsEnd ? "100% 0/" : "0 0/") + length + " 100%";
    layer += " no-repeat";
    return layer;
}

std::string BlockBackground(Part part) {
    switch (part) {
        case Part::kUpper: return "linear-gradient(currentColor 50%,transparent 0)";
        case Part::kLower: return "linear-gradient(transparent 50%,currentColor 0)";
        case Part::kLeft: return "linear-gradient(90deg,currentColor 50%,transparent 0)";
        case Part::kRight: return "linear-gradient(90deg,transparent 50%,currentColor 0)";
        case Part::kFull: break;
    }
    return "currentColor";
}

}  // namespace

CellDrawing DrawingOf(char16_t c) {
    const Shape* s = cell_shapes::ShapeOf(c);
    if (!s) return CellDrawing::Text;
    switch (s->kind) {
        case Kind::kLines:
            // A line that goes straight through from left to right and has
            // nothing else looks the same all across its cell.
            return s->arms.up == 0 && s->arms.down == 0 ? CellDrawing::Run : CellDrawing::Single;
        case Kind::kBlock:
            return s->part == Part::kLeft || s->part == Part::kRight ? CellDrawing::Single : CellDrawing::Run;
        case Kind::kShade: return CellDrawing::Run;
        case Kind::kNothing: break;
    }
    return CellDrawing::Text;
}

void AppendCellClass(std::string& out, char16_t c) {
    out += 'g';
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
}

std::string CellStyleRules() {
    std::string css;
    for (char16_t c = cell_shapes::kFirst; c < cell_shapes::kEnd; ++c) {
        const Shape* s = cell_shapes::ShapeOf(c);
        if (!s) continue;
        css += '.';
        AppendCellClass(css, c);
        css += "{background:";
        if (s->kind == Kind::kLines) {
            Stroke strokes[cell_shapes::kMaxStrokes];
            const int n = cell_shapes::LineStrokes(s->arms, strokes);
            for (int i = 0; i < n; ++i) {
                if (i > 0) css += ',';
                css += StrokeLayer(strokes[i]);
            }
        } else if (s->kind == Kind::kBlock) {
            css += BlockBackground(s->part);
        } else {
            // Shades as the share of the text colour they show, flat.
            css += "color-mix(in srgb,currentColor " + std::to_string(25 * s->quarters) + "%,transparent)";
        }
        css += "}\n";
    }
    return css;
}
