#pragma once
// Code page 437, the program's text encoding, and Unicode. Every byte has its
// own character: 0x01..0x1F and 0x7F are the code page's graphic characters
// (smileys, arrows, the house), 0x80..0xFF the accented letters, box drawing
// and symbols; 0x00 stays U+0000. Converting back gives the same byte again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The Unicode character (a BMP code point) that byte b stands for.
char16_t Cp437ToUnicode(std::uint8_t b);
// The byte for a Unicode character; -1 when the code page has none.
int UnicodeToCp437(char32_t c);
// Same as UnicodeToCp437, also taking the usual control characters (tab, line
// feed, carriage return) as the bytes of the same value.
int UnicodeToCp437Text(char32_t c);
// Converts a byte string to UTF-8 and back; characters without a byte become "?".
std::string Cp437ToUtf8(std::string_view bytes);
std::string Utf8ToCp437(std::string_view utf8);
