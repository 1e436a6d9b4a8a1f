/*
 * Turns a code page into two tables with a written form for every byte value, one for page text
 * and one for JavaScript strings, and converts strings through them. MakeHtmlCharacters has to
 * fill the tables first; both append functions then run the same loop, which copies plain ASCII
 * sixteen bytes at a time and looks the other bytes up.
 */
#include "html_characters.h"

#include <bit>
#include <string>

#include "runtime/ascii_words.h"
#include "runtime/code_page.h"

namespace {

void SetForm(HtmlCharacters::Form& form, std::string_view bytes) {
    form = {};
    std::memcpy(form.bytes, bytes.data(), bytes.size());
    form.length = static_cast<unsigned char>(bytes.size());
}

enum class Written { Text, Script };

// The bytes among the 16 at `p` that are not written as they stand.
unsigned Stops(const u8* p, Written how) {
    if (how == Written::Script) return NonAsciiBytes(p, AsciiRun::JsonPlain);
    std::uint64_t low, high;
    std::memcpy(&low, p, 8);
    std::memcpy(&high, p + 8, 8);
    using namespace ascii_words;
    auto marks = [](std::uint64_t w) {
        return BytesEqual(w, '<') | BytesEqual(w, '>') | BytesEqual(w, '&') | BytesEqual(w, '"');
    };
    // Bit k of the result stands for byte p[k], so the marks of the second eight bytes move up by
    // 8.
    return NonAsciiBytes(p, AsciiRun::Plain) | GatherHighBits(marks(low)) | (GatherHighBits(marks(high)) << 8);
}

// Each byte's form; printable ASCII that needs no escape goes sixteen bytes
// at a time, as it stands, when the code page has it there.
void Write(DumpOutput& out, std::string_view bytes, const HtmlCharacters& chars, Written how) {
    const HtmlCharacters::Form* forms = how == Written::Text ? chars.text : chars.script;
    // No form is longer than 7 bytes, so 7 * size bounds the result; the slack takes the eighth
    // byte that the store of the last form may write beyond it.
    char* at = out.Reserve(7 * bytes.size() + 16);
    const u8* in = reinterpret_cast<const u8*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        if (chars.asciiAsIs) {
            while (size - i >= 16) {
                const unsigned stops = Stops(in + i, how);
                std::memcpy(at, in + i, 16);  // past the first stop is written over
                if (stops == 0) {
                    i += 16;
                    at += 16;
                    continue;
                }
                // The lowest set bit is the count of plain bytes before the first stop: with
                // "abc<" in front it is 3, so three bytes are kept and "<" goes through the table.
                const unsigned plain = static_cast<unsigned>(std::countr_zero(stops));
                i += plain;
                at += plain;
                break;
            }
            if (i >= size) break;
        }
        const HtmlCharacters::Form& form = forms[in[i++]];
        std::memcpy(at, &form, sizeof form);  // its length byte too, written over next
        at += form.length;
    }
    out.Commit(at);
}

}  // namespace

HtmlCharacters MakeHtmlCharacters(const CodePage& codePage) {
    HtmlCharacters chars{};
    chars.asciiAsIs = true;
    // One differing character in this range sends every byte through the table.
    for (int b = 0x20; b < 0x7F; ++b) chars.asciiAsIs = chars.asciiAsIs && codePage.unicode[b] == b;
    for (int b = 0; b < 256; ++b) {
        const char16_t c = codePage.unicode[b];
        chars.unicode[b] = c;
        chars.drawing[b] = DrawingOf(c);
        std::string utf8;
        // A zero character keeps an empty form of length 0, which is how its byte drops out of the
        // output.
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
    Write(out, bytes, chars, Written::Text);
}

void AppendScriptText(DumpOutput& out, std::string_view bytes, const HtmlCharacters& chars) {
    Write(out, bytes, chars, Written::Script);
}
