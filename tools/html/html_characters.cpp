#include "html_characters.h"

#include <string>

#include "runtime/cp437.h"

namespace {

void SetForm(HtmlCharacters::Form& form, std::string_view bytes) {
    form = {};
    std::memcpy(form.bytes, bytes.data(), bytes.size());
    form.length = static_cast<unsigned char>(bytes.size());
}

}  // namespace

HtmlCharacters MakeHtmlCharacters(const CodePageCharacters& codePage) {
    HtmlCharacters chars{};
    for (int b = 0; b < 256; ++b) {
        const char16_t c = codePage.unicode[b];
        chars.unicode[b] = c;
        chars.drawing[b] = DrawingOf(c);
        std::string utf8;
        if (c != 0) AppendUtf8(utf8, c);
        std::string text = utf8;
        switch (c) {
            case u'<': text = "&lt;"; break;
            case u'>': text = "&gt;"; break;
            case u'&': text = "&amp;"; break;
            case u'"': text = "&quot;"; break;
            default: break;
        }
        SetForm(chars.text[b], text);
        std::string script = utf8;
        if (c == u'"' || c == u'\\') script = "\\" + utf8;
        // Characters JavaScript ends a line at, and the other controls: escaped.
        if (c < 0x20 || c == 0x2028 || c == 0x2029) {
            static const char kHex[] = "0123456789abcdef";
            script = c == 0 ? "" : std::string("\\u") + kHex[(c >> 12) & 15] + kHex[(c >> 8) & 15] +
                                         kHex[(c >> 4) & 15] + kHex[c & 15];
        }
        SetForm(chars.script[b], script);
    }
    return chars;
}

void AppendHtmlText(DumpOutput& out, std::string_view bytes, const HtmlCharacters& chars) {
    char* at = out.Reserve(7 * bytes.size() + 8);
    out.Commit(WriteForms(chars.text, bytes, at));
}

void AppendScriptText(DumpOutput& out, std::string_view bytes, const HtmlCharacters& chars) {
    char* at = out.Reserve(7 * bytes.size() + 8);
    out.Commit(WriteForms(chars.script, bytes, at));
}
