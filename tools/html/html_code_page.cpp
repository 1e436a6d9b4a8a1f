#include "html_code_page.h"

#include "runtime/cp437.h"

const CodePageCharacters& CodePage437() {
    static const CodePageCharacters table = [] {
        CodePageCharacters t{};
        for (int b = 0; b < 256; ++b) t.unicode[b] = Cp437ToUnicode(static_cast<std::uint8_t>(b));
        return t;
    }();
    return table;
}

const CodePageCharacters& GuideCodePage(const GuideFile&) { return CodePage437(); }
