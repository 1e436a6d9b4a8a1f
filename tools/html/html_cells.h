#pragma once
// The line, block and shade characters as the pages draw them: each is an
// element of its own one character cell wide and one line high (a run of
// one that looks the same all across its cell, such as a horizontal line or
// a full block, is one element over the run), and the style sheet paints
// its strokes and blocks as backgrounds of that element from the shapes the
// text pane draws (runtime/cell_shapes.h). The character itself stays in
// the element, unseen, so that copying a table copies its characters.
//
// Cells join because every cell is an even number of CSS pixels wide and
// high (the style sheet rounds the font's advance and the line height) and
// strokes are whole pixels wide, so every edge of a stroke lies between two
// pixels, in the same place in every cell, at 100 % and at 200 %.
#include <string>

enum class CellDrawing : unsigned char {
    Text,     // a character like any other
    Single,   // drawn, one element per character
    Run,      // drawn, one element for a run of the same character
};

CellDrawing DrawingOf(char16_t c);

// The class of a drawn character's element: "g" and its code point, four
// hexadecimal digits in upper case ("g2554").
void AppendCellClass(std::string& out, char16_t c);

// The style sheet's rules for every drawn character.
std::string CellStyleRules();
