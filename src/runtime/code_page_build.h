#pragma once
// How a code page's tables follow from what the generator takes from iconv
// and the Unicode data (runtime/make_code_pages.cpp): the generated file
// holds one CodePageSource per code page and makes each CodePage from it
// with MakeCodePage, at compile time.
#include <algorithm>

#include "runtime/code_page.h"

struct CodePageSource {
    u16 number;
    const char* name;
    char16_t unicode[256];  // the character of each byte; U+FFFD where the code page has none
    char16_t folded[256];   // its simple Unicode case fold (itself when it has none)
    u8 kind[256];           // kLetter, kUpper, kLower and the script; kBoxPiece
};

inline constexpr char16_t kUndefinedCharacter = 0xFFFD;

constexpr CodePageUtf8Form Utf8FormOf(char16_t c) {
    CodePageUtf8Form f{};
    if (c < 0x80) {
        f.length = 1;
        f.bytes[0] = static_cast<char>(c);
    } else if (c < 0x800) {
        f.length = 2;
        f.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
        f.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        f.length = 3;
        f.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
        f.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        f.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
    }
    return f;
}

// The low bytes (0x00..0x7F) are ASCII and its graphics in every code page:
// only the capital letters have another case there, which is what lets the
// search fold sixteen such bytes at a time.
constexpr bool IsLowByteOfNoCase(int b) { return b < 0x80 && !(b >= 'A' && b <= 'Z'); }
constexpr bool IsLowGraphic(int b) { return b < 0x20 || b == 0x7F; }

constexpr CodePage MakeCodePage(const CodePageSource& s, u8 index) {
    CodePage p{};
    p.number = s.number;
    p.index = index;
    p.name = s.name;
    for (int b = 0; b < 256; ++b) {
        p.unicode[b] = s.unicode[b];
        p.kind[b] = s.kind[b];
        p.word[b] = (s.kind[b] & kLetter) != 0 || (b >= '0' && b <= '9') || b == '_';
        p.utf8[b] = Utf8FormOf(s.unicode[b]);
        p.utf8Text[b] = p.utf8[b];
        p.json[b].length = p.utf8[b].length;
        for (int k = 0; k < 3; ++k) p.json[b].bytes[k] = p.utf8[b].bytes[k];
    }
    p.utf8Text[0x0A] = CodePageUtf8Form{1, {'\n', 0, 0}};
    p.json[static_cast<int>('"')] = CodePageJsonForm{2, {'\\', '"', 0, 0, 0, 0}};
    p.json[static_cast<int>('\\')] = CodePageJsonForm{2, {'\\', '\\', 0, 0, 0, 0}};
    p.json[0] = CodePageJsonForm{6, {'\\', 'u', '0', '0', '0', '0'}};

    // The way back: every defined character once; of two bytes that show
    // the same character, the one from 0x80 on (a letter of the code page
    // over the graphic of a low byte).
    std::pair<char16_t, u8> all[256]{};
    int defined = 0;
    for (int b = 0; b < 256; ++b)
        if (s.unicode[b] != kUndefinedCharacter) all[defined++] = {s.unicode[b], static_cast<u8>(b)};
    std::sort(all, all + defined);
    u16 n = 0;
    for (int k = 0; k < defined; ++k) {
        if (k + 1 < defined && all[k + 1].first == all[k].first) continue;  // the higher byte follows
        p.bytes[n++] = all[k];
    }
    p.byteCount = n;

    // Folding: each byte to the byte that shows its case fold, when the code
    // page has that character; otherwise to the first byte whose character
    // folds to the same. Undefined bytes and the low bytes of no case stay.
    for (int b = 0; b < 256; ++b) {
        p.fold[b] = static_cast<u8>(b);
        if (IsLowByteOfNoCase(b) || s.unicode[b] == kUndefinedCharacter) continue;
        const char16_t f = s.folded[b];
        const auto* at = std::lower_bound(p.bytes, p.bytes + n, std::pair<char16_t, u8>{f, 0});
        if (at != p.bytes + n && at->first == f && !IsLowGraphic(at->second)) {
            p.fold[b] = at->second;
            continue;
        }
        for (int o = 0; o < b; ++o) {
            if (!IsLowByteOfNoCase(o) && s.unicode[o] != kUndefinedCharacter && s.folded[o] == f) {
                p.fold[b] = static_cast<u8>(o);
                break;
            }
        }
    }
    return p;
}
