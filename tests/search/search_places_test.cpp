// What the viewer makes of the engine's hits without a window: the count
// line and the rows of the list of places, and the choice --find looks for.
#include <gtest/gtest.h>

#include "search/choice_lookup.h"
#include "search/search_results_text.h"
#include "support/guide_builder.h"
#include "support/temp_file.h"

namespace {

TEST(SearchCountLine, CountsEntriesOfAllOnlyOnceTheyAreCounted) {
    const struct {
        std::uint64_t done, all;
        bool counted;
        std::uint64_t matches;
        bool stopped;
        std::uint64_t listed, unlisted;
        const char* line;
    } kCases[] = {
        {12000, 32004, true, 57, false, 57, 0, "12,000 of 32,004 entries, 57 matches"},
        {12000, 20000, false, 57, false, 57, 0, "12,000 entries, 57 matches"},
        {1, 1, true, 1, false, 1, 0, "1 of 1 entry, 1 match"},
        {0, 0, false, 0, false, 0, 0, "0 entries, 0 matches"},
        {999, 1000, true, 0, true, 0, 0, "999 of 1,000 entries, 0 matches, stopped"},
        {1234567, 1234567, true, 25000, false, 20000, 5000,
         "1,234,567 of 1,234,567 entries, 25,000 matches (the first 20,000 lines listed)"},
    };
    for (const auto& c : kCases) {
        GuideSearchProgress p;
        p.entriesDone = c.done;
        p.entriesInAll = c.all;
        p.entriesCounted = c.counted;
        p.matches = c.matches;
        EXPECT_EQ(SearchCountLine(p, c.stopped, c.listed, c.unlisted), c.line);
    }
}

TEST(SearchResultRow, TitleFirstLineNumberAndLineWithoutTheirBlanks) {
    GuideSearchHit hit;
    hit.line = 12;
    hit.text = "   int printf(const char *format, ...);\xFF";
    hit.entryFirstLine = "  printf()  ";
    EXPECT_EQ(SearchResultRow(std::string_view("C library\0junk", 14), hit),
              "C library \xB3 printf() \xB3 12: int printf(const char *format, ...);");
    // Graphics below 32 are characters of the line, not blanks.
    hit.text = "\x10 arrow";
    EXPECT_EQ(SearchResultRow("T", hit), "T \xB3 printf() \xB3 12: \x10 arrow");
}

TEST(ChoiceKey, BlanksAroundGoAndCaseIsFoldedAsTheSearchFolds) {
    EXPECT_EQ(ChoiceKey("  PrintF \xFF"), ChoiceKey("printf"));
    EXPECT_EQ(ChoiceKey("\x80" "a"), ChoiceKey("\x87" "A")) << "\xC3\x87 and \xC3\xA7";
    EXPECT_NE(ChoiceKey("print f"), ChoiceKey("printf")) << "blanks inside count";
    EXPECT_NE(ChoiceKey("printf()"), ChoiceKey("printf"));
    EXPECT_EQ(ChoiceKey("   "), "");
}

// A guide with the text "printf" as a choice of a list, as a line of a page,
// and as a menu choice:
//   0 menu "Functions": "Printf " -> 3, "puts" -> 4
//   1 short: " printf" -> 3, "printf family" -> 4
//   2 long: "printf", "see printf"
//   3 long: "int printf(...)"    4 long: "puts"
class ChoiceLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        GuideBuilder g;
        g.Title("C");
        g.AddMenu("Functions", {{"Printf ", GuideBuilder::Ref(3)}, {"puts", GuideBuilder::Ref(4)}});
        g.AddShort({{" printf", GuideBuilder::Ref(3)}, {"printf family", GuideBuilder::Ref(4)}});
        g.AddLong({"printf", "see printf"});
        g.AddLong({"int printf(...)"});
        g.AddLong({"puts"});
        path_ = dir_.Write("c.ng", g.Build());
        for (int i = 0; i < 5; ++i) offsets_.push_back(g.OffsetOf(i));
    }

    GuideSearchHit Hit(int entry, u32 line, std::string text) const {
        GuideSearchHit hit;
        hit.guide = path_;
        hit.entry = offsets_[static_cast<std::size_t>(entry)];
        hit.line = line;
        hit.text = std::move(text);
        return hit;
    }

    TempDir dir_;
    std::string path_;
    std::vector<u32> offsets_;
};

TEST_F(ChoiceLookupTest, AChoiceOfAListLeadsWhereItsItemLeads) {
    ChoiceReader reader;
    const std::string key = ChoiceKey("printf");
    u32 target = 0;
    EXPECT_TRUE(HitChoiceTarget(reader, Hit(1, 1, " printf"), key, &target));
    EXPECT_EQ(target, offsets_[3]);
    // The same reader serves the next hit, and another guide after it.
    EXPECT_TRUE(HitChoiceTarget(reader, Hit(1, 2, "printf family"), ChoiceKey("PRINTF FAMILY"), &target));
    EXPECT_EQ(target, offsets_[4]);
}

TEST_F(ChoiceLookupTest, OtherLinesAreNoChoices) {
    ChoiceReader reader;
    const std::string key = ChoiceKey("printf");
    const struct {
        const char* what;
        GuideSearchHit hit;
    } kCases[] = {
        {"more than the text", Hit(1, 2, "printf family")},
        {"a line of a page", Hit(2, 1, "printf")},
        {"a line past the list's choices", Hit(1, 3, "printf")},
        {"line 0", Hit(1, 0, "printf")},
        {"an offset that holds no entry", Hit(1, 1, "printf")},
        {"a guide that is not there", Hit(1, 1, "printf")},
    };
    std::vector<GuideSearchHit> hits;
    for (const auto& c : kCases) hits.push_back(c.hit);
    hits[4].entry = offsets_[1] + 3;
    hits[5].guide = dir_.File("gone.ng");
    for (std::size_t i = 0; i < hits.size(); ++i) {
        u32 target = 7;
        EXPECT_FALSE(HitChoiceTarget(reader, hits[i], key, &target)) << kCases[i].what;
        EXPECT_EQ(target, 7u) << kCases[i].what;
    }
}

TEST_F(ChoiceLookupTest, MenuChoicesThatReadTheText) {
    EXPECT_EQ(MenuChoiceTargets(path_, ChoiceKey("printf")), std::vector<u32>{offsets_[3]});
    EXPECT_EQ(MenuChoiceTargets(path_, ChoiceKey("Functions")), std::vector<u32>{}) << "a menu's title is no choice";
    EXPECT_EQ(MenuChoiceTargets(dir_.File("gone.ng"), ChoiceKey("printf")), std::vector<u32>{});
}

}  // namespace
