#pragma once
// Code page 437, the character set of guides, resources and fonts, and its
// Unicode form. One table serves the whole program: the tools' output and the
// window-system layer (text pane, clipboard) convert with it.
//
// Bytes 0x01..0x1F and 0x7F are the code page's graphic characters (from
// U+263A for 0x01 to U+25BC for 0x1F, U+2302 for 0x7F), not control codes,
// since that is what a guide shows for them. 0x00 stays U+0000.
#include <string>
#include <string_view>

#include "runtime/types.h"

// The character code page 437 shows for `byte`.
char32_t Cp437ToUnicode(u8 byte);

// The byte that shows `ch`; false when code page 437 has no such character.
bool UnicodeToCp437(char32_t ch, u8* byte);

// Appends the UTF-8 form of `ch` (which must be a Unicode scalar value).
void AppendUtf8(std::string& out, char32_t ch);

// The UTF-8 form of code page 437 bytes.
std::string Cp437ToUtf8(std::string_view bytes);

// Decodes the UTF-8 character that starts at `at`. Returns the number of
// bytes it takes, or 0 when the bytes there are not valid UTF-8 (overlong
// forms, surrogates and values past U+10FFFF included).
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t* ch);
