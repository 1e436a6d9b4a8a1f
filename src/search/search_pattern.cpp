#include "search/search_pattern.h"

#include <re2/re2.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "runtime/code_page.h"
#include "search/code_page_case.h"

namespace {

// At least four digits, with leading zeros: U+00E9 gives "00E9". The result goes into messages and
// into the \x{...} escapes of WordClass.
std::string Hex(char32_t c) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (int shift = c > 0xFFFF ? 16 : 12; shift >= 0; shift -= 4) s.push_back(digits[(c >> shift) & 0xF]);
    return s;
}

// Whether some code page shows `c`.
bool AnyCodePageHas(char32_t c) {
    for (const CodePage* page : CodePages())
        if (UnicodeToCodePage(*page, c) >= 0) return true;
    return false;
}

// The pattern in each code page, or why no guide can show it: it is not
// UTF-8, or it holds a character no code page has, or the graphic of the
// line feed byte, which ends a shown line and so stands in none.
bool ToCodePages(std::string_view utf8, SearchPattern& p, SearchPatternError* error) {
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c = 0;
        const std::size_t used = DecodeUtf8(utf8, at, &c);
        if (used == 0) {
            *error = {SearchPatternProblem::NotShownCharacter, "the pattern is not valid UTF-8"};
            return false;
        }
        if (c == CodePageToUnicode(Cp437(), '\n')) {
            *error = {SearchPatternProblem::NotShownCharacter,
                      "the character U+25D9 stands for the line end, which no shown line holds"};
            return false;
        }
        if (c == 0 || !AnyCodePageHas(c)) {
            *error = {SearchPatternProblem::NotShownCharacter,
                      "the character U+" + Hex(c) + " is in none of the code pages, so no guide shows it"};
            return false;
        }
        at += used;
    }
    for (const CodePage* page : CodePages()) {
        SearchPattern::Form& form = p.forms[page->index];
        if (!Utf8ToCodePageExactly(*page, utf8, &form.needle, &form.lacking)) {
            form.needle.clear();
            continue;
        }
        if (!p.caseSensitive) {
            u8* bytes = reinterpret_cast<u8*>(form.needle.data());
            FoldCodePageBytes(*page, bytes, bytes, form.needle.size());
        }
    }
    p.empty = utf8.empty();
    return true;
}

// The characters around a whole word, as an RE2 class: every character a
// code page shows that is not a word character (a character is a letter or
// not whatever the code page). The class only ever meets the characters a
// shown text can hold (the code pages' characters and the line feed, which
// it leaves out), so a range may also take in characters no code page has:
// 14 ranges, below U+FFFF, where the complement of the word characters
// alone has some forty up to U+10FFFF; a pattern of whole words, which holds
// the class twice, compiles in a third of the time.
std::string MakeNonWordClass() {
    std::vector<char16_t> letters;
    std::vector<char16_t> shown = {u'\n'};  // in the text, left out of the class
    for (const CodePage* page : CodePages())
        for (int b = 0; b < 256; ++b) {
            const char16_t c = CodePageToUnicode(*page, static_cast<u8>(b));
            if (b != 0x0A) shown.push_back(c);
            if (b >= 0x80 && IsCodePageWordByte(*page, static_cast<u8>(b))) letters.push_back(c);
        }
    for (char16_t c = u'0'; c <= u'9'; ++c) letters.push_back(c);
    for (char16_t c = u'A'; c <= u'Z'; ++c) letters.push_back(c);
    for (char16_t c = u'a'; c <= u'z'; ++c) letters.push_back(c);
    letters.push_back(u'_');
    for (std::vector<char16_t>* set : {&letters, &shown}) {
        std::sort(set->begin(), set->end());
        set->erase(std::unique(set->begin(), set->end()), set->end());
    }
    const auto around = [&](char16_t c) {
        return c != u'\n' && !std::binary_search(letters.begin(), letters.end(), c);
    };
    std::string s = "[";
    for (std::size_t k = 0; k < shown.size();) {
        if (!around(shown[k])) {
            ++k;
            continue;
        }
        std::size_t last = k;
        while (last + 1 < shown.size() && around(shown[last + 1])) ++last;
        s += "\\x{" + Hex(shown[k]) + "}";
        if (last > k) s += "-\\x{" + Hex(shown[last]) + "}";
        k = last + 1;
    }
    return s + "]";
}

// The same, made once: the code pages' tables do not change.
const std::string& NonWordClass() {
    static const std::string kClass = MakeNonWordClass();
    return kClass;
}

// Whether the pattern holds RE2's "\C", one byte in any encoding (not
// within "\Q...\E" quoting, not after an escaped backslash). The text is
// matched in UTF-8 only so that a shown character is one character: a byte
// of it would make a match that begins or ends inside a character. (RE2
// itself refuses it in a class.)
bool HasAnyByte(std::string_view pattern) {
    bool quoted = false;
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] != '\\') continue;
        const char next = pattern[i + 1];
        if (quoted) quoted = next != 'E';
        else if (next == 'Q') quoted = true;
        else if (next == 'C') return true;
        ++i;
    }
    return false;
}

// A pattern that ends inside "\Q" quoting would quote what is put after it.
std::string CloseQuoting(std::string_view pattern) {
    bool quoted = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (quoted) {
            // Inside the quoting only "\E" has a meaning; any other backslash is a plain
            // character.
            if (pattern[i] == '\\' && i + 1 < pattern.size() && pattern[i + 1] == 'E') {
                quoted = false;
                ++i;
            }
        } else if (pattern[i] == '\\') {
            if (i + 1 < pattern.size() && pattern[i + 1] == 'Q') quoted = true;
            // Skips the escaped character, so that in "\\Q" the second backslash does not start a
            // quoting.
            ++i;
        }
    }
    std::string s(pattern);
    // "\Qa.b" becomes "\Qa.b\E"; otherwise the ")" that CompileSearchPattern adds would be read as
    // text and leave its group open.
    if (quoted) s += "\\E";
    return s;
}

RE2::Options ReOptions(bool caseSensitive) {
    RE2::Options o;
    o.set_encoding(RE2::Options::EncodingUTF8);
    o.set_log_errors(false);
    // Negated classes such as the non-word class of a whole-word search would otherwise take the
    // line feed and reach into the next line.
    o.set_never_nl(true);
    o.set_case_sensitive(caseSensitive);
    return o;
}

bool IsWordAt(const CodePage& page, std::string_view text, std::size_t at) {
    return at < text.size() && IsCodePageWordByte(page, static_cast<u8>(text[at]));
}

// The first place of the needle in `hay` from `from` on; npos when none.
// glibc's memmem skips ahead on short needles as grep does, where a plain
// find stops at every byte that begins the needle.
std::size_t FindNeedle(std::string_view hay, std::string_view needle, std::size_t from) {
    // An empty needle is found at `from` itself, even at the very end, so it also matches an empty
    // line.
    if (needle.empty()) return from <= hay.size() ? from : std::string_view::npos;
    if (from >= hay.size()) return std::string_view::npos;
    const void* at = memmem(hay.data() + from, hay.size() - from, needle.data(), needle.size());
    return at ? static_cast<std::size_t>(static_cast<const char*>(at) - hay.data()) : std::string_view::npos;
}

// Matches of a fixed string (`needle`, in `page`) in one line: `hay` is the
// line as searched (folded or not), `line` as shown.
void FixedMatchesInLine(const SearchPattern& p, std::string_view needle, const CodePage& page, std::string_view hay,
                        std::string_view line, std::vector<SearchMatch>& out) {
    const std::size_t n = needle.size();
    std::size_t from = 0;
    while (from <= hay.size()) {
        const std::size_t at = FindNeedle(hay, needle, from);
        if (at == std::string_view::npos) return;
        const bool bounded =
            !p.wholeWords || ((at == 0 || !IsWordAt(page, line, at - 1)) && !IsWordAt(page, line, at + n));
        if (!bounded) {
            from = at + 1;
            continue;
        }
        out.push_back(SearchMatch{static_cast<u32>(at), static_cast<u32>(n)});
        if (n == 0) return;  // an empty match stands for the whole line
        from = at + n;
    }
}

std::size_t CountFeeds(const char* from, const char* to) {
    return static_cast<std::size_t>(std::count(from, to, '\n'));
}

// The start of the line that holds `at`, looking back no further than `floor`.
std::size_t LineStart(std::string_view text, std::size_t floor, std::size_t at) {
    // `floor` must itself be the start of a line, as it is returned when no line feed lies between
    // it and `at`.
    if (at == floor) return floor;
    const void* feed = memrchr(text.data() + floor, '\n', at - floor);
    return feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - text.data()) + 1 : floor;
}

std::size_t LineEnd(std::string_view text, std::size_t at) {
    const void* feed = std::memchr(text.data() + at, '\n', text.size() - at);
    return feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - text.data()) : text.size();
}

using LineVisit = std::function<bool(u32, std::string_view, std::vector<SearchMatch>&)>;

// The number of line feeds from `pos` of `text` on: eight at a time, as
// an entry cut off by the end of its file holds thousands in a row.
std::size_t FeedsAt(std::string_view text, std::size_t pos) {
    constexpr std::uint64_t kFeeds = 0x0A0A0A0A0A0A0A0Aull;
    std::size_t at = pos;
    for (std::uint64_t word; text.size() - at >= 8; at += 8) {
        std::memcpy(&word, text.data() + at, 8);
        if (word != kFeeds) break;
    }
    while (at < text.size() && text[at] == '\n') ++at;
    return at - pos;
}

// The `n` empty lines from line `index` on, at `at` of the code page
// text, each found with p.emptyLine: to `runs` as far as it takes them, to
// `visit` one at a time otherwise. Moves `index` past them; false when the
// search was ended.
bool EmptyLines(const SearchPattern& p, std::size_t n, const char* at, u32& index, EntrySearchScratch& s,
                const LineVisit& visit, const RunVisit& runs) {
    for (std::size_t k = 0; k < n;) {
        if (runs) {
            u32 taken = 0;
            const bool more = runs(index, static_cast<u32>(n - k), &taken);
            index += taken;
            k += taken;
            if (!more) return false;
            if (k == n) break;
        }
        s.matches = p.emptyLine;
        if (!visit(index, std::string_view(at + k, 0), s.matches)) return false;
        ++index;
        ++k;
    }
    return true;
}

bool FixedLines(const SearchPattern& p, const CodePage& page, std::string_view text, EntrySearchScratch& s,
                const LineVisit& visit, const RunVisit& runs) {
    const SearchPattern::Form& form = p.forms[page.index];
    if (form.lacking != 0) return true;  // no line of the guide shows it
    const std::string_view needle = form.needle;
    std::string_view hay = text;
    if (!p.caseSensitive) {
        s.folded.resize(text.size());
        FoldCodePageBytes(page, reinterpret_cast<const u8*>(text.data()), s.folded.data(), text.size());
        hay = std::string_view(reinterpret_cast<const char*>(s.folded.data()), text.size());
    }
    std::size_t pos = 0;  // the start of line `index`
    u32 index = 0;
    while (pos < text.size()) {
        if (needle.empty() && text[pos] == '\n') {
            // Empty lines: the empty needle is found at the start of each.
            const std::size_t n = FeedsAt(text, pos);
            if (!EmptyLines(p, n, text.data() + pos, index, s, visit, runs)) return false;
            pos += n;
            continue;
        }
        const std::size_t at = FindNeedle(hay, needle, pos);
        if (at == std::string_view::npos) return true;
        index += static_cast<u32>(CountFeeds(text.data() + pos, text.data() + at));
        const std::size_t start = LineStart(text, pos, at);
        const std::size_t end = LineEnd(text, at);
        s.matches.clear();
        FixedMatchesInLine(p, needle, page, hay.substr(start, end - start), text.substr(start, end - start),
                           s.matches);
        if (!s.matches.empty() && !visit(index, text.substr(start, end - start), s.matches)) return false;
        pos = end + 1;
        ++index;
    }
    return true;
}

// Counts the bytes that do not continue a UTF-8 character: "éa" is three bytes and gives 2.
std::size_t CharsIn(const char* from, const char* to) {
    std::size_t n = 0;
    for (const char* c = from; c < to; ++c) n += (static_cast<u8>(*c) & 0xC0) != 0x80;
    return n;
}

// Empty matches stepped over in one line before the search of that line ends. They need not be
// consecutive, and longer matches further on are then not looked for.
constexpr u32 kEmptyStepsMax = 32;

// Matches of the regular expression in the UTF-8 line [start, end) of `utf8`.
void RegexMatchesInLine(const SearchPattern& p, const RE2& re, std::string_view utf8, std::size_t start,
                        std::size_t end, std::vector<SearchMatch>& out) {
    re2::StringPiece groups[2];
    const int count = p.group + 1;
    std::size_t from = start;
    bool emptyOnly = true;
    u32 emptySteps = 0;
    while (from <= end) {
        // Where nothing is left but the end of the line, a match can only
        // begin there: anchored, the search needs no reverse program, which
        // costs as much to compile as the pattern.
        const RE2::Anchor anchor = from == end ? RE2::ANCHOR_START : RE2::UNANCHORED;
        if (!re.Match(re2::StringPiece(utf8.data(), utf8.size()), from, end, anchor, groups, count)) break;
        const re2::StringPiece& m = groups[p.group];
        const std::size_t mStart = static_cast<std::size_t>(m.data() - utf8.data());
        const std::size_t mEnd = mStart + m.size();
        const u32 at = static_cast<u32>(CharsIn(utf8.data() + start, m.data()));
        if (m.empty()) {
            if (out.empty()) out.push_back(SearchMatch{at, 0});
            // A pattern that matches nothing at all would otherwise cost a
            // search at every character of every line.
            if (p.onlyEmpty || ++emptySteps > kEmptyStepsMax) break;
            // Past the character after an empty match.
            from = mEnd + 1;
            while (from < end && (static_cast<u8>(utf8[from]) & 0xC0) == 0x80) ++from;
            continue;
        }
        if (emptyOnly) out.clear();
        emptyOnly = false;
        out.push_back(SearchMatch{at, static_cast<u32>(CharsIn(m.data(), m.data() + m.size()))});
        from = mEnd;
    }
}

// Empty lines after the first are found with p.emptyLine rather than
// matched one by one.
bool RegexLines(const SearchPattern& p, const CodePage& page, std::string_view text, EntrySearchScratch& s,
                const LineVisit& visit, const RunVisit& runs, const CountingNow& counting) {
    if (!s.sharedRe && s.reOf != &p) {
        s.re = std::make_unique<RE2>(p.re->pattern(), p.re->options());
        s.reOf = &p;
    }
    const RE2& re = s.sharedRe ? *p.re : *s.re;
    // Room for the text in UTF-8 (three bytes a character at most), grown
    // without clearing: the conversion writes what is read.
    const std::size_t room = text.size() * 3 + 16;
    if (s.utf8Room < room) {
        s.utf8 = std::make_unique_for_overwrite<char[]>(room);
        s.utf8Room = room;
    }
    const char* utf8End = WriteCodePageTextAsUtf8(page, text, s.utf8.get());
    const std::string_view utf8(s.utf8.get(), static_cast<std::size_t>(utf8End - s.utf8.get()));
    const re2::StringPiece whole(utf8.data(), utf8.size());
    std::size_t pos = 0;    // the start of line `index` in the UTF-8 text
    std::size_t cpPos = 0;  // and in the code page text
    u32 index = 0;
    re2::StringPiece groups[2];
    while (pos < utf8.size()) {
        if (pos > 0 && utf8[pos] == '\n') {
            // Empty lines, found as every empty line is (but the first,
            // which "\A" finds too).
            const std::size_t n = FeedsAt(utf8, pos);
            if (p.emptyLine.empty()) index += static_cast<u32>(n);
            else if (!EmptyLines(p, n, text.data() + cpPos, index, s, visit, runs)) return false;
            pos += n;
            cpPos += n;
            continue;
        }
        // The whole match is enough to find the line (it never holds a line
        // feed, so its group lies on the same line), and finding only it
        // spares a submatch search at every line.
        if (!re.Match(whole, pos, utf8.size(), RE2::UNANCHORED, groups, 1)) return true;
        const std::size_t at = static_cast<std::size_t>(groups[0].data() - utf8.data());
        const std::size_t start = LineStart(utf8, pos, at);
        // "^", "$" and "\z" match after the last line feed too, where no
        // line is.
        if (start >= utf8.size()) return true;
        const std::size_t feeds = CountFeeds(utf8.data() + pos, utf8.data() + start);
        for (std::size_t k = 0; k < feeds; ++k) cpPos = LineEnd(text, cpPos) + 1;
        index += static_cast<u32>(feeds);
        const std::size_t end = LineEnd(utf8, at);
        const std::size_t cpEnd = LineEnd(text, cpPos);
        bool done = false;  // the line was only counted, or found not to match
        if (runs && counting && counting()) {
            // A line only counted: it matches when a first match is found
            // in it (as RegexMatchesInLine would find one); its groups do
            // not matter. The whole match is asked for all the same: the
            // DFAs that found the line serve again, where a bare yes or no
            // would build one more.
            u32 taken = 0;
            const bool matches = re.Match(whole, start, end, RE2::UNANCHORED, groups, 1);
            if (matches && !runs(index, 1, &taken)) return false;
            done = !matches || taken == 1;
        }
        if (!done) {
            s.matches.clear();
            RegexMatchesInLine(p, re, utf8, start, end, s.matches);
            if (!s.matches.empty() && !visit(index, text.substr(cpPos, cpEnd - cpPos), s.matches)) return false;
        }
        pos = end + 1;
        cpPos = cpEnd + 1;
        ++index;
    }
    return true;
}

}  // namespace

// Defined here because the header only declares RE2, and the unique_ptr members need the whole
// type to destroy it.
SearchPattern::SearchPattern() = default;
SearchPattern::~SearchPattern() = default;
EntrySearchScratch::EntrySearchScratch() = default;
EntrySearchScratch::~EntrySearchScratch() = default;

namespace {

// The number of characters of a UTF-8 text (bytes that begin one).
std::size_t Utf8Length(std::string_view utf8) { return CharsIn(utf8.data(), utf8.data() + utf8.size()); }

// Checks one regular expression of the user's as it stands; false with
// `error` when it is refused.
bool CheckRegularExpression(std::string_view utf8, bool caseSensitive, SearchPatternError* error) {
    const RE2 alone(re2::StringPiece(utf8.data(), utf8.size()), ReOptions(caseSensitive));
    if (!alone.ok()) {
        *error = {SearchPatternProblem::BadRegularExpression, alone.error()};
        return false;
    }
    if (HasAnyByte(utf8)) {
        *error = {SearchPatternProblem::BadRegularExpression,
                  "\\C matches one byte of a character's UTF-8 form, which a shown line does not have; "
                  ". matches one character"};
        return false;
    }
    return true;
}

// The user's patterns as one regular expression (without the whole-word or
// whole-line frame): a fixed string quoted, the longer first so that the
// longest wins where several begin; a regular expression as it is, in the
// order given; an empty one last, so that it never hides another's match.
std::string Alternatives(const std::vector<std::string>& patterns, bool regularExpression) {
    std::vector<std::string> forms;
    bool anyEmpty = false;
    for (const std::string& p : patterns) {
        if (p.empty()) anyEmpty = true;
        else forms.push_back(regularExpression ? "(?:" + CloseQuoting(p) + ")" : RE2::QuoteMeta(p));
    }
    if (!regularExpression) {
        std::stable_sort(forms.begin(), forms.end(), [](const std::string& a, const std::string& b) {
            return Utf8Length(a) > Utf8Length(b);
        });
    }
    if (anyEmpty) forms.emplace_back();
    std::string joined;
    for (std::size_t k = 0; k < forms.size(); ++k) joined += (k > 0 ? "|" : "") + forms[k];
    return joined;
}

}  // namespace

std::shared_ptr<const SearchPattern> CompileSearchPattern(std::string_view utf8, const GuideSearchOptions& options,
                                                          SearchPatternError* error) {
    return CompileSearchPatterns({std::string(utf8)}, options, error);
}

std::shared_ptr<const SearchPattern> CompileSearchPatterns(const std::vector<std::string>& patterns,
                                                           const GuideSearchOptions& options,
                                                           SearchPatternError* error) {
    SearchPatternError ignored;
    if (!error) error = &ignored;
    *error = SearchPatternError{};
    auto p = std::make_shared<SearchPattern>();
    p->regularExpression = options.regularExpression;
    p->caseSensitive = options.caseSensitive;
    p->wholeWords = options.wholeWords && !options.wholeLines;
    if (patterns.empty()) {
        p->never = true;
        return p;
    }
    // Each pattern's characters, and each regular expression as it stands,
    // so that an error speaks of the one refused.
    for (const std::string& one : patterns) {
        SearchPattern check;
        check.caseSensitive = true;
        if (!ToCodePages(one, check, error)) return nullptr;
        if (options.regularExpression && !CheckRegularExpression(one, options.caseSensitive, error)) return nullptr;
    }
    // What the code pages lack of them, in each code page; and for one fixed
    // string, its bytes there.
    std::string all;
    for (const std::string& one : patterns) all += one;
    ToCodePages(patterns.size() == 1 ? patterns[0] : all, *p, error);
    if (!options.regularExpression && patterns.size() == 1 && !options.wholeLines) {
        if (p->empty) p->emptyLine = {SearchMatch{0, 0}};
        return p;
    }
    // Several patterns, or a whole line, are one regular expression.
    p->regularExpression = true;
    p->empty = false;
    const std::string inner = Alternatives(patterns, options.regularExpression);
    // Every string it can match lies between two bounds; an empty upper
    // bound leaves only the empty string.
    const RE2 alone(inner, ReOptions(options.caseSensitive));
    if (!alone.ok()) {
        *error = {SearchPatternProblem::BadRegularExpression, alone.error()};
        return nullptr;
    }
    std::string least, most;
    const bool bounded = alone.PossibleMatchRange(&least, &most, 8);
    std::string full;
    if (options.wholeLines) {
        full = "(?m)^(?:" + inner + ")$";
    } else if (p->wholeWords) {
        // Not folded for case: the class holds both cases of each letter a
        // shown line can have, and folding it costs as much again to compile.
        const std::string nonWord = "(?-i:" + NonWordClass() + ")";
        full = "(?m)(?:^|" + nonWord + ")(" + inner + ")(?:" + nonWord + "|$)";
        p->group = 1;
    } else {
        full = "(?m)(?:" + inner + ")";
    }
    p->re = std::make_unique<RE2>(full, ReOptions(options.caseSensitive));
    if (!p->re->ok()) {
        *error = {SearchPatternProblem::BadRegularExpression, p->re->error()};
        return nullptr;
    }
    p->onlyEmpty = bounded && most.empty();
    // Matched as any line is: an empty line between two others (the one
    // RegexLines would find there, when it is matched at all).
    RegexMatchesInLine(*p, *p->re, "\n\n\n", 1, 1, p->emptyLine);
    return p;
}

bool FindMatchingLines(const SearchPattern& pattern, const CodePage& page, std::string_view text,
                       EntrySearchScratch& scratch, const LineVisit& line, const RunVisit& runs,
                       const CountingNow& counting) {
    if (pattern.never) return true;
    return pattern.regularExpression ? RegexLines(pattern, page, text, scratch, line, runs, counting)
                                     : FixedLines(pattern, page, text, scratch, line, runs);
}

char32_t PatternLacks(const SearchPattern& pattern, const CodePage& page) { return pattern.forms[page.index].lacking; }

std::vector<SearchMatch> FindLineMatches(const SearchPattern& pattern, const CodePage& page, std::string_view line) {
    const std::string_view shown = line.substr(0, line.find('\n'));
    std::string text;
    text.reserve(shown.size() + 1);
    text.append(shown).push_back('\n');
    EntrySearchScratch scratch;
    scratch.sharedRe = true;  // one line is not worth compiling a copy for
    std::vector<SearchMatch> found;
    FindMatchingLines(pattern, page, text, scratch, [&](u32, std::string_view, std::vector<SearchMatch>& matches) {
        found = matches;
        return false;
    });
    return found;
}
