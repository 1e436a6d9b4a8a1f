#include "grep_output.h"

#include <charconv>

#include "runtime/cp437.h"

namespace {

void AppendNumber(std::string& out, std::uint64_t value) {
    char text[20];
    out.append(text, static_cast<std::size_t>(std::to_chars(text, text + sizeof text, value).ptr - text));
}

// A shown line as a JSON string: its control bytes are graphics already, so
// only the quote and the backslash need a backslash.
void AppendJsonText(std::string& out, std::string_view cp437) {
    out.push_back('"');
    const std::size_t at = out.size();
    out.resize(at + 6 * cp437.size());
    char* end = WriteCp437AsJsonText(cp437, out.data() + at);
    out.resize(static_cast<std::size_t>(end - out.data()));
    out.push_back('"');
}

}  // namespace

void AppendJsonName(std::string& out, std::string_view name) {
    static const char hex[] = "0123456789abcdef";
    out.push_back('"');
    for (std::size_t at = 0; at < name.size();) {
        char32_t ch = 0;
        const std::size_t used = DecodeUtf8(name, at, &ch);
        if (used == 0) {
            AppendUtf8(out, 0xFFFD);
            ++at;
            continue;
        }
        if (ch == '"' || ch == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(ch));
        } else if (ch < 0x20) {
            out += "\\u00";
            out.push_back(hex[ch >> 4]);
            out.push_back(hex[ch & 0xF]);
        } else {
            out.append(name.substr(at, used));
        }
        at += used;
    }
    out.push_back('"');
}

void AppendHit(std::string& out, const GrepFormat& format, std::string_view guide, const GuideSearchHit& hit,
               std::string_view address) {
    if (format.json) {
        out += "{\"guide\": ";
        AppendJsonName(out, guide);
        out += ", \"entry\": ";
        AppendNumber(out, hit.entry);
        if (!address.empty()) {
            out += ", \"url\": \"";
            out += address;  // ASCII: every other byte is escaped
            AppendNumber(out, hit.entry);
            out.push_back('"');
        }
        out += ", \"line\": ";
        AppendNumber(out, hit.line);
        out += ", \"text\": ";
        AppendJsonText(out, hit.text);
        out += ", \"matches\": [";
        for (std::size_t k = 0; k < hit.matches.size(); ++k) {
            if (k > 0) out += ", ";
            out.push_back('[');
            AppendNumber(out, hit.matches[k].start);
            out += ", ";
            AppendNumber(out, hit.matches[k].length);
            out.push_back(']');
        }
        out += "]}\n";
        return;
    }
    if (!address.empty()) {
        out += address;
    } else if (format.withGuide) {
        out += guide;
        out.push_back(':');
    }
    AppendNumber(out, hit.entry);
    out.push_back(':');
    AppendNumber(out, hit.line);
    out.push_back(':');
    AppendCp437AsUtf8(out, hit.text);
    out.push_back('\n');
}

void AppendCount(std::string& out, const GrepFormat& format, std::string_view guide, std::uint64_t count) {
    if (format.json) {
        out += "{\"guide\": ";
        AppendJsonName(out, guide);
        out += ", \"count\": ";
        AppendNumber(out, count);
        out += "}\n";
        return;
    }
    if (format.withGuide) {
        out += guide;
        out.push_back(':');
    }
    AppendNumber(out, count);
    out.push_back('\n');
}

void AppendGuideName(std::string& out, const GrepFormat& format, std::string_view guide) {
    if (format.json) {
        out += "{\"guide\": ";
        AppendJsonName(out, guide);
        out += "}\n";
        return;
    }
    out += guide;
    out.push_back('\n');
}
