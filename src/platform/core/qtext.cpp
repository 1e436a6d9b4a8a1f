// Texts at the Qt boundary: code page bytes to and from QString.
#include <algorithm>
#include <cstring>

#include "runtime/code_page.h"
#include "platform/core/layer.h"

namespace pmlayer {

QString ToQString(std::string_view bytes, const CodePage& page) {
    QString out;
    out.resize(static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out[static_cast<qsizetype>(i)] = QChar(CodePageToUnicode(page, static_cast<std::uint8_t>(bytes[i])));
    return out;
}

std::string FromQString(const QString& s, const CodePage& page) {
    std::string out;
    out.reserve(static_cast<std::size_t>(s.size()));
    for (QChar c : s) {
        const int b = UnicodeToCodePageText(page, c.unicode());
        out.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

// Byte by byte: "~", "&" and the tab are the same bytes in every code page,
// while the character a byte shows may be shown by another byte too.
QString MnemonicText(std::string_view bytes, const CodePage& page) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '~' && i + 1 < bytes.size() && bytes[i + 1] == '~')
            out += QLatin1Char(bytes[++i]);  // "~~" is a "~" of the text
        else if (c == '~')
            out += QLatin1Char('&');
        else if (c == '\t')  // the tab before the key text
            out += QLatin1Char('\t');
        else if (c == '&')
            out += QStringLiteral("&&");
        else
            out += QChar(CodePageToUnicode(page, static_cast<std::uint8_t>(c)));
    }
    return out;
}

QString MnemonicText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('~') && i + 1 < text.size() && text[i + 1] == QLatin1Char('~'))
            out += text[++i];  // "~~" is a "~" of the text
        else if (c == QLatin1Char('~'))
            out += QLatin1Char('&');
        else if (c == QLatin1Char('&'))
            out += QStringLiteral("&&");
        else
            out += c;
    }
    return out;
}

const CodePage& CodePageOf(HWND hwnd) {
    const Window* w = Find(hwnd);
    return w ? *w->codePage : Cp437();
}

std::string SafeString(PCSZ text) { return text ? std::string(text) : std::string(); }

// With cchMax 5, "Hello" gives n = min(5, 4) = 4: the buffer gets "Hell" and a zero byte, and 4 is
// returned.
LONG CopyOut(std::string_view text, LONG cchMax, char* buffer) {
    if (!buffer || cchMax <= 0) return 0;
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(cchMax - 1));
    if (n) std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return static_cast<LONG>(n);
}

}  // namespace pmlayer
