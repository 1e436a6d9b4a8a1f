// What the whole-guide search selects beyond matching lines: several
// patterns at once, whole lines, the lines that do not match, and lines of
// context around the selected ones; alone, in slices and in a run.
#include <gtest/gtest.h>

#include <chrono>

#include "runtime/code_page.h"
#include "search/guide_search.h"
#include "support/guide_builder.h"
#include "support/temp_file.h"

namespace {

GuideSearchOptions Options(bool regex, bool caseSensitive = true) {
    GuideSearchOptions o;
    o.regularExpression = regex;
    o.caseSensitive = caseSensitive;
    return o;
}

// "start+length ..." of the matches of the patterns in the UTF-8 line.
std::string MatchesIn(const std::vector<std::string>& patterns, const GuideSearchOptions& o, const std::string& line) {
    SearchPatternError error;
    std::shared_ptr<const SearchPattern> p = CompileSearchPatterns(patterns, o, &error);
    if (!p) return "(refused: " + error.message + ")";
    std::string s;
    for (const SearchMatch& m : FindLineMatches(*p, Cp437(), Utf8ToCodePage(Cp437(), line))) {
        if (!s.empty()) s += ' ';
        s += std::to_string(m.start) + "+" + std::to_string(m.length);
    }
    return s;
}

TEST(SearchPatternLists, MatchWhereAnyOfThemMatches) {
    GuideSearchOptions words = Options(false);
    words.wholeWords = true;
    GuideSearchOptions lines = Options(false);
    lines.wholeLines = true;
    GuideSearchOptions regexLines = Options(true);
    regexLines.wholeLines = true;
    GuideSearchOptions linesWithoutCase = lines;
    linesWithoutCase.caseSensitive = false;
    GuideSearchOptions linesAndWords = lines;
    linesAndWords.wholeWords = true;
    struct Case {
        std::vector<std::string> patterns;
        GuideSearchOptions options;
        const char* line;
        const char* matches;
    };
    const Case cases[] = {
        {{"pie", "apple"}, Options(false), "apple pie", "0+5 6+3"},
        {{"ab", "abcd"}, Options(false), "xabcd ab", "1+4 6+2"},   // the longer fixed string wins
        {{"abcd", "ab"}, Options(false), "xabcd ab", "1+4 6+2"},
        {{"ab", "abcd"}, Options(true), "xabcd", "1+2"},           // the first regular expression wins
        {{"a.c", "x+"}, Options(true), "abc xx", "0+3 4+2"},
        {{"a.c", "x+"}, Options(false), "abc a.c x+", "4+3 8+2"},  // fixed: no operators
        {{"", "abc"}, Options(false), "xabc", "1+3"},              // the empty pattern gives way
        {{"", "abc"}, Options(true), "xabc", "1+3"},
        {{"", "abc"}, Options(false), "none here", "0+0"},         // and matches the rest
        {{}, Options(false), "anything", ""},                      // no pattern matches nothing
        {{}, Options(true), "", ""},
        {{"APPLE", "pie"}, Options(false, false), "Apple PIE", "0+5 6+3"},
        {{"cat", "do"}, words, "concat do dog cat", "7+2 14+3"},
        {{"\\Qa+b", "c"}, Options(true), "a+b c", "0+3 4+1"},  // quoting ends with its pattern
        {{"abc"}, lines, "abc", "0+3"},
        {{"abc"}, lines, "abcd", ""},
        {{"abc"}, linesWithoutCase, "ABC", "0+3"},
        {{"abc", "abcd"}, lines, "abcd", "0+4"},
        {{"a|ab"}, regexLines, "ab", "0+2"},
        {{"b"}, regexLines, "ab", ""},
        {{""}, lines, "", "0+0"},
        {{""}, lines, "a", ""},
        {{"a b"}, linesAndWords, "a b", "0+3"},  // a whole line: words do not matter
        {{"a"}, linesAndWords, "a b", ""},
    };
    for (const Case& c : cases) {
        std::string patterns;
        for (const std::string& p : c.patterns) patterns += "[" + p + "]";
        EXPECT_EQ(MatchesIn(c.patterns, c.options, c.line), c.matches)
            << patterns << (c.options.regularExpression ? " regex" : " fixed") << " in " << c.line;
    }
}

TEST(SearchPatternLists, OneRefusedRefusesThemAllWithItsReason) {
    struct Case {
        std::vector<std::string> patterns;
        bool regex;
        const char* says;
    };
    const Case cases[] = {
        {{"fine", "a("}, true, "missing )"},
        {{"fine", "caf\\C"}, true, "\\C matches one byte"},
        {{"fine", "5 \u20AC"}, false, "U+20AC"},
        {{"5 \u20AC", "a("}, true, "U+20AC"},  // the first refused tells
    };
    for (const Case& c : cases) {
        SearchPatternError error;
        EXPECT_EQ(CompileSearchPatterns(c.patterns, Options(c.regex), &error), nullptr) << c.says;
        EXPECT_NE(error.message.find(c.says), std::string::npos) << error.message;
    }
}

// A character a guide's code page lacks: a fixed string with it finds nothing
// there, and among others it takes nothing from them.
TEST(SearchPatternLists, ACharacterTheCodePageLacksMatchesNothingOfItsOwn) {
    const CodePage& page = *FindCodePage(866);
    for (bool regex : {false, true}) {
        std::shared_ptr<const SearchPattern> p = CompileSearchPatterns({"é", "да"}, Options(regex), nullptr);
        ASSERT_TRUE(p);
        EXPECT_EQ(PatternLacks(*p, page), U'é');
        const std::vector<SearchMatch> found = FindLineMatches(*p, page, Utf8ToCodePage(page, "да é"));
        ASSERT_EQ(found.size(), 1u) << regex;
        EXPECT_EQ(found[0].start, 0u);
    }
}

// "line:c" for a line of context, "line:s" for a selected one, entries
// apart with "|".
std::string Selection(const std::vector<GuideSearchHit>& hits) {
    std::string s;
    u32 entry = 0;
    for (const GuideSearchHit& h : hits) {
        if (!s.empty()) s += h.entry == entry ? " " : " | ";
        entry = h.entry;
        s += std::to_string(h.line) + (h.context ? "c" : "s");
    }
    return s;
}

struct Select {
    bool invert = false;
    u32 before = 0, after = 0, limit = 0;
};

std::vector<GuideSearchHit> Search(const std::string& path, const std::string& pattern, const Select& k,
                                   GuideSearchReport* report, unsigned threads = 1, std::size_t room = 0) {
    GuideSearchOptions o = Options(false);
    o.invertMatch = k.invert;
    o.contextBefore = k.before;
    o.contextAfter = k.after;
    o.maxLinesPerGuide = k.limit;
    o.threadsPerGuide = threads;
    o.waitingBytesMax = room;
    std::vector<GuideSearchHit> hits;
    std::shared_ptr<const SearchPattern> p = CompileSearchPattern(pattern, o, nullptr);
    *report = SearchGuideFile(path, *p, o, [&](GuideSearchHit&& h) { return hits.push_back(std::move(h)), true; });
    return hits;
}

TEST(GuideSearchSelection, GivesTheSelectedLinesAndTheirContextWithinEachEntry) {
    // Lines marked "x" match; two entries, and a list between them.
    GuideBuilder g;
    g.AddLong({"x1", "2", "3", "4", "x5", "x6", "7", "8", "9", "10", "x11"});
    g.AddShort({{"x1 choice", GuideBuilder::Ref(0)}, {"2 choice", GuideBuilder::Ref(0)}});
    g.AddLong({"1", "2", "x3", "4"});
    TempDir dir;
    const std::string path = dir.Write("g.ng", g.Build());
    struct Case {
        Select select;
        const char* lines;
        std::uint64_t selected;
    };
    const Case cases[] = {
        {{}, "1s 5s 6s 11s | 1s | 3s", 6},
        {{false, 1, 0}, "1s 4c 5s 6s 10c 11s | 1s | 2c 3s", 6},
        {{false, 0, 2}, "1s 2c 3c 5s 6s 7c 8c 11s | 1s 2c | 3s 4c", 6},
        {{false, 3, 3}, "1s 2c 3c 4c 5s 6s 7c 8c 9c 10c 11s | 1s 2c | 1c 2c 3s 4c", 6},
        {{false, 100, 0}, "1s 2c 3c 4c 5s 6s 7c 8c 9c 10c 11s | 1s | 1c 2c 3s", 6},  // not past its entry
        {{true}, "2s 3s 4s 7s 8s 9s 10s | 2s | 1s 2s 4s", 11},
        {{true, 1, 1}, "1c 2s 3s 4s 5c 6c 7s 8s 9s 10s 11c | 1c 2s | 1s 2s 3c 4s", 11},
        // The limit: the lines of context after the last line still come,
        // within its entry, whatever they are.
        {{false, 0, 0, 2}, "1s 5s", 2},
        {{false, 0, 2, 1}, "1s 2c 3c", 1},
        {{false, 0, 2, 2}, "1s 2c 3c 5s 6c 7c", 2},
        {{false, 1, 1, 4}, "1s 2c 4c 5s 6s 7c 10c 11s", 4},  // the last line of its entry: none after it
        {{false, 2, 0, 3}, "1s 3c 4c 5s 6s", 3},
        {{true, 0, 2, 1}, "2s 3c 4c", 1},
        {{false, 0, 5, 5}, "1s 2c 3c 4c 5s 6s 7c 8c 9c 10c 11s | 1s 2c", 5},  // the entry ends the context
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.select.invert ? "-v " : "") + "-B" + std::to_string(c.select.before) +
                                 " -A" + std::to_string(c.select.after) + " -m" + std::to_string(c.select.limit);
        GuideSearchReport report;
        const std::vector<GuideSearchHit> hits = Search(path, "x", c.select, &report);
        EXPECT_EQ(Selection(hits), c.lines) << name;
        EXPECT_EQ(report.lines, c.selected) << name;
        EXPECT_EQ(report.outcome, c.select.limit != 0 && report.lines == c.select.limit
                                      ? GuideSearchOutcome::LimitReached
                                      : GuideSearchOutcome::Searched)
            << name;
        // Lines of context carry their own matches; selected lines theirs.
        for (const GuideSearchHit& h : hits)
            EXPECT_EQ(h.matches.empty(), h.text.find('x') == std::string::npos) << name << " line " << h.line;
        // Counted alone, the same selected lines.
        GuideSearchOptions o = Options(false);
        o.invertMatch = c.select.invert;
        o.maxLinesPerGuide = c.select.limit;
        o.countOnly = true;
        std::shared_ptr<const SearchPattern> p = CompileSearchPattern("x", o, nullptr);
        bool made = false;
        const GuideSearchReport counted = SearchGuideFile(path, *p, o, [&](GuideSearchHit&&) { return made = true; });
        EXPECT_FALSE(made);
        EXPECT_EQ(counted.lines, report.lines) << name;
    }
}

// Lines that do not match are all of a guide when nothing can match there:
// a fixed string with a character the code page lacks, or no pattern at all.
TEST(GuideSearchSelection, WithNothingToMatchEveryLineIsSelectedByInverting) {
    GuideBuilder g;
    g.AddLong({"one", "two"});
    g.AddShort({{"three", GuideBuilder::Ref(0)}});
    TempDir dir;
    const std::string path = dir.Write("g.ng", g.Build());
    GuideSearchOptions o = Options(false);
    o.invertMatch = true;
    for (const std::vector<std::string>& patterns : {std::vector<std::string>{"\u03B1"}, std::vector<std::string>{}}) {
        std::shared_ptr<const SearchPattern> p = CompileSearchPatterns(patterns, o, nullptr);
        ASSERT_TRUE(p);
        std::vector<GuideSearchHit> hits;
        const GuideSearchReport report =
            SearchGuideFile(path, *p, o, [&](GuideSearchHit&& h) { return hits.push_back(std::move(h)), true; });
        EXPECT_EQ(Selection(hits), "1s 2s | 1s") << patterns.size();
        EXPECT_EQ(report.lines, 3u);
        o.invertMatch = false;
        EXPECT_EQ(SearchGuideFile(path, *p, o, [](GuideSearchHit&&) { return true; }).lines, 0u);
        o.invertMatch = true;
    }
}

// A guide of about 2 MB whose entries have a matching line now and then.
Bytes SparseGuide() {
    GuideBuilder g;
    for (int e = 0; e < 400; ++e) {
        std::vector<std::string> page;
        for (int l = 0; l < 50; ++l)
            page.push_back("entry " + std::to_string(e) + " line " + std::to_string(l) +
                           ((e * 3 + l) % 11 == 0 ? " needle" : "") + std::string(60 + l % 9, '.'));
        g.AddLong(page);
    }
    return g.Build();
}

TEST(GuideSearchSelection, InSlicesAndInARunTakenInOrderTheSameAsAlone) {
    TempDir dir;
    const std::string path = dir.Write("sparse.ng", SparseGuide());
    const Select selects[] = {{false, 2, 3, 0}, {true, 1, 1, 0}, {false, 0, 4, 300}, {true, 0, 0, 9000}};
    for (const Select& k : selects) {
        GuideSearchReport one;
        const std::vector<GuideSearchHit> alone = Search(path, "needle", k, &one);
        ASSERT_GT(alone.size(), 1000u);
        // In slices, with room for little, so that slices are left inside
        // entries and taken up again.
        for (std::size_t room : {std::size_t{0}, std::size_t{8} << 10}) {
            GuideSearchReport sliced;
            const std::vector<GuideSearchHit> hits = Search(path, "needle", k, &sliced, 4, room);
            EXPECT_EQ(Selection(hits), Selection(alone)) << k.invert << " room " << room;
            EXPECT_EQ(sliced.lines, one.lines);
            EXPECT_EQ(sliced.outcome, one.outcome);
        }
        // A run taken guide by guide, its hits seen as views.
        GuideSearchOptions o = Options(false);
        o.invertMatch = k.invert;
        o.contextBefore = k.before;
        o.contextAfter = k.after;
        o.maxLinesPerGuide = k.limit;
        o.inGuideOrder = true;
        o.leanHits = true;
        o.threads = 4;
        o.waitingBytesMax = 32u << 10;
        GuideSearch search;
        SearchPatternError error;
        ASSERT_TRUE(search.Start({path, path}, "needle", o, &error));
        for (u32 guide = 0; guide < 2; ++guide) {
            std::vector<GuideSearchHit> seen;
            bool done = false;
            GuideSearchReport report;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!done && std::chrono::steady_clock::now() < until) {
                search.WaitForGuideHits(
                    guide,
                    [&](const GuideSearchHitView& h) {
                        GuideSearchHit made;
                        made.entry = h.entry;
                        made.line = h.line;
                        made.context = h.context;
                        seen.push_back(made);
                    },
                    &done, &report, std::chrono::milliseconds(50));
            }
            EXPECT_EQ(Selection(seen), Selection(alone)) << k.invert << " guide " << guide;
            EXPECT_EQ(report.lines, one.lines);
        }
        EXPECT_EQ(search.Progress().matchingLines, 2 * one.lines);
    }
}

}  // namespace
