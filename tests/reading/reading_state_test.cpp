// The reading state's text: read, written back, damaged and foreign files
// told apart, and the list of recent guides kept newest first.
#include "reading/reading_state.h"

#include <gtest/gtest.h>

namespace {

RecentGuide Guide(const std::string& path, u32 entry = 0, const std::string& title = "") {
    RecentGuide g;
    g.path = path;
    g.title = title;
    g.entry = entry;
    return g;
}

TEST(ReadingState, ReadsTheFieldsOfTheWindowAndEachGuide) {
    const std::string text =
        "# a comment\n"
        "\n"
        "tomelens-reading-state 1\n"
        "window -20 80 800 600\n"
        "guide /home/ann/C%20guide.NG\n"
        "title The%20C%20guide%25\n"
        "entry 5678\n"
        "cursor 120\n"
        "top 3\r\n"
        "# between records\n"
        "guide /b.ng\n";
    const std::optional<ReadingState> state = ParseReadingState(text);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->window, (WindowPlace{true, -20, 80, 800, 600}));
    ASSERT_EQ(state->guides.size(), 2u);
    const RecentGuide& c = state->guides[0];
    EXPECT_EQ(c.path, "/home/ann/C guide.NG");
    EXPECT_EQ(c.title, "The C guide%");
    EXPECT_EQ(c.entry, 5678u);
    EXPECT_EQ(c.cursor, 120u);
    EXPECT_EQ(c.topLine, 3u);
    EXPECT_EQ(state->guides[1], Guide("/b.ng"));
}

TEST(ReadingState, WhatItWritesReadsBackTheSameAndKeepsLaterFields) {
    ReadingState state;
    state.window = WindowPlace{true, -2147483647 - 1, 2147483647, 4294967295u, 1};
    RecentGuide odd = Guide(std::string("/\x01 %\xFF\x7F.ng", 9), 4294967295u, std::string("T\xB3tle \x00x", 8));
    odd.cursor = 9;
    odd.topLine = 10;
    // A later version's field of a record, and one of the file.
    odd.more.push_back({"codepage", "866"});
    state.more.push_back({"zoom-step", ""});
    state.guides = {odd, Guide("/plain.ng")};
    const std::string text = FormatReadingState(state);
    EXPECT_NE(text.find("\ntomelens-reading-state 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("guide /%01%20%25%FF%7F.ng\ntitle T%B3tle%20%00x\nentry 4294967295\ncursor 9\ntop 10\ncodepage 866\n"),
              std::string::npos)
        << text;
    const std::optional<ReadingState> back = ParseReadingState(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, state);
    EXPECT_EQ(FormatReadingState(*back), text);
}

// Found by the fuzzer: a later field kept as it stands ended with a
// carriage return, which a second reading took for the line's end.
TEST(ReadingState, CarriageReturnsEndNoValue) {
    const std::optional<ReadingState> state =
        ParseReadingState("tomelens-reading-state 1\r\r\nlater \x0c\xa5 x\r\r\nguide /a.ng\r\nmore y\r\r\r\n");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->more, (std::vector<ReadingStateField>{{"later", "\x0c\xa5 x"}}));
    ASSERT_EQ(state->guides.size(), 1u);
    EXPECT_EQ(state->guides[0].more, (std::vector<ReadingStateField>{{"more", "y"}}));
    const std::optional<ReadingState> again = ParseReadingState(FormatReadingState(*state));
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *state);
}

TEST(ReadingState, ANewStateIsEmpty) {
    const std::optional<ReadingState> state = ParseReadingState(FormatReadingState(ReadingState{}));
    ASSERT_TRUE(state);
    EXPECT_FALSE(state->window.known);
    EXPECT_TRUE(state->guides.empty());
}

TEST(ReadingState, ADamagedOrForeignFileIsNoReadingState) {
    const std::string good = "tomelens-reading-state 1\nguide /a.ng\nentry 400\n";
    ASSERT_TRUE(ParseReadingState(good));
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"only comments", "# nothing\n\n"},
        {"another program's", "[Tomelens]\nOptions = 00\n"},
        {"a later version", "tomelens-reading-state 2\nguide /a.ng\n"},
        {"cut in the header", "tomelens-reading-st"},
        {"a NUL byte", std::string("tomelens-reading-state 1\nguide /a\0.ng\n", 36)},
        {"a bad key", "tomelens-reading-state 1\nGuide /a.ng\n"},
        {"a line that is no field", "tomelens-reading-state 1\n = 3\n"},
        {"a relative path", "tomelens-reading-state 1\nguide a.ng\n"},
        {"an empty path", "tomelens-reading-state 1\nguide \n"},
        {"an encoded NUL in the path", "tomelens-reading-state 1\nguide /a%00b\n"},
        {"a bad escape", "tomelens-reading-state 1\nguide /a%4\n"},
        {"a space in a value", "tomelens-reading-state 1\nguide /a b\n"},
        {"a bad number", "tomelens-reading-state 1\nguide /a.ng\nentry 12x\n"},
        {"a number too large", "tomelens-reading-state 1\nguide /a.ng\ntop 4294967296\n"},
        {"a field twice", "tomelens-reading-state 1\nguide /a.ng\nentry 400\nentry 500\n"},
        {"a window twice", "tomelens-reading-state 1\nwindow 1 2 3 4\nwindow 1 2 3 4\n"},
        {"a window of three numbers", "tomelens-reading-state 1\nwindow 1 2 3\n"},
        {"a window of five numbers", "tomelens-reading-state 1\nwindow 1 2 3 4 5\n"},
        {"a window far out", "tomelens-reading-state 1\nwindow -2147483649 0 3 4\n"},
        {"too large", "tomelens-reading-state 1\n# " + std::string(kMaxReadingStateBytes, 'x') + "\n"},
        {"cut inside a field", good.substr(0, good.size() - 3) + "%"},
    };
    for (const auto& c : cases) EXPECT_FALSE(ParseReadingState(c.text)) << c.name;
    // A file cut after a whole line is a state of fewer guides, not damage.
    EXPECT_TRUE(ParseReadingState(good.substr(0, good.find("entry"))));
}

TEST(ReadingState, TheFileKeepsTenGuidesAndEachPathOnce) {
    std::string text = "tomelens-reading-state 1\n";
    for (int i = 0; i < 12; ++i) text += "guide /g" + std::to_string(i) + ".ng\n";
    text += "guide /g0.ng\nentry 999\n";
    const std::optional<ReadingState> state = ParseReadingState(text);
    ASSERT_TRUE(state);
    ASSERT_EQ(state->guides.size(), kRecentGuideCount);
    EXPECT_EQ(state->guides.front().path, "/g0.ng");
    EXPECT_EQ(state->guides.front().entry, 0u) << "the first record of a path counts";
    EXPECT_EQ(state->guides.back().path, "/g9.ng");
}

TEST(ReadingState, TheNewestGuideComesFirstAndAPlaceStaysWhereItStands) {
    ReadingState state;
    for (const char* p : {"/c.ng", "/b.ng", "/a.ng"}) NoteRecentGuide(state, Guide(p), true);
    // a, b, c: the guide left keeps its rank, the one opened goes first.
    RecentGuide leftB = Guide("/b.ng", 800);
    leftB.cursor = 55;
    NoteRecentGuide(state, leftB, false);
    NoteRecentGuide(state, Guide("/c.ng", 0, "Title C"), true);
    ASSERT_EQ(state.guides.size(), 3u);
    EXPECT_EQ(state.guides[0].path, "/c.ng");
    EXPECT_EQ(state.guides[1].path, "/a.ng");
    EXPECT_EQ(state.guides[2].path, "/b.ng");
    EXPECT_EQ(state.guides[2].entry, 800u);
    EXPECT_EQ(state.guides[2].cursor, 55u);
    // A place without a title keeps the title and later fields recorded.
    state.guides[0].more.push_back({"codepage", "866"});
    NoteRecentGuide(state, Guide("/c.ng", 1234), false);
    EXPECT_EQ(state.guides[0].title, "Title C");
    EXPECT_EQ(state.guides[0].entry, 1234u);
    EXPECT_EQ(state.guides[0].more, (std::vector<ReadingStateField>{{"codepage", "866"}}));
    // A place of a guide the list lost (another viewer's ten pushed it out) goes first.
    NoteRecentGuide(state, Guide("/d.ng", 9), false);
    EXPECT_EQ(state.guides[0].path, "/d.ng");
    // Ten at most: the oldest goes.
    for (int i = 0; i < 12; ++i) NoteRecentGuide(state, Guide("/n" + std::to_string(i) + ".ng"), true);
    ASSERT_EQ(state.guides.size(), kRecentGuideCount);
    EXPECT_EQ(state.guides.front().path, "/n11.ng");
    EXPECT_EQ(state.guides.back().path, "/n2.ng");
}

TEST(ReadingState, EscapesAreBytesBothWays) {
    std::string bytes;
    EXPECT_TRUE(UnescapeStateBytes("%41%7a%7A", &bytes));
    EXPECT_EQ(bytes, "Azz");
    for (const char* bad : {"%", "%4", "%G0", "a b", "\x7F", "\x80"}) EXPECT_FALSE(UnescapeStateBytes(bad, &bytes)) << bad;
    EXPECT_EQ(EscapeStateBytes("a b%~!"), "a%20b%25~!");
}

}  // namespace
