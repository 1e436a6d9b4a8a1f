#pragma once
// The attribute codes of a stored line ("^B", "^U", "^R", "^N" and "^A"
// with its two colour digits), each at the shown column where it stands.
// The text pane drops them (view/entry_text.h); the web export shows them.
// The line is walked as ConvertStoredLine walks it, so a column counts the
// characters that ConvertStoredLine shows before the code. Pure code.
#include "guide/guide_records.h"
#include "view/entry_text.h"

enum class LineAttributeCode : u8 {
    Bold,       // "^B": bold on or off
    Underline,  // "^U": underline on or off
    Reverse,    // "^R": reverse on or off
    Normal,     // "^N": back to the plain text
    Colour,     // "^A" and two digits: the colour attribute `colour`
};

struct LineAttributeMark {
    u16 column;  // characters shown before the code, at most 256
    LineAttributeCode code;
    u8 colour;   // for Colour: background in the high four bits, text in the low four
};

// A code takes at least two of the at most 256 stored bytes of a line.
inline constexpr u32 kMaxLineAttributeMarks = kLineBufferSize / 2;

struct LineAttributes {
    u32 count;        // marks written
    u32 shownLength;  // ConvertStoredLine's length of the line
};

// The marks of the stored line at body offset `at`, in the order they stand.
// Codes after the shown end of the line (a character code that yields 0)
// are not marks; nor is a "^A" cut off by the line's end. The colour digits
// read as a character code's do (HexDigitValue).
LineAttributes FindLineAttributes(BodyView body, u32 at, LineAttributeMark marks[kMaxLineAttributeMarks]);
