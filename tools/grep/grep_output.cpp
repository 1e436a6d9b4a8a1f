/*
 * Turns hits, counts and guide names into output, appended to a string that the caller owns and
 * writes out. A call for one of these adds whole lines or nothing: JSON objects, or text with or
 * without colours. In JSON the guide argument is copied in as it stands, so it must already be the
 * quoted string that GrepGuideName makes. Match positions count in the hit's text before it
 * becomes UTF-8, so each piece is cut first and converted after.
 */
#include "grep_output.h"

#include <charconv>

#include "runtime/code_page.h"

namespace {

void AppendNumber(std::string& out, std::uint64_t value) {
    // The largest 64-bit value, 18446744073709551615, has 20 digits, so to_chars always has room.
    char text[20];
    out.append(text, static_cast<std::size_t>(std::to_chars(text, text + sizeof text, value).ptr - text));
}

// A shown line as a JSON string: its control bytes are graphics already, so
// only the quote and the backslash need a backslash.
void AppendJsonText(std::string& out, const CodePage& page, std::string_view bytes) {
    out.push_back('"');
    const std::size_t at = out.size();
    // The writer fills raw memory, so room for six bytes for each byte of the line is made first,
    // and the unused end is cut off below. data() is taken after the resize, which may move the
    // string.
    out.resize(at + 6 * bytes.size());
    char* end = WriteCodePageAsJsonText(page, bytes, out.data() + at);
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
        // No character could be decoded here: one byte is skipped for one U+FFFD, so the loop
        // moves on even in text that is not UTF-8.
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

std::string GrepGuideName(const GrepFormat& format, std::string_view path) {
    if (!format.json) return std::string(path);
    std::string name;
    AppendJsonName(name, path);
    return name;
}

namespace {

// Characters [from, to) of a shown line, in UTF-8.
void AppendPart(std::string& out, const GuideSearchHitView& hit, std::size_t from, std::size_t to) {
    AppendCodePageAsUtf8(out, hit.codePage, hit.text.substr(from, to - from));
}

// Whether the line's matches are written (coloured, or alone with -o): a
// selected line's, or with -v a line of context's, as grep has it.
bool MatchesShown(const GrepFormat& format, const GuideSearchHitView& hit) { return hit.context == format.invert; }

void AppendSeparator(std::string& out, const GrepFormat& format, char separator) {
    const std::string text(1, separator);
    if (format.colors) format.colors->Append(out, format.colors->separator, text);
    else out += text;
}

// What comes before the text: the address or the guide and offset, and the
// line, each followed by the separator.
void AppendHead(std::string& out, const GrepFormat& format, std::string_view guide, const GuideSearchHitView& hit,
                std::string_view address, char separator) {
    const GrepColors* c = format.colors;
    if (!c) {
        // Without colour, straight into the output: most lines go this way.
        if (!address.empty()) {
            // No separator yet: the address ends where the entry number begins, so the number
            // below completes it.
            out += address;
        } else if (format.withGuide) {
            out += guide;
            out.push_back(separator);
        }
        AppendNumber(out, hit.entry);
        out.push_back(separator);
        AppendNumber(out, hit.line);
        out.push_back(separator);
        return;
    }
    std::string number;
    const auto part = [&](const std::string& colour, std::string_view text) {
        c->Append(out, colour, text);
        AppendSeparator(out, format, separator);
    };
    if (!address.empty()) {
        // Address and number are joined first, so that they are coloured as one.
        number.assign(address);
        AppendNumber(number, hit.entry);
        part(c->guide, number);
    } else {
        if (format.withGuide) part(c->guide, guide);
        AppendNumber(number, hit.entry);
        part(c->offset, number);
    }
    number.clear();
    AppendNumber(number, hit.line);
    part(c->lineNumber, number);
}

// The object is left open; the caller adds its fields and the closing brace.
void AppendJsonHead(std::string& out, std::string_view guide, const GuideSearchHitView& hit,
                    std::string_view address) {
    out += "{\"guide\": ";
    out += guide;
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
}

void AppendJsonHit(std::string& out, const GrepFormat& format, std::string_view guide, const GuideSearchHitView& hit,
                   std::string_view address) {
    const std::string_view tail = hit.context ? ", \"context\": true}\n" : "}\n";
    if (format.onlyMatching) {
        // Without -v only selected lines pass here, with -v only lines of context.
        if (!MatchesShown(format, hit)) return;
        for (const SearchMatch& m : hit.matches) {
            // A pattern such as "x*" can match nothing at all; an object for it would have an
            // empty text.
            if (m.length == 0) continue;
            AppendJsonHead(out, guide, hit, address);
            out += ", \"start\": ";
            AppendNumber(out, m.start);
            out += ", \"text\": ";
            AppendJsonText(out, hit.codePage, hit.text.substr(m.start, m.length));
            out += tail;
        }
        return;
    }
    AppendJsonHead(out, guide, hit, address);
    out += ", \"text\": ";
    AppendJsonText(out, hit.codePage, hit.text);
    out += ", \"matches\": [";
    // Each match is [start, length]: "cat" in "a cat" is [2, 3]. Empty matches are listed here,
    // unlike with -o.
    for (std::size_t k = 0; k < hit.matches.size(); ++k) {
        if (k > 0) out += ", ";
        out.push_back('[');
        AppendNumber(out, hit.matches[k].start);
        out += ", ";
        AppendNumber(out, hit.matches[k].length);
        out.push_back(']');
    }
    out.push_back(']');
    out += tail;
}

}  // namespace

void AppendHit(std::string& out, const GrepFormat& format, std::string_view guide, const GuideSearchHitView& hit,
               std::string_view address) {
    if (format.json) return AppendJsonHit(out, format, guide, hit, address);
    const GrepColors* c = format.colors;
    const char separator = hit.context ? '-' : ':';
    if (format.onlyMatching) {
        if (!MatchesShown(format, hit)) return;
        for (const SearchMatch& m : hit.matches) {
            if (m.length == 0) continue;
            // MatchesShown has made context equal to invert, so this is the same separator as the
            // one above.
            AppendHead(out, format, guide, hit, address, format.invert ? '-' : ':');
            if (c) c->Start(out, hit.context ? c->contextMatch : c->selectedMatch);
            AppendPart(out, hit, m.start, m.start + m.length);
            if (c) c->End(out, hit.context ? c->contextMatch : c->selectedMatch);
            out.push_back('\n');
        }
        return;
    }
    AppendHead(out, format, guide, hit, address, separator);
    std::size_t done = 0;  // characters of the line written
    // reverse together with -v swaps the two line colours, so a selected line gets contextLine.
    if (c) {
        // As grep colours a line: the text between matches and after the
        // last in the line's colour, the matches in theirs.
        const std::string& line = !hit.context != (format.invert && c->reverse) ? c->selectedLine : c->contextLine;
        const std::string& match = hit.context ? c->contextMatch : c->selectedMatch;
        // Skipped where matches are not shown or have no colour: done stays 0 and the code below
        // writes the line in one piece.
        if (MatchesShown(format, hit) && !match.empty()) {
            for (const SearchMatch& m : hit.matches) {
                if (m.length == 0) continue;
                // Needs the matches in rising order without overlap, since each stretch runs from
                // done to the next start. In "a cat b" with a match at 2 of length 3 it writes 0
                // to 2, then 2 to 5, and leaves 5 to 7 for the end.
                c->Start(out, line);
                AppendPart(out, hit, done, m.start);
                c->Start(out, match);
                AppendPart(out, hit, m.start, m.start + m.length);
                c->End(out, match);
                done = m.start + m.length;
            }
        }
        // Without a line colour the rest is left to the plain write below; with one, done moves to
        // the end and that write adds nothing.
        if (!line.empty() && done < hit.text.size()) {
            c->Start(out, line);
            AppendPart(out, hit, done, hit.text.size());
            c->End(out, line);
            done = hit.text.size();
        }
    }
    AppendPart(out, hit, done, hit.text.size());
    out.push_back('\n');
}

void AppendGroupSeparator(std::string& out, const GrepFormat& format) {
    // A "--" would not be a JSON object, and each line must be one.
    if (format.json) return;
    if (format.colors) format.colors->Append(out, format.colors->separator, "--");
    else out += "--";
    out.push_back('\n');
}

void AppendCount(std::string& out, const GrepFormat& format, std::string_view guide, std::uint64_t count) {
    if (format.json) {
        out += "{\"guide\": ";
        out += guide;
        out += ", \"count\": ";
        AppendNumber(out, count);
        out += "}\n";
        return;
    }
    // Guide and separator are coloured, the count is not.
    if (format.withGuide) {
        if (format.colors) format.colors->Append(out, format.colors->guide, guide);
        else out += guide;
        AppendSeparator(out, format, ':');
    }
    AppendNumber(out, count);
    out.push_back('\n');
}

void AppendGuideName(std::string& out, const GrepFormat& format, std::string_view guide) {
    if (format.json) {
        out += "{\"guide\": ";
        out += guide;
        out += "}\n";
        return;
    }
    // The name is written whatever withGuide says, since it is the whole of the line.
    if (format.colors) format.colors->Append(out, format.colors->guide, guide);
    else out += guide;
    out.push_back('\n');
}
