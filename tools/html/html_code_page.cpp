#include "html_code_page.h"

#include "runtime/code_page.h"

const CodePageCharacters& CodePage437() {
    static const CodePageCharacters table = [] {
        CodePageCharacters t{};
        for (int b = 0; b < 256; ++b) t.unicode[b] = CodePageToUnicode(Cp437(), static_cast<std::uint8_t>(b));
        return t;
    }();
    return table;
}

const CodePageCharacters& GuideCodePage(const GuideFile&) { return CodePage437(); }
