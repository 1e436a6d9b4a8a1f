// font_characters FILE: writes the characters the pages' font must have, as
// the font subsetter takes them (U+XXXX, one a line): every character of
// the code pages an export converts with (html_code_page.h).
#include <cstdio>
#include <set>

#include "runtime/code_page.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::set<char16_t> characters;
    for (const CodePage* page : CodePages())
        for (int b = 0x01; b < 256; ++b) characters.insert(CodePageToUnicode(*page, static_cast<u8>(b)));
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) return 1;
    for (char16_t c : characters) std::fprintf(out, "U+%04X\n", static_cast<unsigned>(c));
    return std::fclose(out) == 0 ? 0 : 1;
}
