// The whole-guide search engine: patterns on shown lines, whole guides built
// byte by byte, damaged files, runs on worker threads and stopping them.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "runtime/code_page.h"
#include "search/code_page_case.h"
#include "search/guide_search.h"
#include "support/guide_builder.h"
#include "support/temp_file.h"

namespace {

// Fixed-string search is what the options give by default; case counts and words do not matter
// unless asked for. Tests set further fields, such as limits or threads, on the returned copy.
GuideSearchOptions Fixed(bool caseSensitive = true, bool wholeWords = false) {
    GuideSearchOptions o;
    o.caseSensitive = caseSensitive;
    o.wholeWords = wholeWords;
    return o;
}

// Builds on Fixed, so that the two kinds of search differ in the one flag and a test that runs
// both compares like with like.
GuideSearchOptions Regex(bool caseSensitive = true, bool wholeWords = false) {
    GuideSearchOptions o = Fixed(caseSensitive, wholeWords);
    o.regularExpression = true;
    return o;
}

// For patterns that are expected to compile: a refusal is recorded as a test failure together with
// its reason. Callers dereference the result at once, so a pattern that may be refused goes
// through CompileSearchPattern itself, as in MatchesIn.
std::shared_ptr<const SearchPattern> Compile(const std::string& utf8, const GuideSearchOptions& o) {
    SearchPatternError error;
    std::shared_ptr<const SearchPattern> p = CompileSearchPattern(utf8, o, &error);
    EXPECT_TRUE(p) << utf8 << ": " << error.message;
    return p;
}

// "start+length ..." of the matches of `pattern` in the UTF-8 line `line`.
std::string MatchesIn(const std::string& pattern, const GuideSearchOptions& o, const std::string& line) {
    std::shared_ptr<const SearchPattern> p = CompileSearchPattern(pattern, o, nullptr);
    // This text is no possible list of matches, so a case whose pattern is refused fails its
    // comparison readably instead of dereferencing null.
    if (!p) return "(refused)";
    std::string s;
    // Starts and lengths count bytes of the code page line, one for each shown character, not
    // bytes of the UTF-8 source. In "x╔══╗y" the box is therefore 1+4, although its four
    // characters take twelve bytes in UTF-8.
    for (const SearchMatch& m : FindLineMatches(*p, Cp437(), Utf8ToCodePage(Cp437(), line))) {
        if (!s.empty()) s += ' ';
        s += std::to_string(m.start) + "+" + std::to_string(m.length);
    }
    return s;
}

// A row for tests of single lines. `matches` has the form MatchesIn gives: "" stands for no match
// at all, while "0+0" is one empty match at the start.
struct LineCase {
    const char* pattern;
    GuideSearchOptions options;
    const char* line;  // UTF-8, shown characters
    const char* matches;
};

TEST(SearchPatterns, FindTheirMatchesInAShownLine) {
    // An empty match counts only when the line has no longer one, and then just the first is
    // given: "x*" gives 0+0 in "abc", but 1+2 4+1 in "axxbx", where the empty places before "a"
    // and "b" are dropped.
    const LineCase cases[] = {
        {"ab", Fixed(), "xabyab", "1+2 4+2"},
        {"aa", Fixed(), "aaaa", "0+2 2+2"},  // matches do not overlap
        {"ab", Fixed(), "AB", ""},
        {"ab", Fixed(false), "xAbyaB", "1+2 4+2"},
        {"AB", Fixed(false), "ab", "0+2"},
        {"a.c", Fixed(), "abc a.c", "4+3"},  // a fixed string has no operators
        {"a.c", Regex(), "abc a.c", "0+3 4+3"},
        {"[0-9]+", Regex(), "F1 to F12", "1+1 7+2"},
        {"^F", Regex(), "F1 F2", "0+1"},
        {"2$", Regex(), "F2 F2", "4+1"},
        {"b", Regex(false), "ABC", "1+1"},
        {"╔═+╗", Regex(), "x╔══╗y", "1+4"},  // one character per shown byte
        {"é.", Regex(), "café!", "3+2"},
        {"É", Fixed(false), "café", "3+1"},
        {"é", Regex(false), "CAFÉ", "3+1"},
        {"", Fixed(), "anything", "0+0"},
        {"x*", Regex(), "abc", "0+0"},  // only empty matches: the line, at its first
        {"x*", Regex(), "axxbx", "1+2 4+1"},
        // Only ever empty: the first place is the line's match.
        {"\\b", Regex(), "  ab cd", "2+0"},
        {"$", Regex(), "abc", "3+0"},
        {"(?:)", Regex(false, true), "-- ab", "0+0"},
        {"\\b|b", Regex(), "  ab", "3+1"},  // a longer match later in the line wins
        {"☺", Fixed(), "smile ☺", "6+1"},  // a graphic byte is found as shown
        {"\\x{263A}", Regex(), "☺", "0+1"},
    };
    // The message names the kind of search and the case option because the same pattern and line
    // stand in several rows, such as "a.c" fixed and as a regular expression.
    for (const LineCase& c : cases)
        EXPECT_EQ(MatchesIn(c.pattern, c.options, c.line), c.matches)
            << c.pattern << (c.options.regularExpression ? " (regex" : " (fixed")
            << (c.options.caseSensitive ? ", case)" : ", no case)") << " in " << c.line;
}

TEST(SearchPatterns, WholeWordsHaveNoWordCharacterBesideThem) {
    // Both neighbours of a match are looked at. In "cat concat cats cat" the word at 7 has "n"
    // before it and the one at 11 has "s" after it, which leaves 0+3 and 16+3.
    const LineCase cases[] = {
        {"cat", Fixed(true, true), "cat concat cats cat", "0+3 16+3"},
        {"cat", Fixed(true, true), "(cat)", "1+3"},
        {"cat", Fixed(true, true), "cat_x x_cat", ""},   // "_" is a word character
        {"caf", Fixed(true, true), "café cafè", ""},     // so are accented letters
        {"αβ", Fixed(true, true), "αβ", ""},             // β is not in code page 437: nothing there
        {"π", Fixed(true, true), "2π π", "3+1"},         // and digits
        {"CAT", Fixed(false, true), "Cat cat", "0+3 4+3"},
        {"ab", Fixed(true, true), "xab ab", "4+2"},      // a failed place is passed by one
        {"[a-z]+", Regex(true, true), "ab1 cd ef_ gh", "4+2 11+2"},
        {"a|ab", Regex(true, true), "ab", "0+2"},        // another match at the same start
        {"c.t", Regex(true, true), "cat cut", "0+3 4+3"},  // the space between serves both
        {"\\Qa+b", Regex(true, true), "a+b a+bc", "0+3"},  // quoting to the end of the pattern
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(MatchesIn(c.pattern, c.options, c.line), c.matches) << c.pattern << " in " << c.line;
}

// Every pair of shown bytes: a one-character pattern matches another
// character without case exactly when their folds are the same, fixed or
// regular; with case, only itself. In code pages of Latin, Cyrillic and
// Greek letters.
TEST(SearchPatterns, CaseFoldingPairsTheSameLettersForFixedAndRegularPatterns) {
    for (const int number : {437, 866, 737, 852}) {
        const CodePage& page = *FindCodePage(number);
        // Indexed by the shown byte. An entry left null marks a byte that is not tested, and the
        // loops over pairs skip it by looking at `fixed` alone, since the three are filled
        // together.
        std::vector<std::shared_ptr<const SearchPattern>> fixed(256), regex(256), exact(256);
        for (int a = 1; a < 256; ++a) {
            // A line feed ends a line, so its graphic is refused as a pattern, and U+FFFD stands
            // for a byte that has no character in the page. Zero is left out by starting at 1.
            if (a == '\n' || CodePageToUnicode(page, static_cast<u8>(a)) == 0xFFFD) continue;
            std::string utf8;
            AppendUtf8(utf8, CodePageToUnicode(page, static_cast<u8>(a)));
            fixed[a] = CompileSearchPattern(utf8, Fixed(false), nullptr);
            // Quoted, because many of the characters are operators: "(" alone would be refused,
            // and "." would match any byte and spoil the comparison.
            std::string quoted = "\\Q" + utf8 + "\\E";
            regex[a] = CompileSearchPattern(quoted, Regex(false), nullptr);
            exact[a] = CompileSearchPattern(quoted, Regex(true), nullptr);
            ASSERT_TRUE(fixed[a] && regex[a] && exact[a]) << number << " " << a;
        }
        // Counts ordered pairs of different bytes with the same fold, so "A" with "a" and "a" with
        // "A" make two. The totals below are doubled for that reason.
        int pairs = 0;
        for (int a = 1; a < 256; ++a) {
            if (!fixed[a]) continue;
            for (int b = 1; b < 256; ++b) {
                if (!fixed[b]) continue;
                // The line is the one byte `b`, so a result that is not empty can mean nothing but
                // that pattern `a` matches byte `b`.
                const std::string line(1, static_cast<char>(b));
                const bool same = FoldCodePage(page, static_cast<u8>(a)) == FoldCodePage(page, static_cast<u8>(b));
                // A character shown by two bytes (§ as the graphic of 0x15
                // and a letter of the code page) is typed as the letter: a
                // fixed string finds that byte, a regular expression, which
                // reads the characters, both.
                const char16_t c = CodePageToUnicode(page, static_cast<u8>(a));
                const bool shownAlike = c == CodePageToUnicode(page, static_cast<u8>(b));
                const u8 typed = static_cast<u8>(UnicodeToCodePage(page, c));
                ASSERT_EQ(!FindLineMatches(*fixed[a], page, line).empty(),
                          FoldCodePage(page, typed) == FoldCodePage(page, static_cast<u8>(b)))
                    << number << ": " << a << " " << b;
                ASSERT_EQ(!FindLineMatches(*regex[a], page, line).empty(), same || shownAlike) << number << ": " << a << " " << b;
                ASSERT_EQ(!FindLineMatches(*exact[a], page, line).empty(), a == b || shownAlike) << number << ": " << a << " " << b;
                // Adds 1 or 0. A byte paired with itself is left out, or the total would also
                // count the characters that have no case.
                pairs += same && a != b;
            }
        }
        if (number == 437) {
            // 72 ordered pairs. The total guards against a fold table that loses or gains pairs:
            // the checks above take their expected result from the same table and would still
            // hold. Pages 737 and 852 are checked pair by pair, without a total.
            EXPECT_EQ(pairs, 2 * (26 + 10));  // the ASCII letters and ten pairs beyond
        } else if (number == 866) {
            EXPECT_EQ(pairs, 2 * (26 + 33 + 3));  // and the 33 Russian letters, Є Ї Ў
        }
    }
}

TEST(SearchPatterns, AreRefusedWithAReason) {
    struct Case {
        const char* pattern;
        bool regex;
        SearchPatternProblem problem;
        // A part of the message that has to appear somewhere in it; the wording around it is free
        // to change.
        const char* says;
    };
    const Case cases[] = {
        {"5 €", false, SearchPatternProblem::NotShownCharacter, "U+20AC is in none of the code pages"},
        {"a\tb", false, SearchPatternProblem::NotShownCharacter, "U+0009"},
        {"a\nb", true, SearchPatternProblem::NotShownCharacter, "U+000A"},
        {"\xFF", false, SearchPatternProblem::NotShownCharacter, "not valid UTF-8"},
        {"emoji \xF0\x9F\x98\x80", true, SearchPatternProblem::NotShownCharacter, "U+1F600"},
        {"a\u25D9b", false, SearchPatternProblem::NotShownCharacter, "line end"},  // byte 0x0A: a line end
        {"a\u25D9b", true, SearchPatternProblem::NotShownCharacter, "line end"},
        {"a(", true, SearchPatternProblem::BadRegularExpression, "missing )"},
        {"[z-a]", true, SearchPatternProblem::BadRegularExpression, "invalid character class range"},
        {"x{2000}", true, SearchPatternProblem::BadRegularExpression, "invalid repetition size"},
        // One byte of a character's UTF-8 form: a shown line has none of its own.
        {"caf\\C", true, SearchPatternProblem::BadRegularExpression, "\\C matches one byte"},
        {"(a|\\C)+", true, SearchPatternProblem::BadRegularExpression, "\\C matches one byte"},
        {"\\Q.\\E\\C", true, SearchPatternProblem::BadRegularExpression, "\\C matches one byte"},
    };
    for (const Case& c : cases) {
        SearchPatternError error;
        GuideSearchOptions o = c.regex ? Regex() : Fixed();
        // A refusal has two sides, and both are checked: the null result, and the error with its
        // kind and its reason filled in.
        EXPECT_EQ(CompileSearchPattern(c.pattern, o, &error), nullptr) << c.pattern;
        EXPECT_EQ(error.problem, c.problem) << c.pattern;
        EXPECT_NE(error.message.find(c.says), std::string::npos) << c.pattern << ": " << error.message;
    }
    SearchPatternError error;
    EXPECT_TRUE(CompileSearchPattern("a(", Fixed(), &error));  // fixed: just characters
    // A pattern that compiles leaves the problem at None, so a caller can tell from the error
    // alone that nothing was refused.
    EXPECT_EQ(error.problem, SearchPatternProblem::None);
    // "\\C" only where it is the escape: quoted, after an escaped backslash, fixed.
    for (const char* p : {"\\Q\\C\\E", "\\\\C", "\\Qa\\\\C"}) {
        // The third pattern opens a quotation that it does not close. Quoting then runs to the end
        // of the pattern, so both backslashes and the "C" are plain characters.
        EXPECT_TRUE(CompileSearchPattern(p, Regex(), &error)) << p << ": " << error.message;
    }
    EXPECT_TRUE(CompileSearchPattern("\\C", Fixed(), &error));
}

TEST(SearchPatterns, NeverMatchAcrossALineEnd) {
    GuideBuilder g;
    // Joined by line feeds, this text would give each of the patterns below something to match:
    // "a", a line feed and "b" for most of them, and the empty fourth line with its line feed for
    // "^$\\n".
    g.AddLong({"one a", "b two", "a", "", "b"});
    TempDir dir;
    const std::string path = dir.Write("g.ng", g.Build());
    for (const char* pattern : {"a[^x]b", "a\\sb", "a\\s*b", "a(?s:.)b", "a\\nb", "a$\\s^b", "^$\\n"}) {
        std::shared_ptr<const SearchPattern> p = Compile(pattern, Regex());
        int hits = 0;
        // The comma expression counts the hit and returns true, which asks the search to go on;
        // false would end it at the first hit.
        SearchGuideFile(path, *p, Regex(), [&](GuideSearchHit&&) { return ++hits, true; });
        EXPECT_EQ(hits, 0) << pattern;
    }
}

// Searches one guide at `path` and gives its hits.
std::vector<GuideSearchHit> SearchFile(const std::string& path, const std::string& pattern,
                                       const GuideSearchOptions& o, GuideSearchReport* report = nullptr) {
    std::vector<GuideSearchHit> hits;
    std::shared_ptr<const SearchPattern> p = Compile(pattern, o);
    // The search reads the pattern through a reference, so `p` has to stay alive until the call
    // returns. Hits are moved out of the callback, which keeps them usable after it.
    GuideSearchReport r = SearchGuideFile(path, *p, o, [&](GuideSearchHit&& h) {
        hits.push_back(std::move(h));
        return true;
    });
    if (report) *report = r;
    return hits;
}

// The same as SearchFile for a guide held in memory. The temporary directory stays in place until
// the search has returned; the hits carry their text with them and do not need the file
// afterwards.
std::vector<GuideSearchHit> SearchBytes(const Bytes& guide, const std::string& pattern, const GuideSearchOptions& o,
                                        GuideSearchReport* report = nullptr) {
    TempDir dir;
    return SearchFile(dir.Write("g.ng", guide), pattern, o, report);
}

// "entry:line:text" of each hit, text in UTF-8.
std::vector<std::string> Lines(const std::vector<GuideSearchHit>& hits) {
    // Reads the text in code page 437 whatever page the guide was found to have. Tests with guides
    // in other pages use ShownLines, which goes by the page each hit carries.
    std::vector<std::string> out;
    for (const GuideSearchHit& h : hits)
        out.push_back(std::to_string(h.entry) + ":" + std::to_string(h.line) + ":" + CodePageToUtf8(Cp437(), h.text));
    return out;
}

TEST(GuideSearch, FindsEveryShownLineOfShortAndLongEntriesInFileOrder) {
    GuideBuilder g;
    const int menu = g.AddMenu("Menu", {{"Find in a menu", g.Ref(1)}});
    // The third choice differs in case only. The first search must pass it over, and the search
    // without case at the end finds it as the fourth line.
    const int list = g.AddShort({{"Find me", g.Ref(2)}, {"not here", g.Ref(2)}, {"find me too", g.Ref(2)}});
    const int page = g.AddLong({"Title", "", "Find it on line three", "Find"}, {{"Find see-also", g.Ref(1)}});
    g.AddRaw(7, Bytes{'F', 'i', 'n', 'd', 0}, 1);  // a type the viewer never shows
    (void)menu;
    const Bytes bytes = g.Build();
    GuideSearchReport report;
    const std::vector<GuideSearchHit> hits = SearchBytes(bytes, "Find", Fixed(), &report);
    // A hit names its entry by the entry's offset in the file, not by its number, so the expected
    // values are taken from the builder.
    const std::string l = std::to_string(g.OffsetOf(list)), p = std::to_string(g.OffsetOf(page));
    EXPECT_EQ(Lines(hits), (std::vector<std::string>{l + ":1:Find me", p + ":3:Find it on line three", p + ":4:Find"}));
    EXPECT_EQ(report.outcome, GuideSearchOutcome::Searched);
    // Two entries, the short and the long one. The menu, the see-also choice and the entry of
    // another type all hold "Find", but they add neither hits nor entries.
    EXPECT_EQ(report.entries, 2u);
    EXPECT_EQ(report.lines, 3u);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[1].entryFirstLine, "Title");
    EXPECT_EQ(hits[0].entryFirstLine, "Find me");
    EXPECT_EQ(hits[2].matches.size(), 1u);
    EXPECT_EQ(Lines(SearchBytes(bytes, "find", Fixed(false))).size(), 4u);
}

TEST(GuideSearch, PatternsThatMatchEmptyLinesFindTheShownLinesOnlyAndAlikeInRunsOfThem) {
    // Empty lines in a run, at the start and at the end of an entry's text,
    // and the end of the text itself (after the last line feed, where no
    // line is); a page cut off by the end of the file reads as thousands of
    // empty lines.
    GuideBuilder g;
    const int list = g.AddShort({{"one", g.Ref(1)}, {"two", g.Ref(1)}});
    const int page = g.AddLong({"", "mid", "", "", "", "x", ""});
    const int cut = g.AddLong({"last"});
    // The entry claims 3,000 bytes and 3,000 lines while its text is "last" with a zero after it,
    // five bytes. With the file cut right behind them, the other 2,995 bytes read as zeros, each
    // of them an empty line: 2,996 lines in all.
    g.BodyLength(cut, 3000).ItemCount(cut, 3000);
    g.TruncateTo(g.OffsetOf(cut) + 26 + 5);  // "last" and 2,995 zeros: empty lines
    const Bytes bytes = g.Build();
    const std::string l = std::to_string(g.OffsetOf(list)) + ":", p = std::to_string(g.OffsetOf(page)) + ":";
    struct Case {
        const char* pattern;
        GuideSearchOptions options;
        std::vector<std::string> lines;  // of the first two entries
        u32 cutLines;                    // of the entry cut off
    };
    // The anchors go by the entry's text, not by the line: "\\A" finds the first line of each
    // entry and "\\A$" only a first line that is empty, hence none in the cut entry, which starts
    // with "last". "\\z" stands behind the last line feed, where there is no line to give.
    const Case cases[] = {
        {"^$", Regex(), {p + "1:", p + "3:", p + "4:", p + "5:", p + "7:"}, 2995},
        {"\\z", Regex(), {}, 0},
        {"x*", Regex(), {l + "1:one", l + "2:two", p + "1:", p + "2:mid", p + "3:", p + "4:", p + "5:", p + "6:x", p + "7:"}, 2996},
        {"\\A", Regex(), {l + "1:one", p + "1:"}, 1},
        {"\\A$", Regex(), {p + "1:"}, 0},
        {"^(x|)$", Regex(false, true), {p + "1:", p + "3:", p + "4:", p + "5:", p + "6:x", p + "7:"}, 2995},
        {"o", Regex(), {l + "1:one", l + "2:two"}, 0},
    };
    for (const Case& k : cases) {
        GuideSearchReport report;
        const std::vector<GuideSearchHit> hits = SearchBytes(bytes, k.pattern, k.options, &report);
        std::vector<std::string> lines;
        u32 inCut = 0;
        for (const GuideSearchHit& h : hits) {
            // The cut entry has up to 2,996 hits, so they are counted instead of listed. Each has
            // exactly one match, an empty one included.
            if (h.entry == g.OffsetOf(cut)) {
                ++inCut;
                EXPECT_EQ(h.matches.size(), 1u) << k.pattern;
                continue;
            }
            lines.push_back(std::to_string(h.entry) + ":" + std::to_string(h.line) + ":" + CodePageToUtf8(Cp437(), h.text));
        }
        EXPECT_EQ(lines, k.lines) << k.pattern;
        EXPECT_EQ(inCut, k.cutLines) << k.pattern;
        // Counted alone, as far as a limit, and past the hits asked for (the
        // limit and the hits end inside a run of empty lines).
        for (u32 limit : {0u, 500u, 3010u}) {
            GuideSearchOptions o = k.options;
            o.maxLinesPerGuide = limit;
            // A limit above the number of hits changes nothing. The most here is 3,005, for "x*"
            // (9 in the first two entries and 2,996 in the cut one), so 3,010 is not reached by
            // any pattern, while 500 ends within the empty lines.
            const std::uint64_t all = limit == 0 ? hits.size() : std::min<std::uint64_t>(limit, hits.size());
            o.countOnly = true;
            EXPECT_EQ(SearchBytes(bytes, k.pattern, o, &report).size(), 0u);
            EXPECT_EQ(report.lines, all) << k.pattern << " limit " << limit;
            o.countOnly = false;
            // This caps the hits handed out, not the lines counted: with 3,000 matching lines and
            // no limit, 600 hits come back and the report still says 3,000. With a limit of 500
            // the lower number counts for both.
            o.hitsMax = 600;
            const std::vector<GuideSearchHit> some = SearchBytes(bytes, k.pattern, o, &report);
            EXPECT_EQ(report.lines, all) << k.pattern << " limit " << limit;
            ASSERT_EQ(some.size(), std::min<std::uint64_t>(all, 600)) << k.pattern;
            for (std::size_t n = 0; n < some.size(); ++n) EXPECT_EQ(some[n].line, hits[n].line);
        }
        // Each hit as its line searched alone (the first line of an entry
        // aside: "\A" finds only it).
        for (const GuideSearchHit& h : hits) {
            if (h.line > 1) {
                // A run of empty lines has to give the same number of matches for each line as
                // that line searched by itself, so any shortcut taken for such runs stays
                // invisible in the results.
                EXPECT_EQ(h.matches.size(), FindLineMatches(*Compile(k.pattern, k.options), Cp437(), h.text).size());
            }
        }
    }
}

TEST(GuideSearch, FindsWhatTheCodesShowAndNotTheCodes) {
    GuideBuilder g;
    // As shown, the first line is "xAy", since 41 is the hexadecimal byte of "A"; "^B" shows
    // nothing and "^^" shows one caret. The byte 0x01 and the three box bytes are shown as
    // graphics.
    g.AddLong({"x^C41y", "^Bbold^B text", "caret ^^ here", "\x01 smile", "box \xC9\xCD\xBB"});
    const Bytes bytes = g.Build();
    EXPECT_EQ(Lines(SearchBytes(bytes, "xAy", Fixed())).size(), 1u);
    EXPECT_TRUE(SearchBytes(bytes, "^C41", Fixed()).empty());
    EXPECT_TRUE(SearchBytes(bytes, "C41", Fixed()).empty());
    EXPECT_EQ(Lines(SearchBytes(bytes, "bold text", Fixed())).size(), 1u);
    EXPECT_EQ(Lines(SearchBytes(bytes, "caret ^ here", Fixed())).size(), 1u);
    EXPECT_EQ(Lines(SearchBytes(bytes, "☺ smile", Fixed())).size(), 1u);
    EXPECT_EQ(Lines(SearchBytes(bytes, "╔═╗", Regex())).size(), 1u);
    const std::vector<GuideSearchHit> a = SearchBytes(bytes, "A", Fixed());
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].line, 1u);
    // The start counts shown characters: "A" is the second one of "xAy", although its code begins
    // a longer stretch of bytes in the file.
    EXPECT_EQ(a[0].matches[0].start, 1u);
}

TEST(GuideSearch, SearchesNoLinePastTheLimitOfAnEntrysText) {
    // 250 lines of 249 characters: with their line feeds and the closing
    // zero byte only the first 247 fit in 62,000 bytes.
    std::vector<std::string> lines(250, std::string(248, '.') + "L");
    lines[246] = std::string(245, '.') + "last";
    lines[247] = std::string(245, '.') + "gone";
    GuideBuilder g;
    g.AddLong(lines);
    const Bytes bytes = g.Build();
    const std::vector<GuideSearchHit> last = SearchBytes(bytes, "last", Fixed());
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].line, 247u);
    EXPECT_TRUE(SearchBytes(bytes, "gone", Fixed()).empty());
    EXPECT_TRUE(SearchBytes(bytes, "gone", Regex()).empty());
    // 246 and not 247, because the last line that fits ends in "last" instead of "L".
    EXPECT_EQ(SearchBytes(bytes, "L$", Regex()).size(), 246u);
}

TEST(GuideSearch, DamagedGuidesAreSearchedAsFarAsTheyCanBeRead) {
    GuideBuilder whole;
    whole.AddLong({"first needle"});
    whole.AddLong({"second needle", "more"});
    whole.AddLong({"third needle"});
    const Bytes full = whole.Build();
    struct Case {
        const char* what;
        Bytes bytes;
        std::size_t hits;
        GuideSearchOutcome outcome;
    };
    // The damaged guides start as copies of `whole`, so offsets asked of `whole` hold for them
    // too, and `whole` itself stays as it was for the other cases.
    GuideBuilder cut = whole;
    cut.TruncateTo(whole.OffsetOf(2) + 10);  // inside the third entry's header
    GuideBuilder cutBody = whole;
    // The text begins 26 bytes into the entry, so nine bytes of it remain: "second ne". Its needle
    // is lost and the one in the first entry is the only hit.
    cutBody.TruncateTo(whole.OffsetOf(1) + 26 + 9);  // inside "second needle"
    GuideBuilder trailer = whole;
    trailer.Trailer(Bytes(40, 0xFF));
    GuideBuilder counts;
    counts.AddLong({"needle"});
    // The wrong count spoils just its own entry. The body's length still holds, so the next entry
    // is found where it should be and both needles are hits.
    counts.ItemCount(0, 60000);  // more lines than the body holds
    counts.AddLong({"after needle"});
    GuideBuilder huge;
    huge.AddLong({"needle"});
    huge.BodyLength(0, 0xFFFF);  // runs past the end of the file
    // Damage is reported, but it does not take away hits found before it. A file that ends right
    // after its 378 bytes of header is whole and merely has no entries, since 378 is where the
    // first entry would start; a shorter file is damaged.
    const Case cases[] = {
        {"whole", full, 3, GuideSearchOutcome::Searched},
        {"cut in a header", cut.Build(), 2, GuideSearchOutcome::Damaged},
        {"cut in a body", cutBody.Build(), 1, GuideSearchOutcome::Damaged},
        {"garbage after the end", trailer.Build(), 3, GuideSearchOutcome::Damaged},
        {"counts past the body", counts.Build(), 2, GuideSearchOutcome::Damaged},
        {"a body past the end", huge.Build(), 1, GuideSearchOutcome::Damaged},
        {"a header only", Bytes(full.begin(), full.begin() + 378), 0, GuideSearchOutcome::Searched},
        {"shorter than a header", Bytes(full.begin(), full.begin() + 100), 0, GuideSearchOutcome::Damaged},
    };
    for (const Case& c : cases) {
        GuideSearchReport report;
        EXPECT_EQ(SearchBytes(c.bytes, "needle", Fixed(), &report).size(), c.hits) << c.what;
        EXPECT_EQ(report.outcome, c.outcome) << c.what << ": " << report.problem;
        if (c.outcome == GuideSearchOutcome::Damaged) {
            EXPECT_NE(report.problem.find("damaged at offset"), std::string::npos);
        }
    }
}

TEST(GuideSearch, AFileThatIsNoGuideOrIsMissingIsNotSearched) {
    TempDir dir;
    GuideSearchReport report;
    // The outcome tells a file that was read and is no guide apart from one that could not be
    // read. A directory belongs to the second kind, with a reason of its own.
    SearchFile(dir.Write("text.txt", Bytes{'h', 'e', 'l', 'l', 'o'}), "h", Fixed(), &report);
    EXPECT_EQ(report.outcome, GuideSearchOutcome::NotAGuide);
    EXPECT_NE(report.problem.find("not a guide file"), std::string::npos);
    SearchFile(dir.File("missing.ng"), "h", Fixed(), &report);
    EXPECT_EQ(report.outcome, GuideSearchOutcome::CannotOpen);
    EXPECT_EQ(report.problem, "No such file or directory");
    SearchFile(dir.path(), "h", Fixed(), &report);
    EXPECT_EQ(report.outcome, GuideSearchOutcome::CannotOpen);
    EXPECT_EQ(report.problem, "is a directory");
}

TEST(GuideSearch, StopsAGuideAfterTheLinesAskedFor) {
    GuideBuilder g;
    g.AddLong({"x 1", "x 2", "x 3"});
    g.AddLong({"x 4"});
    GuideSearchOptions o = Fixed();
    o.maxLinesPerGuide = 2;
    GuideSearchReport report;
    EXPECT_EQ(SearchBytes(g.Build(), "x", o, &report).size(), 2u);
    // The limit falls inside the first entry: "x 3" is not given and the second entry adds
    // nothing. The outcome differs from Searched, so a caller knows that there may be more.
    EXPECT_EQ(report.outcome, GuideSearchOutcome::LimitReached);
}

TEST(GuideSearch, HelpersReadTheTitleAndAnEntrysFirstLine) {
    GuideBuilder g;
    g.Title("The Title");
    const int list = g.AddShort({{"Choice one", g.Ref(1)}});
    const int page = g.AddLong({"Page head", "body"});
    g.AddMenu("M", {{"c", g.Ref(0)}});
    // The builder numbers entries in the order they are added, and the menu is the third. It has
    // no line that is shown, so asking for its first line has to fail, like an offset far behind
    // the end of the file.
    const int menu = 2;
    TempDir dir;
    const std::string path = dir.Write("g.ng", g.Build());
    std::string text;
    ASSERT_TRUE(ReadGuideTitle(path, &text));
    EXPECT_EQ(text, "The Title");
    ASSERT_TRUE(ReadEntryFirstLine(path, g.OffsetOf(list), &text));
    EXPECT_EQ(text, "Choice one");
    ASSERT_TRUE(ReadEntryFirstLine(path, g.OffsetOf(page), &text));
    EXPECT_EQ(text, "Page head");
    EXPECT_FALSE(ReadEntryFirstLine(path, g.OffsetOf(menu), &text));
    EXPECT_FALSE(ReadEntryFirstLine(path, 1u << 30, &text));
    EXPECT_FALSE(ReadGuideTitle(dir.File("none.ng"), &text));
}

// Guides that differ, each with hits in several entries.
std::vector<std::string> WriteGuides(const TempDir& dir, int count, int entries) {
    std::vector<std::string> paths;
    for (int k = 0; k < count; ++k) {
        // With 300 entries a guide has 400 matching lines, 100 with "a needle here" and 300 with
        // "needle and needle", and 700 matches. `k` shifts which entries have the extra line, so
        // that hits given to the wrong guide would be noticed.
        GuideBuilder g;
        for (int e = 0; e < entries; ++e)
            g.AddLong({"guide " + std::to_string(k) + " entry " + std::to_string(e),
                       (e + k) % 3 == 0 ? "a needle here" : "nothing", "needle and needle"});
        paths.push_back(dir.Write("g" + std::to_string(k) + ".ng", g.Build()));
    }
    return paths;
}

// Takes every batch of a run until it is done.
std::vector<GuideSearchBatch> TakeAll(GuideSearch& search) {
    std::vector<GuideSearchBatch> batches;
    // The deadline turns a run that does not end into a failed comparison instead of a test that
    // hangs. The loop relies on WaitForBatches adding to the vector, and on Done staying false
    // while batches wait to be taken.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!search.Done() && std::chrono::steady_clock::now() < until)
        search.WaitForBatches(&batches, std::chrono::milliseconds(50));
    return batches;
}

TEST(GuideSearchRun, GuidesSearchedInParallelGiveWhatOneAtATimeGives) {
    TempDir dir;
    std::vector<std::string> paths = WriteGuides(dir, 12, 300);
    paths.push_back(dir.File("missing.ng"));
    GuideSearchOptions o = Fixed();
    o.threads = 4;
    GuideSearch search;
    SearchPatternError error;
    ASSERT_TRUE(search.Start(paths, "needle", o, &error)) << error.message;
    const std::vector<GuideSearchBatch> batches = TakeAll(search);
    std::vector<std::vector<std::string>> byGuide(paths.size());
    // Counts the last batches of each guide. Batches of different guides may be mixed, but within
    // one guide none may follow the one marked done, and exactly one has to be marked.
    std::vector<int> done(paths.size());
    std::uint64_t ranges = 0;
    for (const GuideSearchBatch& b : batches) {
        ASSERT_LT(b.guideIndex, paths.size());
        EXPECT_EQ(done[b.guideIndex], 0) << "a batch after the guide's last";
        for (const GuideSearchHit& h : b.hits) {
            EXPECT_EQ(h.guide, paths[b.guideIndex]);
            EXPECT_EQ(h.guideIndex, b.guideIndex);
            ranges += h.matches.size();
        }
        std::vector<std::string> lines = Lines(b.hits);
        // Appending in the order of arrival, without sorting, is part of the check: the result
        // must equal the list of a search alone, which is in file order.
        byGuide[b.guideIndex].insert(byGuide[b.guideIndex].end(), lines.begin(), lines.end());
        if (b.guideDone) ++done[b.guideIndex];
    }
    std::uint64_t lines = 0;
    // Leaves out the last path, the missing file, for which SearchFile has nothing to compare. It
    // is checked after the loop: done once, with no hits.
    for (std::size_t k = 0; k + 1 < paths.size(); ++k) {
        EXPECT_EQ(done[k], 1);
        const std::vector<std::string> alone = Lines(SearchFile(paths[k], "needle", o));
        EXPECT_EQ(byGuide[k], alone) << paths[k];
        lines += alone.size();
    }
    EXPECT_EQ(done.back(), 1);
    EXPECT_TRUE(byGuide.back().empty());
    const GuideSearchProgress p = search.Progress();
    EXPECT_TRUE(p.finished);
    EXPECT_EQ(p.guidesDone, paths.size());
    EXPECT_EQ(p.guideCount, paths.size());
    // The missing file counts as a guide that is done, but adds no entries.
    EXPECT_EQ(p.entriesDone, 12u * 300u);
    EXPECT_EQ(p.matchingLines, lines);
    EXPECT_EQ(p.matches, ranges);
    search.Stop();  // joins the counting thread too
    EXPECT_TRUE(search.Progress().entriesCounted);
    EXPECT_EQ(search.Progress().entriesInAll, 12u * 300u);
}

// A Russian guide in code page 866 and an English one: the text of each
// in its own code page.
struct TwoCodePages {
    TempDir dir;
    std::string russian, english;
    std::string page;  // the offset of the Russian guide's page
    // The guides are written while the object is made, and the paths lead into `dir`, so the
    // object has to live as long as a search reads them.
    TwoCodePages() {
        const CodePage& page = *FindCodePage(866);
        GuideBuilder r;
        r.AddShort({{Utf8ToCodePage(page, "Выделение памяти"), GuideBuilder::Ref(1)}});
        r.AddLong({Utf8ToCodePage(page, "Функция выделяет блок ПАМЯТИ и возвращает его адрес;"),
                   Utf8ToCodePage(page, "размер блока задан в параграфах, блоки не сдвигаются.")});
        russian = dir.Write("russian.ng", r.Build());
        // `this->` is needed because the local `page`, the code page, hides the member of the same
        // name. The offset is asked of the builder because it depends on the length of the list
        // before the page.
        this->page = std::to_string(r.OffsetOf(1));
        GuideBuilder e;
        e.AddLong({"The function allocates a block of MEMORY.", "Memory blocks never move."});
        english = dir.Write("english.ng", e.Build());
    }
};

// "ENTRY:LINE:TEXT" of each hit, the text in UTF-8 of the hit's code page.
std::vector<std::string> ShownLines(const std::vector<GuideSearchHit>& hits) {
    std::vector<std::string> out;
    for (const GuideSearchHit& h : hits)
        out.push_back(std::to_string(h.entry) + ":" + std::to_string(h.line) + ":" + CodePageToUtf8(*h.codePage, h.text));
    return out;
}

TEST(GuideSearchCodePages, EachGuideIsSearchedInItsOwnCodePage) {
    TwoCodePages g;
    for (const GuideSearchOptions& o : {Fixed(false), Regex(false)}) {
        GuideSearch search;
        SearchPatternError error;
        // The regular expression has a second alternative without Cyrillic. It can match in the
        // English guide although the first one cannot, whereas the fixed string as a whole finds
        // nothing there.
        ASSERT_TRUE(search.Start({g.russian, g.english}, o.regularExpression ? "памят[а-я]|memory" : "памяти", o,
                                 &error))
            << error.message;
        std::vector<GuideSearchHit> hits[2];
        GuideSearchReport reports[2];
        for (GuideSearchBatch& b : TakeAll(search)) {
            for (GuideSearchHit& h : b.hits) hits[b.guideIndex].push_back(std::move(h));
            // The report is taken from the guide's last batch, when its counts are complete.
            if (b.guideDone) reports[b.guideIndex] = b.report;
        }
        EXPECT_EQ(ShownLines(hits[0]), (std::vector<std::string>{"378:1:Выделение памяти",
                                                                 g.page + ":1:Функция выделяет блок ПАМЯТИ и возвращает его адрес;"}));
        ASSERT_NE(reports[0].codePage, nullptr);
        EXPECT_EQ(reports[0].codePage->number, 866);
        EXPECT_TRUE(reports[0].codePageFound);
        EXPECT_EQ(reports[0].lacking, 0u);
        ASSERT_NE(reports[1].codePage, nullptr);
        EXPECT_EQ(reports[1].codePage->number, 437);
        // The first character of the pattern that the page lacks. It is told for both kinds of
        // pattern, also when another alternative did match.
        EXPECT_EQ(reports[1].lacking, U'п') << "code page 437 has no Cyrillic";
        // The entry is counted even where the fixed string cannot match, so progress and totals do
        // not depend on the pattern.
        EXPECT_EQ(reports[1].entries, 1u);
        if (o.regularExpression) {
            EXPECT_EQ(ShownLines(hits[1]), (std::vector<std::string>{"378:1:The function allocates a block of MEMORY.",
                                                                     "378:2:Memory blocks never move."}));
        } else {
            EXPECT_TRUE(hits[1].empty());
        }
        for (const GuideSearchHit& h : hits[0]) EXPECT_EQ(h.codePage->number, 866);
    }
}

TEST(GuideSearchCodePages, ACodePageGivenIsTheOneTheGuideIsReadIn) {
    TwoCodePages g;
    std::vector<GuideSearchHit> hits;
    const auto collect = [&](GuideSearchHit&& h) { return hits.push_back(std::move(h)), true; };
    // Every guide in 437: the Russian one holds no Cyrillic then...
    GuideSearchOptions o = Fixed(false);
    o.codePage = 437;
    GuideSearchReport r = SearchGuideFile(g.russian, *Compile("памяти", o), o, collect);
    EXPECT_EQ(r.codePage->number, 437);
    // The code page was given and not found from the guide's text. The run above, where none was
    // given, expects true for the same guide.
    EXPECT_FALSE(r.codePageFound);
    EXPECT_EQ(r.lacking, U'п');
    EXPECT_TRUE(hits.empty());
    // ...but the letters 437 shows for its bytes ("памяти").
    r = SearchGuideFile(g.russian, *Compile("»á¼∩Γ¿", o), o, collect);
    // One line and not two. The capitals "ПАМЯТИ" on the page are other bytes, and in 437 those
    // are not the capitals of these characters: case follows the page the guide is read in.
    EXPECT_EQ(r.lines, 1u);
    // The viewer's choice for one guide of a run's list.
    GuideSearchOptions chosen = Fixed(false);
    // Parallel to the list of paths: 437 is for the Russian guide, and 0 leaves the English one
    // without a choice of its own.
    chosen.guideCodePages = {437, 0};
    GuideSearch search;
    ASSERT_TRUE(search.Start({g.russian, g.english}, "памяти", chosen, nullptr));
    for (GuideSearchBatch& b : TakeAll(search)) {
        // Neither guide has hits: read in 437, the Russian one holds no Cyrillic letters, just as
        // the English one does not.
        EXPECT_TRUE(b.hits.empty());
        if (b.guideDone && b.guideIndex == 0) {
            EXPECT_EQ(b.report.codePage->number, 437);
        }
    }
}

TEST(GuideSearchCodePages, WordsAndCaseFollowTheCodePage) {
    const CodePage& russian = *FindCodePage(866);
    const CodePage& greek = *FindCodePage(737);
    const struct {
        const CodePage& page;
        const char* pattern;
        GuideSearchOptions options;
        const char* line;
        const char* matches;
    } cases[] = {
        {russian, "блок", Fixed(true, true), "блока блок блоки", "6+4"},
        {russian, "блок", Regex(true, true), "блока блок блоки", "6+4"},
        {russian, "ёмкость", Fixed(false), "ЁМКОСТЬ Ёмкость", "0+7 8+7"},
        {russian, "[а-я]+", Regex(false), "ФАЙЛ file", "0+4"},
        {greek, "σοφία", Fixed(false), "ΣΟΦΊΑ", "0+5"},
        {greek, "σ", Regex(false), "Σ ς σ", "0+1 2+1 4+1"},
        {greek, "ΣΟΦ", Fixed(false, true), "ΣΟΦΟΣ", ""},
    };
    // The line is turned into the row's own code page, which MatchesIn, bound to 437, cannot do.
    // Positions count characters there too: in "Σ ς σ" the three forms of sigma, all equal without
    // case, stand at 0, 2 and 4.
    for (const auto& c : cases) {
        std::string s;
        for (const SearchMatch& m : FindLineMatches(*Compile(c.pattern, c.options), c.page, Utf8ToCodePage(c.page, c.line))) {
            if (!s.empty()) s += ' ';
            s += std::to_string(m.start) + "+" + std::to_string(m.length);
        }
        EXPECT_EQ(s, c.matches) << c.pattern << " in " << c.line;
    }
}

TEST(GuideSearchRun, ABadPatternStartsNothing) {
    GuideSearch search;
    SearchPatternError error;
    // The file named does not exist, but the pattern is refused first and that is what the error
    // tells. The search then counts as done with nothing to take, so a loop such as TakeAll's
    // would end at once.
    EXPECT_FALSE(search.Start({"x.ng"}, "€", Fixed(), &error));
    EXPECT_EQ(error.problem, SearchPatternProblem::NotShownCharacter);
    EXPECT_TRUE(search.Done());
    std::vector<GuideSearchBatch> batches;
    EXPECT_FALSE(search.TakeBatches(&batches));
}

TEST(GuideSearchRun, StopsPromptlyAtAnyMomentAndCanStartAgain) {
    // One large guide searched over and over: far more work than the test waits for.
    TempDir dir;
    GuideBuilder g;
    std::vector<std::string> lines(200, std::string(200, 'x'));
    for (int e = 0; e < 400; ++e) g.AddLong(lines);
    const std::string path = dir.Write("big.ng", g.Build());
    // The same file 400 times: about 16 MB for each pass, more than 6 GB in all. "x{150}y" matches
    // nowhere, as there is no "y", so no time goes into hits.
    const std::vector<std::string> paths(400, path);
    GuideSearch search;
    // The stop comes right after the start, shortly after it and in the middle of the work. The
    // same object is started again each time, so a stop has to leave it fit for another run.
    for (int delay : {0, 1, 30}) {
        GuideSearchOptions o = Regex();
        o.threads = 2;
        SearchPatternError error;
        ASSERT_TRUE(search.Start(paths, "x{150}y", o, &error)) << error.message;
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        const auto before = std::chrono::steady_clock::now();
        search.Stop();
        const auto took = std::chrono::steady_clock::now() - before;
        EXPECT_LT(took, std::chrono::seconds(2)) << "after " << delay << " ms";
        const GuideSearchProgress p = search.Progress();
        EXPECT_TRUE(p.finished);
        // Shows that the stop ended the run and not the end of the work. `finished` is true in
        // both cases and would not tell them apart.
        EXPECT_LT(p.guidesDone, paths.size());
        search.Stop();  // again: nothing to do
    }
}

TEST(GuideSearchRun, AStopFromTheReadingThreadWhileWorkersWaitForRoom) {
    // More hits than the queue holds, never taken: the workers wait for room
    // (or, taken in order, the threads that hand out guides in slices do).
    TempDir dir;
    const std::vector<std::string> paths = WriteGuides(dir, 4, 20000);
    for (bool inOrder : {false, true}) {
        GuideSearchOptions o = Fixed();
        o.threads = 4;
        o.inGuideOrder = inOrder;
        o.waitingBytesMax = 1u << 20;
        GuideSearch search;
        SearchPatternError error;
        ASSERT_TRUE(search.Start(paths, "needle", o, &error));
        // Time for the threads to fill the 1 MiB of room. Nothing is taken meanwhile, so the run
        // cannot finish, and the stop then has to wake threads that are waiting, not searching.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_FALSE(search.Progress().finished) << inOrder;
        const auto before = std::chrono::steady_clock::now();
        search.Stop();
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2)) << inOrder;
        std::vector<GuideSearchBatch> batches;
        // Hits that were waiting when the run was stopped can still be taken. Done is checked
        // after that, when nothing is left to take.
        EXPECT_TRUE(search.TakeBatches(&batches));
        EXPECT_TRUE(search.Done());
    }
}

TEST(GuideSearchRun, FirstHitsArriveLongBeforeTheRunEnds) {
    TempDir dir;
    GuideBuilder g;
    g.AddLong({"the needle at the start"});
    std::vector<std::string> lines(200, std::string(200, 'x'));
    for (int e = 0; e < 300; ++e) g.AddLong(lines);
    const std::string path = dir.Write("big.ng", g.Build());
    GuideSearch search;
    GuideSearchOptions o = Regex();
    SearchPatternError error;
    // "needle" stands once in each guide, on its first line. The other alternative matches nowhere
    // and serves to make the remaining lines, about 12 MB in each of the 40 guides, take time.
    ASSERT_TRUE(search.Start(std::vector<std::string>(40, path), "needle|x{150}y", o, &error));
    std::vector<GuideSearchBatch> batches;
    ASSERT_TRUE(search.WaitForBatches(&batches, std::chrono::seconds(30)));
    ASSERT_FALSE(batches.empty());
    EXPECT_FALSE(batches[0].hits.empty());
    EXPECT_FALSE(search.Progress().finished);  // the rest of the run is still to come
    search.Stop();
}

}  // namespace

namespace {

// A guide of about 6 MB: large enough to be searched in slices.
GuideBuilder LargeGuide() {
    GuideBuilder g;
    for (int e = 0; e < 1200; ++e) {
        std::vector<std::string> lines;
        for (int l = 0; l < 40; ++l)
            lines.push_back("entry " + std::to_string(e) + " line " + std::to_string(l) + ((e * 7 + l) % 13 == 0 ? " needle" : "") +
                            std::string(90, '.'));
        if (e % 2) g.AddLong(lines);
        else g.AddShort({{lines[0], GuideBuilder::Ref(0)}, {lines[13], GuideBuilder::Ref(0)}});
        // Entries that show nothing between the shown ones, which a slice steps over.
        if (e % 50 == 7) g.AddMenu("needle menu", {{"needle choice", GuideBuilder::Ref(0)}});
        if (e % 90 == 3) g.AddRaw(9, Bytes(300, 'n'));
    }
    g.MenuCount(4);
    return g;
}

TEST(GuideSearchSlices, ALargeGuideSearchedInSlicesGivesWhatOneThreadGives) {
    TempDir dir;
    GuideBuilder g = LargeGuide();
    const std::string path = dir.Write("large.ng", g.Build());
    GuideBuilder cut = LargeGuide();
    // The copy is built in the same way, so offsets asked of `g` hold for it. The cut is 40 bytes
    // into an entry, behind its header, and far enough back that the damage is met late in the
    // file.
    cut.TruncateTo(g.OffsetOf(1040) + 40);
    const std::string cutPath = dir.Write("cut.ng", cut.Build());
    for (const std::string& p : {path, cutPath}) {
        for (GuideSearchOptions o : {Fixed(), Regex(false, true)}) {
            for (u32 limit : {0u, 1u, 700u}) {
                o.maxLinesPerGuide = limit;
                o.threadsPerGuide = 1;
                GuideSearchReport one, sliced, counted;
                // One thread gives the result to compare with. The search in slices must then give
                // the same lines in the same order, and for the cut file the same problem text
                // with the same offset.
                const std::vector<std::string> alone = Lines(SearchFile(p, "needle", o, &one));
                o.threadsPerGuide = 5;
                int entriesDone = 0;
                std::vector<GuideSearchHit> hits;
                std::shared_ptr<const SearchPattern> pattern = Compile("needle", o);
                // The vector and the counter are plain ones without a lock, so this relies on the
                // search not calling the two callbacks at the same time, however many threads it
                // uses.
                sliced = SearchGuideFile(p, *pattern, o, [&](GuideSearchHit&& h) { return hits.push_back(std::move(h)), true; },
                                         nullptr, [&] { ++entriesDone; });
                EXPECT_EQ(Lines(hits), alone) << p << " limit " << limit;
                EXPECT_EQ(sliced.outcome, one.outcome) << p << " limit " << limit;
                EXPECT_EQ(sliced.problem, one.problem);
                EXPECT_EQ(sliced.lines, one.lines);
                // With a limit, the lines, the outcome and the problem have to agree, but the
                // number of entries is not compared.
                if (limit == 0) {
                    EXPECT_EQ(sliced.entries, one.entries);
                    EXPECT_EQ(static_cast<std::uint64_t>(entriesDone), one.entries);
                }
                o.countOnly = true;
                int made = 0;
                // Still with five threads: the counts of the slices have to add up to the same
                // number, cut at the same limit, without a single hit being handed out.
                counted = SearchGuideFile(p, *pattern, o, [&](GuideSearchHit&&) { return ++made, true; });
                EXPECT_EQ(made, 0);
                EXPECT_EQ(counted.lines, one.lines) << p << " limit " << limit;
                o.countOnly = false;
            }
        }
    }
}

TEST(GuideSearchSlices, PastTheHitsAskedForTheLinesAreOnlyCounted) {
    TempDir dir;
    const std::string path = dir.Write("large.ng", LargeGuide().Build());
    for (unsigned threads : {1u, 4u}) {
        GuideSearchOptions o = Fixed();
        o.threadsPerGuide = threads;
        GuideSearchReport all, capped;
        const std::vector<std::string> every = Lines(SearchFile(path, "needle", o, &all));
        ASSERT_GT(every.size(), 1000u);
        // Unlike maxLinesPerGuide, this does not end the search: lines and entries are counted to
        // the end and the outcome stays what it is without a cap. The 700 hits are the first in
        // file order, also with four threads.
        o.hitsMax = 700;
        const std::vector<std::string> first = Lines(SearchFile(path, "needle", o, &capped));
        EXPECT_EQ(first, std::vector<std::string>(every.begin(), every.begin() + 700)) << threads;
        EXPECT_EQ(capped.lines, all.lines) << threads;
        EXPECT_EQ(capped.entries, all.entries);
        EXPECT_EQ(capped.outcome, all.outcome);
    }
}

TEST(GuideSearchSlices, AStopEndsEverySlice) {
    TempDir dir;
    const std::string path = dir.Write("large.ng", LargeGuide().Build());
    GuideSearchOptions o = Fixed();
    o.threadsPerGuide = 4;
    std::shared_ptr<const SearchPattern> pattern = Compile("line", o);
    // Atomic, because the callback sets it while the threads searching slices read it.
    std::atomic<bool> stop{false};
    int hits = 0;
    const GuideSearchReport report = SearchGuideFile(path, *pattern, o, [&](GuideSearchHit&&) {
        // The callback goes on returning true after this, so the flag alone has to end the search.
        // Hits already on their way may still arrive, which is why no exact number is expected
        // here.
        if (++hits == 100) stop = true;
        return true;
    }, &stop);
    EXPECT_EQ(report.outcome, GuideSearchOutcome::Stopped);
    EXPECT_LT(hits, 48000);
    hits = 0;
    // The second way to stop: the callback returns false at the 50th hit. Here the number is
    // exact, since no hit may be handed out after that answer. Both ways report Stopped.
    const GuideSearchReport ended = SearchGuideFile(path, *pattern, o, [&](GuideSearchHit&&) { return ++hits < 50; });
    EXPECT_EQ(ended.outcome, GuideSearchOutcome::Stopped);
    EXPECT_EQ(hits, 50);
}


// "entry:line:text start+length ..." of each hit: what a taker writes.
std::vector<std::string> Described(const std::vector<GuideSearchHit>& hits) {
    std::vector<std::string> out;
    for (const GuideSearchHit& h : hits) {
        // The match ranges are part of the text compared, so two searches agree only when they
        // also found the same places in each line.
        std::string d = std::to_string(h.entry) + ":" + std::to_string(h.line) + ":" + CodePageToUtf8(Cp437(), h.text);
        for (const SearchMatch& m : h.matches) d += " " + std::to_string(m.start) + "+" + std::to_string(m.length);
        out.push_back(d);
    }
    return out;
}

// A guide of `entries` pages of `lines` lines that all hold "needle" (some
// twice), long enough to make many bytes of hits.
Bytes DenseGuide(int entries, int lines, int seed) {
    GuideBuilder g;
    for (int e = 0; e < entries; ++e) {
        // The text names the seed, the entry and the line, so a hit that is lost, doubled or out
        // of place shows up in a comparison. The number of dashes runs from 40 to 99, which keeps
        // line lengths uneven.
        std::vector<std::string> page;
        for (int l = 0; l < lines; ++l)
            page.push_back("needle " + std::to_string(seed) + "." + std::to_string(e) + "." + std::to_string(l) +
                           ((e + l) % 5 == 0 ? " and a needle more" : "") + std::string(40 + (l * 7) % 60, '-'));
        g.AddLong(page);
    }
    return g.Build();
}

TEST(GuideSearchSlices, WithLittleRoomTheSlicesAreLeftAndTakenAgainAndGiveWhatOneThreadGives) {
    // About 100 bytes a line and a hit on each: far more hits than the room,
    // so the helpers leave their slices, inside entries too.
    TempDir dir;
    const std::string path = dir.Write("dense.ng", DenseGuide(60, 500, 1));
    GuideSearchOptions o = Fixed();
    o.threadsPerGuide = 1;
    GuideSearchReport one;
    const std::vector<std::string> alone = Described(SearchFile(path, "needle", o, &one));
    // 60 entries of 500 lines, each line with a needle. Lines with a second needle still count
    // once.
    ASSERT_EQ(alone.size(), 30000u);
    for (std::size_t room : {std::size_t{0}, std::size_t{64} << 10, std::size_t{8} << 10}) {
        o.threadsPerGuide = 4;
        o.waitingBytesMax = room;
        GuideSearchReport sliced;
        EXPECT_EQ(Described(SearchFile(path, "needle", o, &sliced)), alone) << room;
        EXPECT_EQ(sliced.outcome, one.outcome);
        EXPECT_EQ(sliced.lines, one.lines);
        EXPECT_EQ(sliced.entries, one.entries);
        // The bound, and a block of hits for each of the three helpers (2 KiB
        // for a small bound) and the hit that filled it.
        if (room != 0) {
            // Four threads are the calling one and three helpers. With 8 KiB of room the most
            // allowed is 8,192 + 15,360 = 23,552 bytes, and with 64 KiB it is 80,896. Room 0 sets
            // no number to check against.
            EXPECT_LE(sliced.waitingBytesPeak, room + 3 * 5u * 1024) << room;
        }
    }
}

// Takes every batch of a run taken in order, guide by guide, slowly: what
// each guide found, and how many guides said they were done.
struct InOrder {
    // Both vectors have one place for each guide, sized before the first hit is taken, so a guide
    // that found nothing keeps an empty list.
    std::vector<std::vector<std::string>> byGuide;
    std::vector<GuideSearchReport> reports;
};

InOrder TakeInOrder(GuideSearch& search, std::size_t guides, bool views) {
    InOrder got;
    got.byGuide.resize(guides);
    got.reports.resize(guides);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The loop has no step of its own: `g` moves on only once its guide has said that it is done.
    // The deadline ends it when that does not happen, and the lists compared later are then
    // incomplete.
    for (u32 g = 0; g < guides && std::chrono::steady_clock::now() < until;) {
        bool done = false;
        if (views) {
            search.WaitForGuideHits(
                g,
                [&](const GuideSearchHitView& h) {
                    std::string d = std::to_string(h.entry) + ":" + std::to_string(h.line) + ":" +
                                    CodePageToUtf8(Cp437(), std::string(h.text));
                    for (const SearchMatch& m : h.matches)
                        d += " " + std::to_string(m.start) + "+" + std::to_string(m.length);
                    // Just the finished string is kept. The view itself is used within the
                    // callback and nowhere after it.
                    got.byGuide[g].push_back(d);
                },
                &done, &got.reports[g], std::chrono::milliseconds(50));
        } else {
            // A new vector for each round, so batches already written to `got` are not added a
            // second time.
            std::vector<GuideSearchBatch> batches;
            search.WaitForGuideBatches(g, &batches, std::chrono::milliseconds(50));
            for (const GuideSearchBatch& b : batches) {
                EXPECT_EQ(b.guideIndex, g);
                const std::vector<std::string> d = Described(b.hits);
                got.byGuide[g].insert(got.byGuide[g].end(), d.begin(), d.end());
                if (b.guideDone) {
                    done = true;
                    got.reports[g] = b.report;
                }
            }
        }
        // A slow writer: the guides after this one wait meanwhile.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        // A guide without hits, such as the missing file, has to say that it is done as well;
        // otherwise the taker would wait for it until the deadline.
        if (done) ++g;
    }
    return got;
}

TEST(GuideSearchRun, TakenGuideByGuideEachGuideGivesItsHitsInOrderWithinTheBound) {
    // Small guides, and guides of more than 512 KB that are cut into slices.
    TempDir dir;
    std::vector<std::string> paths;
    for (int k = 0; k < 9; ++k)
        paths.push_back(dir.Write("g" + std::to_string(k) + ".ng",
                                  k % 3 == 1 ? DenseGuide(12, 500, k) : DenseGuide(3, 100, k)));
    paths.push_back(dir.File("missing.ng"));
    std::vector<std::vector<std::string>> alone;
    std::uint64_t hitBytes = 0;
    for (const std::string& p : paths) {
        const std::vector<GuideSearchHit> hits = SearchFile(p, "needle", Fixed());
        // A cautious sum: the match ranges are not counted, so the hits take at least this much.
        for (const GuideSearchHit& h : hits) hitBytes += sizeof h + h.text.size();
        alone.push_back(Described(hits));
    }
    struct Case {
        std::size_t room;
        bool views;
    };
    for (const Case c : {Case{0, false}, Case{256u << 10, true}, Case{32u << 10, false}, Case{32u << 10, true}}) {
        GuideSearchOptions o = Fixed();
        o.threads = 4;
        o.inGuideOrder = true;
        o.leanHits = true;
        // With the separate count of entries off, the run has to become done by the search alone.
        o.countEntries = false;
        o.waitingBytesMax = c.room;
        GuideSearch search;
        SearchPatternError error;
        ASSERT_TRUE(search.Start(paths, "needle", o, &error)) << error.message;
        const InOrder got = TakeInOrder(search, paths.size(), c.views);
        for (std::size_t k = 0; k < paths.size(); ++k) {
            EXPECT_EQ(got.byGuide[k], alone[k]) << paths[k] << " room " << c.room;
            EXPECT_EQ(got.reports[k].lines, alone[k].size());
        }
        EXPECT_EQ(got.reports.back().outcome, GuideSearchOutcome::CannotOpen);
        // The last guide's batch may be taken before its thread has left.
        for (int i = 0; i < 500 && !search.Done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(search.Done());
        // Far less than all there is waited at once: the bound, and a block
        // (4 KiB for the smaller bound) for each of the 4 threads and of the
        // 4 that hand out guides in slices.
        ASSERT_GT(hitBytes, 16u * c.room);
        if (c.room != 0) {
            // With 32 KiB of room the most allowed is 32,768 + 8 × 3,072 = 57,344 bytes.
            EXPECT_LE(search.Progress().waitingBytesPeak, c.room + 8 * (c.room / 16 + 1024)) << c.room;
        }
    }
}

}  // namespace

#include "search/guide_choices.h"

namespace {

TEST(GuideChoices, AreTheMenuChoicesShownAndTheLinesOfShortEntries) {
    GuideBuilder g;
    // A choice with no text ends what is shown of its menu, so "Hidden" is left out along with the
    // empty one. Of this menu, only "Open" remains.
    g.AddMenu("Files", {{"Open", GuideBuilder::Ref(2)}, {"", GuideBuilder::Ref(2)}, {"Hidden", GuideBuilder::Ref(2)}});
    g.AddMenu("", {{"Untitled menu", GuideBuilder::Ref(2)}});
    // Entries are numbered in the order they are added, menus included: the menus are 0 and 1,
    // this list is 2 and the page is 3, which is what the references name.
    const int list = g.AddShort({{"  Printer ", GuideBuilder::Ref(3)}, {"Colours", GuideBuilder::Ref(2)}});
    const int page = g.AddLong({"Printer in a page"});
    TempDir dir;
    const std::string path = dir.Write("g.ng", g.Build());
    std::vector<GuideChoice> choices;
    ASSERT_TRUE(ReadGuideChoices(path, &choices));
    // "Open" and the two lines of the short entry. The menu without a title gives nothing, and
    // neither does the text of the long page.
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_EQ(choices[0].text, "Open");
    EXPECT_EQ(choices[0].target, g.OffsetOf(list));
    // 0 marks a choice from a menu. A line of a short entry has the offset of that entry here, so
    // the two kinds can be told apart.
    EXPECT_EQ(choices[0].entry, 0u);
    // The blanks around the text are kept as they are in the guide; a caller that compares choices
    // has to allow for them.
    EXPECT_EQ(choices[1].text, "  Printer ");
    EXPECT_EQ(choices[1].target, g.OffsetOf(page));
    EXPECT_EQ(choices[1].entry, g.OffsetOf(list));
    EXPECT_EQ(choices[2].text, "Colours");
    EXPECT_FALSE(ReadGuideChoices(dir.File("none.ng"), &choices));
}

}  // namespace
