/*
 * Turns the bytes of a profile into a list of lines, looks values up in that list, edits it and
 * turns it back into bytes. Parsing classifies each line and keeps its raw text beside the decoded
 * name and value; formatting writes only the raw text, so an edit must build both together. An
 * application has no object of its own: it is the run of lines from its heading to the next
 * heading, found anew by a scan for each lookup or edit. Lookups take the first match, which is
 * enough because parsing refuses duplicates and setting a value replaces an existing key.
 */
#include "platform/services/profile_text.h"

#include <set>

namespace profile {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Gives 0 to 15, or -1 for anything that is not a hex digit, which callers must test before
// combining two digits.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Decides both what is written unescaped and what is accepted unescaped, so the two directions
// agree. The excluded characters carry meaning in a line; blanks fall below '!' and are escaped
// too, so trimming cannot eat part of a name. The parameter is unsigned so that bytes from 128 up
// compare as large values, not negative ones.
bool IsLiteralNameByte(unsigned char c) {
    if (c < '!' || c > '~') return false;
    switch (c) {
        case '%': case '[': case ']': case '=': case ';': case '#': return false;
        default: return true;
    }
}

std::optional<std::string> UnescapeName(std::string_view s) {
    std::string name;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '%') {
            // Both digits must lie inside the name: in "%41" i is 0 and the size 3, so 2 >= 3 is
            // false and it passes, while "%4" fails.
            if (i + 2 >= s.size()) return std::nullopt;
            const int hi = HexValue(s[i + 1]), lo = HexValue(s[i + 2]);
            // "%00" is refused because a name must not hold a NUL byte, the same rule IsValidName
            // applies to names being set.
            if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return std::nullopt;
            name.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else if (IsLiteralNameByte(c)) {
            name.push_back(static_cast<char>(c));
        } else {
            return std::nullopt;
        }
    }
    if (name.empty()) return std::nullopt;
    return name;
}

std::optional<Bytes> DecodeHex(std::string_view s) {
    // An empty string passes and gives an empty value, so "key =" is a key holding zero bytes, not
    // an error. The size is checked before anything is reserved.
    if (s.size() % 2 != 0 || s.size() / 2 > kMaxValueBytes) return std::nullopt;
    Bytes value;
    value.reserve(s.size() / 2);
    for (std::size_t i = 0; i < s.size(); i += 2) {
        const int hi = HexValue(s[i]), lo = HexValue(s[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        value.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return value;
}

std::string EncodeHex(const Bytes& value) {
    std::string s;
    s.reserve(value.size() * 2);
    for (std::uint8_t b : value) {
        s.push_back(kHexDigits[b >> 4]);
        s.push_back(kHexDigits[b & 15]);
    }
    return s;
}

// One line, without its line feed; a carriage return before the line feed
// is not part of what the line says.
std::optional<ProfileLine> ParseLine(std::string_view raw) {
    ProfileLine line;
    // Taken before the carriage return and blanks are stripped, so an untouched line is written
    // back exactly as it came.
    line.raw = std::string(raw);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string_view s = Trimmed(raw);
    if (s.empty() || s.front() == ';' || s.front() == '#') return line;
    if (s.front() == '[') {
        if (s.size() < 2 || s.back() != ']') return std::nullopt;
        std::optional<std::string> name = UnescapeName(s.substr(1, s.size() - 2));
        if (!name) return std::nullopt;
        line.kind = LineKind::kApplication;
        line.name = std::move(*name);
        return line;
    }
    // The first '=' is the separator, since one inside a name must be written "%3d" and hex digits
    // contain none.
    const std::size_t equals = s.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    std::optional<std::string> name = UnescapeName(Trimmed(s.substr(0, equals)));
    std::optional<Bytes> value = DecodeHex(Trimmed(s.substr(equals + 1)));
    if (!name || !value) return std::nullopt;
    line.kind = LineKind::kKey;
    line.name = std::move(*name);
    line.value = std::move(*value);
    return line;
}

bool IsValidName(std::string_view name) {
    return !name.empty() && name.find('\0') == std::string_view::npos;
}

ProfileLine ApplicationLine(std::string_view app) {
    ProfileLine line;
    line.kind = LineKind::kApplication;
    line.name = std::string(app);
    line.raw = "[" + EscapeProfileName(app) + "]";
    return line;
}

ProfileLine KeyLine(std::string_view key, const Bytes& value) {
    ProfileLine line;
    line.kind = LineKind::kKey;
    line.name = std::string(key);
    line.value = value;
    line.raw = EscapeProfileName(key) + " = " + EncodeHex(value);
    return line;
}

// The application's line, and the end of its keys (the next application's
// line or the end of the file).
struct Section {
    // Index of the application's own line; keys start one after it. `end` is exclusive, and
    // inserting or erasing lines makes both indexes stale.
    std::size_t begin;
    std::size_t end;
};

std::optional<Section> FindSection(const ProfileText& text, std::string_view app) {
    const std::vector<ProfileLine>& lines = text.lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != LineKind::kApplication || lines[i].name != app) continue;
        std::size_t end = i + 1;
        while (end < lines.size() && lines[end].kind != LineKind::kApplication) ++end;
        return Section{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> FindKey(const ProfileText& text, const Section& section,
                                   std::string_view key) {
    for (std::size_t i = section.begin + 1; i < section.end; ++i)
        if (text.lines[i].kind == LineKind::kKey && text.lines[i].name == key) return i;
    return std::nullopt;
}

}  // namespace

std::string EscapeProfileName(std::string_view name) {
    std::string s;
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsLiteralNameByte(c)) {
            s.push_back(ch);
        } else {
            // A space, 0x20, becomes "%20": the high four bits give '2', the low four '0'.
            s.push_back('%');
            s.push_back(kHexDigits[c >> 4]);
            s.push_back(kHexDigits[c & 15]);
        }
    }
    return s;
}

std::optional<ProfileText> ParseProfileText(std::string_view bytes) {
    if (bytes.size() > kMaxProfileFileBytes || bytes.find('\0') != std::string_view::npos)
        return std::nullopt;
    ProfileText text;
    std::set<std::string> applications;
    std::set<std::string> keys;  // of the current application
    bool inApplication = false;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::optional<ProfileLine> line = ParseLine(bytes.substr(start, end - start));
        if (!line) return std::nullopt;
        if (line->kind == LineKind::kApplication) {
            // Names are compared unescaped, so "[A]" and "[%41]" count as the same application
            // given twice.
            if (!applications.insert(line->name).second) return std::nullopt;
            // Keys need to be unique only within their application, so the set starts afresh at
            // each heading.
            keys.clear();
            inApplication = true;
        } else if (line->kind == LineKind::kKey) {
            if (!inApplication || !keys.insert(line->name).second) return std::nullopt;
        }
        text.lines.push_back(std::move(*line));
        // Steps over the line feed. When the bytes end with one, start equals the size and the
        // loop stops without adding an empty line.
        start = end + 1;
    }
    return text;
}

std::string FormatProfileText(const ProfileText& text) {
    std::string out;
    for (const ProfileLine& line : text.lines) {
        out += line.raw;
        out.push_back('\n');
    }
    return out;
}

ProfileText NewProfileText() {
    ProfileText text;
    for (const char* comment : {"; Tomelens profile: one [application] line, then its keys,",
                                "; one \"key = value\" line each, the value in hexadecimal."}) {
        ProfileLine line;
        line.raw = comment;
        text.lines.push_back(std::move(line));
    }
    return text;
}

// The pointer refers into `text` and holds only while its lines stay unchanged. Null means the
// application or key is missing; an empty value still gives a non-null pointer.
const Bytes* FindProfileValue(const ProfileText& text, std::string_view app, std::string_view key) {
    std::optional<Section> section = FindSection(text, app);
    if (!section) return nullptr;
    std::optional<std::size_t> at = FindKey(text, *section, key);
    return at ? &text.lines[*at].value : nullptr;
}

bool SetProfileValue(ProfileText& text, std::string_view app, std::string_view key,
                     const Bytes& value) {
    if (!IsValidName(app) || !IsValidName(key) || value.size() > kMaxValueBytes) return false;
    std::vector<ProfileLine>& lines = text.lines;
    std::optional<Section> section = FindSection(text, app);
    if (!section) {
        // Sets the new application apart with a blank line, unless the text is empty or already
        // ends in one.
        if (!lines.empty() && !Trimmed(lines.back().raw).empty()) lines.emplace_back();
        lines.push_back(ApplicationLine(app));
        lines.push_back(KeyLine(key, value));
        return true;
    }
    if (std::optional<std::size_t> at = FindKey(text, *section, key)) {
        // The whole line is rebuilt, so the spacing and hex case it had before are not kept.
        lines[*at] = KeyLine(key, value);
        return true;
    }
    // After the application's last key, so blank lines and comments that
    // lead to the next application stay in front of it.
    std::size_t insert = section->begin + 1;
    // With the heading at 2, keys at 3 and 4, a blank at 5 and the next heading at 6, insert moves
    // from 3 to 4 to 5, and the new key lands before the blank. Without keys it stays right below
    // the heading.
    for (std::size_t i = section->begin + 1; i < section->end; ++i)
        if (lines[i].kind == LineKind::kKey) insert = i + 1;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insert), KeyLine(key, value));
    return true;
}

bool RemoveProfileKey(ProfileText& text, std::string_view app, std::string_view key) {
    std::optional<Section> section = FindSection(text, app);
    if (!section) return false;
    std::optional<std::size_t> at = FindKey(text, *section, key);
    if (!at) return false;
    text.lines.erase(text.lines.begin() + static_cast<std::ptrdiff_t>(*at));
    return true;
}

bool RemoveProfileApplication(ProfileText& text, std::string_view app) {
    std::optional<Section> section = FindSection(text, app);
    if (!section) return false;
    std::vector<ProfileLine> kept;
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        const bool inSection = i >= section->begin && i < section->end;
        // The keys must go with their heading, or they would fall to the application above, or
        // stand before the first one, which parsing refuses. The kind is read before the line is
        // moved from.
        if (inSection && text.lines[i].kind != LineKind::kOther) continue;
        kept.push_back(std::move(text.lines[i]));
    }
    text.lines = std::move(kept);
    return true;
}

}  // namespace profile
