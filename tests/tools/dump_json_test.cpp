// tomelens-dump --json on builder-made guides: exactly the menus, lines,
// links and see-also references the viewer shows.
#include <gtest/gtest.h>

#include "tool_fixture.h"

namespace {

using G = GuideBuilder;

class DumpJsonTest : public ::testing::Test {
protected:
    // Builds the guide anew on each call and demands a quiet success, so a test that uses this
    // must have a guide without damage: a single note on standard error fails it. The offset
    // matters only to Entry.
    Json DumpJson(const GuideBuilder& g, DumpCommand command, u32 offset = 0) {
        DumpResult r = Dump(dir_, g.Build(), command, true, offset);
        EXPECT_EQ(r.exitCode, kDumpOk) << r.err;
        EXPECT_EQ(r.err, "");
        return ParseJson(r.out);
    }
    TempDir dir_;
};

TEST_F(DumpJsonTest, InfoGivesTheHeader) {
    G g;
    // The guide has no menu at all, so the 3 expected below shows that Info repeats the declared
    // count and does not compare it with the file. Credits 1 to 3 are not set and come out as
    // empty strings, which keeps the fifth in its place.
    g.Magic("EH").Title("Caf\x82 guide").Credit(0, "one").Credit(4, "\xC9\xCD\xBB").MenuCount(3);
    g.AddShort({});
    Json expected = Json::parse(R"json({"magic": "EH", "title": "Café guide",
        "credits": ["one", "", "", "", "╔═╗"], "menuCount": 3,
        "codePage": 437, "codePageName": "English (United States)", "codePageFound": true})json");
    EXPECT_EQ(DumpJson(g, DumpCommand::Info), expected);
}

TEST_F(DumpJsonTest, TitleFillingItsFieldDoesNotRunIntoTheCredits) {
    G g;
    // Forty characters leave no room for a closing zero byte, so the reader has to stop at the
    // field's width.
    g.Title(std::string(40, 'T')).Credit(0, "credit");
    g.AddShort({});
    Json got = DumpJson(g, DumpCommand::Info);
    EXPECT_EQ(got["title"], std::string(40, 'T'));
    EXPECT_EQ(got["credits"][0], "credit");
}

// Menus past every limit: more than four menus, more than nine choices,
// 100-character choices, an empty choice, an empty title.
TEST_F(DumpJsonTest, MenusAsTheActionBarShowsThem) {
    G g;
    std::vector<G::Choice> many;
    // Gives c1 to c12 with offsets 101 to 112; only the first nine are expected back.
    for (int i = 1; i <= 12; ++i) many.push_back({"c" + std::to_string(i), G::At(100 + i)});
    g.AddMenu("First", {{"a", G::Ref(6)}, {"b", G::At(1234)}});
    g.AddMenu("", {{"hidden", G::At(1)}});
    g.AddLong({"stepped over"});
    g.AddMenu("Many", many);
    // The 100 characters are shown as 79. The empty choice ends the pull-down, so "gone" is lost
    // although it has text.
    g.AddMenu("Long", {{std::string(100, 'x'), G::At(7)},
                       {"after", G::At(8)},
                       {"", G::At(9)},
                       {"gone", G::At(10)}});
    // Would be only the fourth menu shown, yet it is not expected: the menu with the empty title
    // is hidden but still uses up one of the four places.
    g.AddMenu("Fifth", {{"never", G::At(11)}});
    const int shortEntry = g.AddShort({{"first", G::At(0)}});
    // The first menu refers to entry 6 before that entry exists, so its number is checked here in
    // case an entry is added or removed above.
    ASSERT_EQ(shortEntry, 6);

    Json choicesOfMany = Json::array();
    for (int i = 1; i <= 9; ++i)
        choicesOfMany.push_back({{"text", "c" + std::to_string(i)}, {"offset", 100 + i}});
    Json expected = Json::array({
        {{"title", "First"},
         {"choices", {{{"text", "a"}, {"offset", g.OffsetOf(6)}}, {{"text", "b"}, {"offset", 1234}}}}},
        {{"title", "Many"}, {"choices", choicesOfMany}},
        {{"title", "Long"},
         {"choices", {{{"text", std::string(79, 'x')}, {"offset", 7}}, {{"text", "after"}, {"offset", 8}}}}},
    });
    EXPECT_EQ(DumpJson(g, DumpCommand::Menus), expected);

    // The first entry is looked for after the fifth menu, the last one read.
    EXPECT_EQ(DumpJson(g, DumpCommand::First)["offset"], g.OffsetOf(shortEntry));
}

TEST_F(DumpJsonTest, MenuWithOnlyATitleHasAnEmptyPullDown) {
    G g;
    g.AddMenu("Alone", {});
    g.AddShort({});
    EXPECT_EQ(DumpJson(g, DumpCommand::Menus), Json::parse(R"([{"title": "Alone", "choices": []}])"));
}

TEST_F(DumpJsonTest, NoMenusGiveAnEmptyList) {
    G g;
    g.AddShort({});
    EXPECT_EQ(DumpJson(g, DumpCommand::Menus), Json::array());
}

class DumpEntriesTest : public DumpJsonTest {
protected:
    // short (0) -> long (1) -> long without see-also (2), chained.
    void SetUp() override {
        // The menu takes number 0, so in Ref, OffsetOf, Previous and Next the short entry is 1 and
        // the two pages are 2 and 3.
        g_.AddMenu("Menu", {{"go", G::Ref(2)}});
        // ^C with two hexadecimal digits stands for one character: ^C41 is A, so the line shows as
        // "A code".
        g_.AddShort({{"To the page", G::Ref(2)}, {"^C41 code", G::Ref(3)}, {"nowhere", G::At(0)}});
        g_.AddLong({"Line one", "  caf\x82 \xC9\xCD\xBB", ""},
                   {{"Back", G::Ref(1)}, {"Other", G::Ref(3)}});
        g_.AddLong({"plain"});
        // The short entry's previous link and the last page's next link are not set and are
        // expected as 0.
        g_.Previous(2, G::Ref(1)).Next(1, G::Ref(2)).Next(2, G::Ref(3)).Previous(3, G::Ref(2));
    }
    // The expected entries take their offsets from the builder, so a change to the guide's texts
    // does not call for new numbers here. A short entry has "links", one for each line, where a
    // long one has "seeAlso".
    Json ShortEntry() const {
        return {{"offset", g_.OffsetOf(1)}, {"type", "short"},  {"previous", 0},
                {"next", g_.OffsetOf(2)},   {"lines", {"To the page", "A code", "nowhere"}},
                {"links", {g_.OffsetOf(2), g_.OffsetOf(3), 0}}};
    }
    Json LongEntry() const {
        return {{"offset", g_.OffsetOf(2)},
                {"type", "long"},
                {"previous", g_.OffsetOf(1)},
                {"next", g_.OffsetOf(3)},
                {"lines", {"Line one", "  café ╔═╗", ""}},
                {"seeAlso",
                 {{{"title", "Back"}, {"offset", g_.OffsetOf(1)}},
                  {{"title", "Other"}, {"offset", g_.OffsetOf(3)}}}}};
    }
    // A page without references still has the key "seeAlso", with an empty list.
    Json PlainEntry() const {
        return {{"offset", g_.OffsetOf(3)}, {"type", "long"},    {"previous", g_.OffsetOf(2)},
                {"next", 0},               {"lines", {"plain"}}, {"seeAlso", Json::array()}};
    }
    G g_;
};

TEST_F(DumpEntriesTest, FirstIsTheFirstShortEntryAfterTheMenus) {
    EXPECT_EQ(DumpJson(g_, DumpCommand::First), ShortEntry());
}

TEST_F(DumpEntriesTest, EntryFollowsALinkToAShortOrLongEntry) {
    EXPECT_EQ(DumpJson(g_, DumpCommand::Entry, g_.OffsetOf(2)), LongEntry());
    EXPECT_EQ(DumpJson(g_, DumpCommand::Entry, g_.OffsetOf(3)), PlainEntry());
}

TEST_F(DumpEntriesTest, AllGivesEveryShortAndLongEntryInFileOrder) {
    EXPECT_EQ(DumpJson(g_, DumpCommand::All), Json::array({ShortEntry(), LongEntry(), PlainEntry()}));
}

TEST_F(DumpEntriesTest, KeysComeInTheOrderOfAnEntry) {
    // Works on the text itself, where the keys' order is visible, and requires each key to be
    // found further on than the one before.
    DumpResult r = Dump(dir_, g_.Build(), DumpCommand::First);
    std::size_t last = 0;
    for (const char* key : {"\"offset\"", "\"type\"", "\"previous\"", "\"next\"", "\"lines\"", "\"links\""}) {
        std::size_t at = r.out.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, last) << key;
        last = at;
    }
}

TEST_F(DumpJsonTest, ControlBytesShowAsTheCodePagesGraphics) {
    G g;
    g.AddShort({{"^C01^C1F^C7F^C0D^CFF", G::At(0)}});
    EXPECT_EQ(DumpJson(g, DumpCommand::First)["lines"][0], "☺▼⌂♪\u00A0");
}

TEST_F(DumpJsonTest, TabLineFeedAnd1AShowAsSpaces) {
    G g;
    // The string is split after \x1A because C++ would otherwise take the following c as another
    // hexadecimal digit. The dump reads just two digits after ^C, so 0A becomes a space and the d
    // stays.
    g.AddLong({"a\tb\x1A" "c^C0Ad"});
    g.AddShort({});
    EXPECT_EQ(DumpJson(g, DumpCommand::All)[0]["lines"][0], "a b c d");
}

// The viewer's line limits: a stored line of 256 characters or more is taken
// in pieces of 256, and no line shows more than 256 characters.
TEST_F(DumpJsonTest, LinesAreShownWithinTheViewersLimits) {
    G g;
    const std::string full(256, 'w');
    // The first line fills a whole piece and leaves an empty one. These two pieces use up the
    // entry's count of two lines, so "never shown" is not reached. With 255 characters in the next
    // entry the line stays in one piece.
    g.AddLong({full, "never shown"});
    g.AddLong({std::string(255, 'v'), "shown"});
    // 0xFF is followed by a number of spaces, so the two pairs give 300 spaces. The cut at 256
    // falls before the x.
    g.AddLong({"\xFF\xFF\xFF\x2D" "x"});  // 255 + 45 spaces, then x
    g.AddShort({});
    Json all = DumpJson(g, DumpCommand::All);
    EXPECT_EQ(all[0]["lines"], Json({full, ""}));
    EXPECT_EQ(all[1]["lines"], Json({std::string(255, 'v'), "shown"}));
    EXPECT_EQ(all[2]["lines"], Json({std::string(256, ' ')}));
}

// The text pane receives at most 62000 bytes: lines that do not fit whole,
// with the closing zero byte, are left out.
TEST_F(DumpJsonTest, TextEndsAtTheLastLineThatFitsIn62000Bytes) {
    G g;
    // Each line shows 250 characters (a run of 249 spaces and "x") in 4
    // stored bytes: 300 lines would need 75300 bytes of text.
    std::vector<std::string> lines(300, "\xFF\xF9x");
    g.AddLong(lines);
    g.AddShort({});
    Json all = DumpJson(g, DumpCommand::All);
    // 247 lines of 251 bytes take 61997; one more would pass 61999.
    ASSERT_EQ(all[0]["lines"].size(), 247u);
    EXPECT_EQ(all[0]["lines"][246], std::string(249, ' ') + "x");
}

TEST_F(DumpJsonTest, ShortEntryLinksItsFirst8000Lines) {
    G g;
    std::vector<G::Choice> choices;
    // The empty lines take one byte each as text, far below the pane's limit, so all 9000 show and
    // only the links stop at 8000. The last link belongs to i = 7999 and is 1000 + 7999 = 8999.
    for (int i = 0; i < 9000; ++i) choices.push_back({"", G::At(static_cast<u32>(1000 + i))});
    g.AddShort(choices);
    Json first = DumpJson(g, DumpCommand::First);
    ASSERT_EQ(first["lines"].size(), 9000u);
    ASSERT_EQ(first["links"].size(), 8000u);
    EXPECT_EQ(first["links"][7999], 8999);
}

TEST_F(DumpJsonTest, EntryOfItemCountZeroShowsNoLines) {
    G g;
    g.AddShort({});
    EXPECT_EQ(DumpJson(g, DumpCommand::First)["lines"], Json::array());
}

}  // namespace
