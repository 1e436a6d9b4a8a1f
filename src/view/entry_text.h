#pragma once
// Entry text conversion: the stored text lines of an entry body become the
// import text of the text pane, each shown line followed by one line feed,
// the whole closed by one zero byte. Pure code: no window, no file.
#include "guide/guide_records.h"

inline constexpr u32 kTextBufferSize = 62000;
inline constexpr u32 kLineBufferSize = 256;

// Converts `lineCount` stored lines, the first at body offset `firstLine`,
// into `destination` of kTextBufferSize bytes, in one pass over the body
// and with no buffer but the caller's (so any thread may convert into its
// own). Returns the bytes written, the closing zero byte included. Lines
// that would not fit whole (with their line feed and the closing zero) are
// left out, and so is every line after.
u16 ConvertEntryText(u16 lineCount, u8* destination, BodyView body, u32 firstLine);

// ConvertEntryText, telling more of what it met.
struct ConvertedText {
    u16 length;        // bytes written, the closing zero included
    u32 lines;         // lines written
    u32 linesInBody;   // of the lines looked at, those that begin inside the body
    u32 end;           // body offset after the last of those
    bool full;         // a line did not fit: the lines after it were not looked at
};
ConvertedText ConvertEntryLines(u16 lineCount, u8* destination, BodyView body, u32 firstLine);

// Where the stored line at body offset `at` lies: `length` bytes before its
// zero byte, at most 256, and the stored bytes it takes up (`consumed`: its
// zero byte included, or 256 when it is cut there). The body reads as if
// zero bytes followed its end, so a line past the end is empty and takes 1.
struct StoredLineSpan {
    u32 length;
    u32 consumed;
};
StoredLineSpan MeasureStoredLine(BodyView body, u32 at);

// Number of zero bytes at `bytes`, looking at `most` bytes at most: each
// is an empty stored line.
u32 ZeroRunLength(const u8* bytes, u32 most);

// The stored line at body offset `at` (as MeasureStoredLine finds it) with
// its line codes applied, written to `shown`: `length` characters, at most
// 256 (a character code that yields 0 ends them), and the stored bytes the
// line takes up. One pass over the line; a code that reaches past the
// line's end takes zeros.
struct ShownLine {
    u32 length;
    u32 consumed;
};
ShownLine ConvertStoredLine(BodyView body, u32 at, u8* shown);

// Copies the stored line at body offset `at` into `line`, stopping after a
// zero byte or after 256 bytes. Returns the stored bytes consumed. The body
// reads as if zero bytes followed its end.
u32 CopyLine(BodyView body, u32 at, u8 line[kLineBufferSize]);

// Applies the line codes to `line` and fills `shown`: its characters end at
// the first zero byte, or fill all 256 bytes.
void ConvertLine(const u8 line[kLineBufferSize], u8 shown[kLineBufferSize]);

// "0".."9" -> 0..9, "A".."F" -> 10..15, every other byte -> 0.
u8 HexDigitValue(u8 byte);

// Number of characters of a shown line (up to its zero byte, at most 256).
u32 ShownLineLength(const u8 shown[kLineBufferSize]);
