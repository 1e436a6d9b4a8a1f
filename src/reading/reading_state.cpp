/*
 * Turns the reading state into lines of text and back, and keeps its list of guides in order.
 * Parsing goes line by line: after the header line, a "guide" line opens a record, and the fields
 * that follow belong to it until the next "guide" line or the end. Fields with unknown keys are
 * held beside the known ones and written back with them, while one malformed line refuses the
 * whole text. Parsing and noting a guide share one rule for which records stay, so a guide with a
 * chosen code page can outlast more recent ones.
 */
#include "reading/reading_state.h"

#include <algorithm>
#include <charconv>

#include "reading/entry_address.h"

namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";
constexpr std::string_view kComment =
    "# Tomelens keeps here, by itself, the guides read last (the newest first),\n"
    "# the place left in each, and the size and position of its window.\n";

bool IsKeyCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// One field: "key value", or "key" alone with an empty value.
bool SplitField(std::string_view line, std::string_view* key, std::string_view* value) {
    // Only the first space splits, so a value may hold more of them. Without one, `space` is npos
    // and the key is the whole line; a line that starts with a space has an empty key and is
    // refused.
    const std::size_t space = line.find(' ');
    *key = line.substr(0, space);
    *value = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    if (key->empty()) return false;
    return std::all_of(key->begin(), key->end(), IsKeyCharacter);
}

// The sign is cut off before the digits are read, so "--5" and "-05" fail, while "-0" gives 0.
bool ParseSigned(std::string_view text, i32* value) {
    const bool negative = !text.empty() && text[0] == '-';
    u32 magnitude = 0;
    if (!ParseEntryOffset(negative ? text.substr(1) : text, &magnitude)) return false;
    // The negative side reaches one further: "-2147483648" is taken, "2147483648" is not. The
    // negation is done in 64 bits because that magnitude has no positive i32.
    if (magnitude > (negative ? 2147483648u : 2147483647u)) return false;
    *value = negative ? static_cast<i32>(-static_cast<std::int64_t>(magnitude)) : static_cast<i32>(magnitude);
    return true;
}

bool ParseWindow(std::string_view value, WindowPlace* window) {
    std::string_view parts[4];
    for (int i = 0; i < 4; ++i) {
        const std::size_t space = value.find(' ');
        // The first three parts need a space after them and the fourth must have none: "10 20 800"
        // fails at the third part, and "10 20 800 600 " at the fourth because of its last space.
        if ((i < 3) == (space == std::string_view::npos)) return false;
        parts[i] = value.substr(0, space);
        value = i < 3 ? value.substr(space + 1) : std::string_view();
    }
    WindowPlace w;
    if (!ParseSigned(parts[0], &w.x) || !ParseSigned(parts[1], &w.y)) return false;
    if (!ParseEntryOffset(parts[2], &w.width) || !ParseEntryOffset(parts[3], &w.height)) return false;
    w.known = true;
    *window = w;
    return true;
}

void AppendNumber(std::string& out, std::int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, static_cast<std::size_t>(end - digits));
}

void AppendField(std::string& out, std::string_view key, std::string_view value) {
    out += key;
    out.push_back(' ');
    out += value;
    out.push_back('\n');
}

void AppendNumberField(std::string& out, std::string_view key, u32 value) {
    out += key;
    out.push_back(' ');
    AppendNumber(out, value);
    out.push_back('\n');
}

constexpr std::string_view kChosen = "chosen";
constexpr std::size_t kDigestDigits = 16;

// A decimal number as the other fields write them: digits, no sign, no
// leading zero; at most 2^64 - 1.
bool ParseSize(std::string_view text, std::uint64_t* value) {
    if (text.empty() || text.size() > 20 || (text.size() > 1 && text[0] == '0')) return false;
    std::uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, as the product could wrap. With v = 1844674407370955161, a
        // next digit 5 gives the limit 1844674407370955161 and passes; 6 gives 1844674407370955160
        // and fails.
        if (v > (UINT64_MAX - digit) / 10) return false;
        v = v * 10 + digit;
    }
    *value = v;
    return true;
}

bool ParseDigest(std::string_view text, std::uint64_t* value) {
    // Sixteen digits of four bits fill the 64 bits exactly, so the shifts push no digit out.
    if (text.size() != kDigestDigits) return false;
    std::uint64_t v = 0;
    for (char c : text) {
        const int digit = HexValue(c);
        if (digit < 0) return false;
        v = v << 4 | static_cast<std::uint64_t>(digit);
    }
    *value = v;
    return true;
}

// "866", or "866 chosen SIZE DIGEST".
bool ParseCodePage(std::string_view value, RecentGuide* guide) {
    const std::size_t space = value.find(' ');
    u32 number = 0;
    // Zero is refused because a record uses it for "no code page", and a number above 65535 would
    // not fit the u16.
    if (!ParseEntryOffset(value.substr(0, space), &number) || number == 0 || number > 0xFFFF) return false;
    // Set before the rest is checked: a false result makes ParseReadingState give up the whole
    // state, so a half-filled guide is never returned.
    guide->codePage = static_cast<u16>(number);
    if (space == std::string_view::npos) return true;
    std::string_view rest = value.substr(space + 1);
    // The space is part of the match, so "chosen" alone and "chosenX" both fail.
    if (rest.substr(0, kChosen.size() + 1) != std::string(kChosen) + " ") return false;
    rest.remove_prefix(kChosen.size() + 1);
    const std::size_t gap = rest.find(' ');
    if (gap == std::string_view::npos) return false;
    if (!ParseSize(rest.substr(0, gap), &guide->chosenSize) || !ParseDigest(rest.substr(gap + 1), &guide->chosenHeader))
        return false;
    guide->codePageChosen = true;
    return true;
}

void AppendCodePageField(std::string& out, const RecentGuide& g) {
    // No line at all for an unset code page: ParseCodePage would refuse "code-page 0".
    if (g.codePage == 0) return;
    out += "code-page ";
    AppendNumber(out, g.codePage);
    if (g.codePageChosen) {
        out += " ";
        out += kChosen;
        out += " ";
        out += std::to_string(g.chosenSize);
        out += " ";
        // The highest four bits go first and leading zeros are kept, as ParseDigest demands 16
        // digits: 0x1F is written as fourteen zeros and "1F".
        for (int shift = 60; shift >= 0; shift -= 4) out.push_back(kHexDigits[(g.chosenHeader >> shift) & 0xF]);
    }
    out.push_back('\n');
}

// The records kept: the recent guides, then those that hold a choice.
bool KeptPast(std::size_t count, const RecentGuide& guide) {
    // `count` is how many records are kept already. Below kRecentGuideCount any guide passes, from
    // there up to kKeptGuideCount only one with a chosen code page, and after that none.
    if (count >= kKeptGuideCount) return false;
    return count < kRecentGuideCount || guide.codePageChosen;
}

// The fields of one guide's record, each at most once.
struct RecordParser {
    RecentGuide guide;
    bool title = false, entry = false, cursor = false, top = false, codePage = false;

    // A known key given twice, or with a bad value, fails. Unknown keys are collected in their
    // order, repeated ones included.
    bool Take(std::string_view key, std::string_view value) {
        if (key == "title") return Once(&title) && UnescapeStateBytes(value, &guide.title);
        if (key == "entry") return Once(&entry) && ParseEntryOffset(value, &guide.entry);
        if (key == "cursor") return Once(&cursor) && ParseEntryOffset(value, &guide.cursor);
        if (key == "top") return Once(&top) && ParseEntryOffset(value, &guide.topLine);
        if (key == "code-page") return Once(&codePage) && ParseCodePage(value, &guide);
        guide.more.push_back({std::string(key), std::string(value)});
        return true;
    }
    static bool Once(bool* seen) {
        if (*seen) return false;
        *seen = true;
        return true;
    }
};

// Of two records with the same path the first stays, as the list runs from the newest to the
// oldest.
void AddRecord(ReadingState& state, RecentGuide guide) {
    if (!KeptPast(state.guides.size(), guide)) return;
    for (const RecentGuide& g : state.guides)
        if (g.path == guide.path) return;
    state.guides.push_back(std::move(guide));
}

}  // namespace

std::string EscapeStateBytes(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Blanks and control bytes are escaped so that a value cannot break its line, and "%" so
        // that it reads back as itself: "a b%" becomes "a%20b%25".
        if (byte > 0x20 && byte < 0x7F && c != '%') {
            out.push_back(c);
            continue;
        }
        out.push_back('%');
        out.push_back(kHexDigits[byte >> 4]);
        out.push_back(kHexDigits[byte & 0xF]);
    }
    return out;
}

bool UnescapeStateBytes(std::string_view text, std::string* bytes) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (text[i] == '%') {
            if (i + 2 >= text.size()) return false;
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0) return false;
            // Unlike in an entry's address, "%00" is decoded here; ParseReadingState refuses the
            // zero byte itself where the value is a path.
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
            continue;
        }
        // What the writer escapes is never found as it is.
        if (byte <= 0x20 || byte >= 0x7F) return false;
        out.push_back(text[i]);
    }
    *bytes = std::move(out);
    return true;
}

std::optional<ReadingState> ParseReadingState(std::string_view bytes) {
    if (bytes.size() > kMaxReadingStateBytes) return std::nullopt;
    if (bytes.find('\0') != std::string_view::npos) return std::nullopt;
    ReadingState state;
    bool header = false;
    bool window = false;
    std::optional<RecordParser> record;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        // The last line may lack its line feed: `end` is then npos, and nothing is left to read.
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
        // Carriage returns before the line feed are no part of a value.
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Skipped before the header too, since FormatReadingState writes its comment above it.
        // Comments found here are not kept.
        if (line.empty() || line[0] == '#') continue;
        if (!header) {
            if (line != kReadingStateHeader) return std::nullopt;
            header = true;
            continue;
        }
        std::string_view key, value;
        if (!SplitField(line, &key, &value)) return std::nullopt;
        // Tested before the record's own fields, so a window line among them is still the state's
        // and does not end the record.
        if (key == "window") {
            if (window || !ParseWindow(value, &state.window)) return std::nullopt;
            window = true;
        } else if (key == "guide") {
            // A record is added only when the next one begins, because KeptPast needs to know
            // whether a code page was chosen, and that line may be the record's last.
            if (record) AddRecord(state, std::move(record->guide));
            record.emplace();
            if (!UnescapeStateBytes(value, &record->guide.path)) return std::nullopt;
            const std::string& path = record->guide.path;
            // The search for zero bytes at the top saw only the escaped text, so a "%00" in the
            // path shows up first here.
            if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos) return std::nullopt;
        } else if (record) {
            if (!record->Take(key, value)) return std::nullopt;
        } else {
            state.more.push_back({std::string(key), std::string(value)});
        }
    }
    if (!header) return std::nullopt;
    // No "guide" line follows the last record to close it.
    if (record) AddRecord(state, std::move(record->guide));
    return state;
}

std::string FormatReadingState(const ReadingState& state) {
    std::string out(kComment);
    out += kReadingStateHeader;
    out.push_back('\n');
    if (state.window.known) {
        out += "window ";
        AppendNumber(out, state.window.x);
        out.push_back(' ');
        AppendNumber(out, state.window.y);
        out.push_back(' ');
        AppendNumber(out, state.window.width);
        out.push_back(' ');
        AppendNumber(out, state.window.height);
        out.push_back('\n');
    }
    // These must come before the first "guide" line: after it they would be read as fields of that
    // guide.
    for (const ReadingStateField& f : state.more) AppendField(out, f.key, f.value);
    for (const RecentGuide& g : state.guides) {
        AppendField(out, "guide", EscapeStateBytes(g.path));
        if (!g.title.empty()) AppendField(out, "title", EscapeStateBytes(g.title));
        AppendNumberField(out, "entry", g.entry);
        AppendNumberField(out, "cursor", g.cursor);
        AppendNumberField(out, "top", g.topLine);
        AppendCodePageField(out, g);
        for (const ReadingStateField& f : g.more) AppendField(out, f.key, f.value);
    }
    return out;
}

// Merges `guide` with the record held for its path. With `newest` the result moves to the front;
// without it, it takes the old record's place in the list. A path that has no record yet goes to
// the front either way.
void NoteRecentGuide(ReadingState& state, const RecentGuide& guide, bool newest) {
    auto& guides = state.guides;
    const auto found = std::find_if(guides.begin(), guides.end(),
                                    [&](const RecentGuide& g) { return g.path == guide.path; });
    // Copied before the list changes, so `guide` may even refer to a record inside it.
    RecentGuide record = guide;
    if (found != guides.end()) {
        if (record.title.empty()) record.title = found->title;
        // The four fields are taken over together, since size and digest belong to the choice they
        // were noted with. A code page given by the caller replaces an earlier choice, even when
        // it is not itself a chosen one.
        if (record.codePage == 0) {
            record.codePage = found->codePage;
            record.codePageChosen = found->codePageChosen;
            record.chosenSize = found->chosenSize;
            record.chosenHeader = found->chosenHeader;
        }
        // Fields of a later version stay with their guide.
        for (const ReadingStateField& f : found->more) {
            // The caller's value wins over the held one with the same key. The search sees the
            // fields already added, so a key held twice is taken over once, with its first value.
            const bool given = std::any_of(record.more.begin(), record.more.end(),
                                           [&](const ReadingStateField& m) { return m.key == f.key; });
            if (!given) record.more.push_back(f);
        }
        if (!newest) {
            *found = std::move(record);
            return;
        }
        guides.erase(found);
    }
    guides.insert(guides.begin(), std::move(record));
    // Counted by the records kept, not by their place in the list. If kRecentGuideCount were 2 and
    // kKeptGuideCount 3, then of A, B, C and D, with a choice only in D, the records A, B and D
    // would stay: C finds two kept and has no choice, D finds two kept and has one.
    std::vector<RecentGuide> kept;
    for (RecentGuide& g : guides)
        if (KeptPast(kept.size(), g)) kept.push_back(std::move(g));
    guides = std::move(kept);
}
