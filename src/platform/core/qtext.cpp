// Texts at the Qt boundary: code page 437 bytes to and from QString.
#include <algorithm>
#include <cstring>

#include "runtime/code_page.h"
#include "platform/core/layer.h"

namespace pmlayer {

QString ToQString(std::string_view cp437) {
    QString out;
    out.resize(static_cast<qsizetype>(cp437.size()));
    for (std::size_t i = 0; i < cp437.size(); ++i)
        out[static_cast<qsizetype>(i)] = QChar(CodePageToUnicode(Cp437(), static_cast<std::uint8_t>(cp437[i])));
    return out;
}

std::string FromQString(const QString& s) {
    std::string out;
    out.reserve(static_cast<std::size_t>(s.size()));
    for (QChar c : s) {
        const int b = UnicodeToCodePageText(Cp437(), c.unicode());
        out.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

QString MnemonicText(std::string_view cp437) {
    QString out;
    const QString s = ToQString(cp437);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('~') && i + 1 < s.size() && s[i + 1] == QLatin1Char('~'))
            out += s[++i];  // "~~" is a "~" of the text
        else if (c == QLatin1Char('~'))
            out += QLatin1Char('&');
        else if (c == QChar(0x25CB))  // the byte 0x09: the tab before the key text
            out += QLatin1Char('\t');
        else if (c == QLatin1Char('&'))
            out += QStringLiteral("&&");
        else
            out += c;
    }
    return out;
}

std::string SafeString(PCSZ text) { return text ? std::string(text) : std::string(); }

LONG CopyOut(std::string_view text, LONG cchMax, char* buffer) {
    if (!buffer || cchMax <= 0) return 0;
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(cchMax - 1));
    if (n) std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return static_cast<LONG>(n);
}

}  // namespace pmlayer
