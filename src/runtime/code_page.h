#pragma once
// The DOS code pages guides are written in, and their Unicode forms. One
// table type serves the whole program: the converter of the tools' output,
// the dump's writers, the search's case folding and words, the detection of
// a guide's code page, and the window-system layer (text pane, clipboard).
//
// The tables are made at build time from the C library's iconv and the
// Unicode character data (runtime/make_code_pages.cpp); nothing here is typed
// by hand but the graphics of the low bytes: bytes 0x01..0x1F and 0x7F are
// the graphic characters every DOS code page shows for them (from U+263A
// for 0x01 to U+25BC for 0x1F, U+2302 for 0x7F), not control codes, since
// that is what a guide shows. 0x00 stays U+0000. A byte a code page leaves
// undefined shows U+FFFD, and no character converts back to it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/types.h"

inline constexpr int kCodePageCount = 14;
inline constexpr u16 kDefaultCodePage = 437;

// What a byte's character is, for the words of the search and the detection:
// a letter (Unicode category L) of a script, with its case; or a piece of a
// box.
inline constexpr u8 kScriptMask = 0x07;
inline constexpr u8 kScriptCommon = 0;  // a letter of no one script (µ)
inline constexpr u8 kScriptLatin = 1;
inline constexpr u8 kScriptGreek = 2;
inline constexpr u8 kScriptCyrillic = 3;
inline constexpr u8 kScriptHebrew = 4;
inline constexpr u8 kScriptOther = 5;
inline constexpr u8 kLetter = 0x08;
inline constexpr u8 kUpper = 0x10;  // capital (or title case) letter
inline constexpr u8 kLower = 0x20;  // small letter; a letter with neither has no case
inline constexpr u8 kBoxPiece = 0x40;  // a line, block or shade (U+2500..U+259F), never a letter

// A character's UTF-8 form (every character of a code page takes at most
// three bytes), and its form inside a JSON string.
struct CodePageUtf8Form {
    u8 length;
    char bytes[3];
};
struct CodePageJsonForm {
    u8 length;
    char bytes[6];
};

struct CodePage {
    u16 number;                         // 437, 866, ...
    u8 index;                           // its place in CodePages()
    const char* name;                   // "Cyrillic (Russian)", in English
    char16_t unicode[256];              // the character each byte shows
    u8 kind[256];                       // kLetter, case and script, or kBoxPiece, of each byte's character
    u8 fold[256];                       // each byte's form without case (see code_page_case.h)
    bool word[256];                     // letters, ASCII digits and "_"
    CodePageUtf8Form utf8[256];         // UTF-8 of each byte's character
    CodePageUtf8Form utf8Text[256];     // the same with the line feed kept a line feed
    CodePageJsonForm json[256];         // inside a JSON string: '"', '\' and U+0000 escaped
    std::pair<char16_t, u8> bytes[256];  // (character, byte) sorted by character, for the way back
    u16 byteCount;                      // entries of `bytes`: the characters that convert back
};

// Every code page offered: 437 first, then by number.
std::span<const CodePage* const> CodePages();
// The default code page, 437.
const CodePage& Cp437();
// The code page numbered `number`; null when it is not offered.
const CodePage* FindCodePage(int number);
// "866 Cyrillic (Russian)": how lists and messages name a code page.
std::string CodePageLabel(const CodePage& page);

// The character `page` shows for byte `b` (always in the Basic
// Multilingual Plane).
inline char16_t CodePageToUnicode(const CodePage& page, u8 b) { return page.unicode[b]; }

// The byte that shows `c`; -1 when the code page has no such character.
// A character two bytes show (§ both as 0x15's graphic and as a letter of
// the code page) gets the byte from 0x80 on, the one text holds.
int UnicodeToCodePage(const CodePage& page, char32_t c);
// Same, also taking tab, line feed and carriage return as the bytes of the
// same value (for text that is split into lines or typed).
int UnicodeToCodePageText(const CodePage& page, char32_t c);

// Code page bytes to UTF-8: every byte is the character it shows, so tab,
// line feed and carriage return become their graphics (○ ◙ ♪), as in a
// shown line. And back: tab, line feed and carriage return stay as they are
// (typed text); characters without a byte, and bytes that are not valid
// UTF-8, become "?".
std::string CodePageToUtf8(const CodePage& page, std::string_view bytes);
std::string Utf8ToCodePage(const CodePage& page, std::string_view utf8);
// Appends the code page form of `utf8` to `bytes` without losing anything:
// false at the first character the code page lacks (U+0000, which no text
// shows, among them) or bytes that are not UTF-8; `bad` then gets that
// character, or kNotUtf8, and `badAt` (may be null) its byte offset in `utf8`.
inline constexpr char32_t kNotUtf8 = 0xFFFFFFFF;
bool Utf8ToCodePageExactly(const CodePage& page, std::string_view utf8, std::string* bytes, char32_t* bad,
                           std::size_t* badAt = nullptr);
// Appends the UTF-8 form of code page bytes to `out`.
void AppendCodePageAsUtf8(std::string& out, const CodePage& page, std::string_view bytes);

// Writes the UTF-8 form of code page bytes at `out`, which must have room
// for three bytes per byte (each byte takes one to three). Returns the end
// of what was written.
char* WriteCodePageAsUtf8(const CodePage& page, std::string_view bytes, char* out);
// The same for text split into lines: the line feed stays a line feed.
char* WriteCodePageTextAsUtf8(const CodePage& page, std::string_view bytes, char* out);
// The same as the inside of a JSON string: the quote and the backslash
// escaped, and U+0000 as \u0000; room for six bytes per byte.
char* WriteCodePageAsJsonText(const CodePage& page, std::string_view bytes, char* out);

// Appends the UTF-8 form of `ch` (which must be a Unicode scalar value).
void AppendUtf8(std::string& out, char32_t ch);

// Decodes the UTF-8 character that starts at `at`. Returns the number of
// bytes it takes, or 0 when the bytes there are not valid UTF-8 (overlong
// forms, surrogates and values past U+10FFFF included).
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t* ch);
