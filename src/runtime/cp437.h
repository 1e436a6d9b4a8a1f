#pragma once
// Code page 437, the character set of guides, resources and fonts, and its
// Unicode form. One table serves the whole program: the tools' output and the
// window-system layer (text pane, clipboard) convert with it.
//
// Bytes 0x01..0x1F and 0x7F are the code page's graphic characters (from
// U+263A for 0x01 to U+25BC for 0x1F, U+2302 for 0x7F), not control codes,
// since that is what a guide shows for them. 0x00 stays U+0000.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The character code page 437 shows for byte `b` (always in the Basic
// Multilingual Plane).
char16_t Cp437ToUnicode(std::uint8_t b);

// The byte that shows `c`; -1 when code page 437 has no such character.
int UnicodeToCp437(char32_t c);
// Same, also taking tab, line feed and carriage return as the bytes of the
// same value (for text that is split into lines or typed).
int UnicodeToCp437Text(char32_t c);

// Code page 437 bytes to UTF-8: every byte is the character it shows, so
// tab, line feed and carriage return become their graphics (○ ◙ ♪), as in a
// shown line. And back: tab, line feed and carriage return stay as they are
// (typed text); characters without a byte, and bytes that are not valid
// UTF-8, become "?".
std::string Cp437ToUtf8(std::string_view bytes);
std::string Utf8ToCp437(std::string_view utf8);
// Appends the code page 437 form of `utf8` to `bytes` without losing
// anything: false at the first character the code page lacks (U+0000, which
// no text shows, among them) or bytes that are not UTF-8; `bad` then gets
// that character, or kNotUtf8.
inline constexpr char32_t kNotUtf8 = 0xFFFFFFFF;
bool Utf8ToCp437Exactly(std::string_view utf8, std::string* bytes, char32_t* bad);
// Appends the UTF-8 form of code page 437 bytes to `out`.
void AppendCp437AsUtf8(std::string& out, std::string_view bytes);

// Writes the UTF-8 form of code page 437 bytes at `out`, which must have
// room for three bytes per byte (each byte takes one to three). Returns the
// end of what was written.
char* WriteCp437AsUtf8(std::string_view bytes, char* out);
// The same for text split into lines: the line feed stays a line feed.
char* WriteCp437TextAsUtf8(std::string_view bytes, char* out);
// The same as the inside of a JSON string: the quote and the backslash
// escaped, and U+0000 as \u0000; room for six bytes per byte.
char* WriteCp437AsJsonText(std::string_view bytes, char* out);

// Appends the UTF-8 form of `ch` (which must be a Unicode scalar value).
void AppendUtf8(std::string& out, char32_t ch);

// Decodes the UTF-8 character that starts at `at`. Returns the number of
// bytes it takes, or 0 when the bytes there are not valid UTF-8 (overlong
// forms, surrogates and values past U+10FFFF included).
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t* ch);
