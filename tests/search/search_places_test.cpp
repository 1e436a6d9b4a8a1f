// What the viewer makes of the engine's hits without a window: the count
// line and the rows of the list of places, and the choice --find looks for.
#include <gtest/gtest.h>

#include <atomic>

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

TEST(SearchResultRow, TitleFirstLineNumberAndLineWithoutTheirBlanksInUtf8) {
    GuideSearchHit hit;
    hit.line = 12;
    hit.text = "   int printf(const char *format, ...);\xFF";
    hit.entryFirstLine = "  printf()  ";
    EXPECT_EQ(SearchResultRow(std::string_view("C library\0junk", 14), hit),
              "C library \u2502 printf() \u2502 12: int printf(const char *format, ...);");
    // Graphics below 32 are characters of the line, not blanks.
    hit.text = "\x10 arrow";
    EXPECT_EQ(SearchResultRow("T", hit), "T \u2502 printf() \u2502 12: \u25BA arrow");
    // Each part as the hit's own code page shows it.
    hit.codePage = FindCodePage(866);
    hit.entryFirstLine = "\x8F\xA0\xAC\xEF\xE2\xEC";
    hit.text = "\xA4\xA0 \xC4";
    EXPECT_EQ(SearchResultRow("\x91\xAF\xE0\xA0\xA2\xAA\xA0", hit),
              "\u0421\u043F\u0440\u0430\u0432\u043A\u0430 \u2502 \u041F\u0430\u043C\u044F\u0442\u044C \u2502 12: "
              "\u0434\u0430 \u2500");
}

TEST(ChoiceKey, BlanksAroundGoAndCaseIsFoldedAsTheSearchFolds) {
    const CodePage& cp437 = Cp437();
    EXPECT_EQ(ChoiceKey("  PrintF \xFF", cp437), ChoiceKey("printf", cp437));
    EXPECT_EQ(ChoiceKey("\x80" "a", cp437), ChoiceKey("\x87" "A", cp437)) << "\xC3\x87 and \xC3\xA7";
    EXPECT_NE(ChoiceKey("print f", cp437), ChoiceKey("printf", cp437)) << "blanks inside count";
    EXPECT_NE(ChoiceKey("printf()", cp437), ChoiceKey("printf", cp437));
    EXPECT_EQ(ChoiceKey("   ", cp437), "");
    // In 866 the same bytes are Cyrillic letters: П (0x8F) and п (0xAF) fold alike.
    EXPECT_EQ(ChoiceKey("\x8F", *FindCodePage(866)), ChoiceKey("\xAF", *FindCodePage(866)));
    EXPECT_NE(ChoiceKey("\x8F", cp437), ChoiceKey("\xAF", cp437));
}

// Guides with the text "printf" as a choice of a list, as a line of a
// page, and as a menu choice:
//   c.ng  0 menu "Functions": "Printf " -> 3, "puts" -> 4
//         1 short: " printf" -> 3, "printf family" -> 4, "PRINTF" -> 2
//         2 long: "printf"    3 long: "int printf(...)"    4 long: "puts"
//   d.ng  0 short: "printf" -> 1    1 long: "printf in d"
class ChoiceTargetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GuideBuilder c;
        c.Title("C");
        c.AddMenu("Functions", {{"Printf ", GuideBuilder::Ref(3)}, {"puts", GuideBuilder::Ref(4)}});
        c.AddShort({{" printf", GuideBuilder::Ref(3)},
                    {"printf family", GuideBuilder::Ref(4)},
                    {"PRINTF", GuideBuilder::Ref(2)}});
        c.AddLong({"printf"});
        c.AddLong({"int printf(...)"});
        c.AddLong({"puts"});
        c_ = dir_.Write("c.ng", c.Build());
        for (int i = 0; i < 5; ++i) cOffsets_.push_back(c.OffsetOf(i));
        GuideBuilder d;
        d.Title("D");
        d.AddShort({{"printf", GuideBuilder::Ref(1)}});
        d.AddLong({"printf in d"});
        d_ = dir_.Write("d.ng", d.Build());
        dPage_ = d.OffsetOf(1);
    }

    TempDir dir_;
    std::string c_, d_;
    std::vector<u32> cOffsets_;
    u32 dPage_ = 0;
};

TEST_F(ChoiceTargetsTest, EachEntryTheChoicesThatReadTheTextLeadToOnce) {
    // The menu's "Printf " and the list's " printf" both lead to entry 3.
    EXPECT_EQ(ChoiceTargets({c_}, "printf"),
              (std::vector<ChoiceTarget>{{c_, cOffsets_[3]}, {c_, cOffsets_[2]}}));
    EXPECT_EQ(ChoiceTargets({c_}, "PUTS"), (std::vector<ChoiceTarget>{{c_, cOffsets_[4]}}));
    EXPECT_EQ(ChoiceTargets({c_}, "printf family"), (std::vector<ChoiceTarget>{{c_, cOffsets_[4]}}));
    EXPECT_TRUE(ChoiceTargets({c_}, "int printf(...)").empty()) << "a line of a page is no choice";
    EXPECT_TRUE(ChoiceTargets({c_}, "Functions").empty()) << "a menu's title is no choice";
}

TEST_F(ChoiceTargetsTest, EveryGuideGivesItsOwnAndOneThatDoesNotOpenNone) {
    EXPECT_EQ(ChoiceTargets({dir_.File("gone.ng"), d_, c_}, "printf"),
              (std::vector<ChoiceTarget>{{d_, dPage_}, {c_, cOffsets_[3]}, {c_, cOffsets_[2]}}));
    std::atomic<bool> stop{true};
    EXPECT_TRUE(ChoiceTargets({d_, c_}, "printf", {}, &stop).empty());
}


// Editors hand over the word under their cursor. Guide e.ng:
//   0 short: "FUNC150() returns a handle" -> 1, "func_2 (obsolete)" -> 2,
//            "func_2()" -> 3, "FUNC7(int) sets" -> 2, "() alone" -> 3,
//            "Func150 again" -> 1
//   1..3 long
TEST(ChoiceTargetsFirstWord, TakenOnlyWhenNoChoiceReadsTheTextWhole) {
    TempDir dir;
    GuideBuilder e;
    e.Title("E");
    e.AddShort({{"FUNC150() returns a handle", GuideBuilder::Ref(1)},
                {"func_2 (obsolete)", GuideBuilder::Ref(2)},
                {"func_2()", GuideBuilder::Ref(3)},
                {"FUNC7(int) sets", GuideBuilder::Ref(2)},
                {"() alone", GuideBuilder::Ref(3)},
                {"  Func150 again", GuideBuilder::Ref(1)}});
    e.AddLong({"one"});
    e.AddLong({"two"});
    e.AddLong({"three"});
    const std::string path = dir.Write("e.ng", e.Build());
    const struct {
        const char* text;
        std::vector<int> entries;  // of e.ng, in order
    } kCases[] = {
        {"FUNC150()", {1}},         // the first word with its "()"; both choices lead to 1
        {"func150", {1}},           // the first word without it
        {"  Func150  ", {1}},
        {"func_2()", {3}},          // a choice reads it whole: its first words do not count
        {"FUNC_2", {2, 3}},         // the first word of both, with "()" and without
        {"func7", {2}},
        {"func7()", {}},            // the "()" must follow the word: "FUNC7(int)" has none
        {"func", {}},               // a word is matched whole
        {"returns", {}},            // only the first word
        {"()", {}},                 // no word
        {"", {}},
    };
    for (const auto& c : kCases) {
        std::vector<ChoiceTarget> expected;
        for (int i : c.entries) expected.push_back({path, e.OffsetOf(i)});
        EXPECT_EQ(ChoiceTargets({path}, c.text), expected) << '"' << c.text << '"';
    }
}

}  // namespace
