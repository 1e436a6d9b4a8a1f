// The reading state's text: read, written back, damaged and foreign files
// told apart, and the list of recent guides kept newest first.
#include "reading/reading_state.h"

#include <gtest/gtest.h>

namespace {

// Fills in only what the tests vary. Cursor, top line, code page and later fields keep their
// defaults, so the result also stands for a record that has nothing but its guide line.
RecentGuide Guide(const std::string& path, u32 entry = 0, const std::string& title = "") {
    RecentGuide g;
    g.path = path;
    g.title = title;
    g.entry = entry;
    return g;
}

// A field belongs to the guide line above it, and the window comes before the first guide.
// Comments and blank lines may stand anywhere, even before the header line, and a line may end in
// CR LF, as "top 3" does.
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
    // Escapes are decoded once: %20 gives a space and the closing %25 a plain percent sign.
    EXPECT_EQ(c.title, "The C guide%");
    EXPECT_EQ(c.entry, 5678u);
    EXPECT_EQ(c.cursor, 120u);
    EXPECT_EQ(c.topLine, 3u);
    // A guide line alone makes a full record, with an empty title and every number 0.
    EXPECT_EQ(state->guides[1], Guide("/b.ng"));
}

TEST(ReadingState, WhatItWritesReadsBackTheSameAndKeepsLaterFields) {
    ReadingState state;
    // The ends of the signed and unsigned 32-bit ranges. The lowest value is written as a
    // subtraction because 2147483648 does not fit an int, so a minus sign before it would work on
    // a wider type.
    state.window = WindowPlace{true, -2147483647 - 1, 2147483647, 4294967295u, 1};
    // Both strings are given their lengths, 9 and 8 bytes, since the title holds a zero byte that
    // would end a C string early. A title may hold one; a path may not, as the damaged cases below
    // show.
    RecentGuide odd = Guide(std::string("/\x01 %\xFF\x7F.ng", 9), 4294967295u, std::string("T\xB3tle \x00x", 8));
    odd.cursor = 9;
    odd.topLine = 10;
    // A later version's field of a record, and one of the file.
    odd.more.push_back({"codepage", "866"});
    // A later field may have an empty value and must still come back as a field, not vanish.
    state.more.push_back({"zoom-step", ""});
    state.guides = {odd, Guide("/plain.ng")};
    const std::string text = FormatReadingState(state);
    // The newline searched for in front of the header means that the written text has at least one
    // line before it.
    EXPECT_NE(text.find("\ntomelens-reading-state 1\n"), std::string::npos) << text;
    // The order of the lines in a record is fixed, with later fields last. Here "codepage" is such
    // a field, kept as it stands; the key this reader knows is "code-page".
    EXPECT_NE(text.find("guide /%01%20%25%FF%7F.ng\ntitle T%B3tle%20%00x\nentry 4294967295\ncursor 9\ntop 10\ncodepage 866\n"),
              std::string::npos)
        << text;
    const std::optional<ReadingState> back = ParseReadingState(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, state);
    // Writing what was read gives the same bytes, so a file does not drift over repeated saves.
    EXPECT_EQ(FormatReadingState(*back), text);
}

// Found by the fuzzer: a later field kept as it stands ended with a
// carriage return, which a second reading took for the line's end.
TEST(ReadingState, CarriageReturnsEndNoValue) {
    // Each carriage return at the end of a line is dropped, not just one: "y" followed by three
    // reads as "y". Unlike a path, a later field's value is not unescaped, so its raw space and
    // the bytes 0x0C and 0xA5 stay.
    const std::optional<ReadingState> state =
        ParseReadingState("tomelens-reading-state 1\r\r\nlater \x0c\xa5 x\r\r\nguide /a.ng\r\nmore y\r\r\r\n");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->more, (std::vector<ReadingStateField>{{"later", "\x0c\xa5 x"}}));
    ASSERT_EQ(state->guides.size(), 1u);
    EXPECT_EQ(state->guides[0].more, (std::vector<ReadingStateField>{{"more", "y"}}));
    // If one carriage return had stayed in a value, this second reading would drop it and the two
    // states would differ.
    const std::optional<ReadingState> again = ParseReadingState(FormatReadingState(*state));
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *state);
}

// Even a state with nothing in it is written with its header line, without which the text would be
// refused like the empty file below.
TEST(ReadingState, ANewStateIsEmpty) {
    const std::optional<ReadingState> state = ParseReadingState(FormatReadingState(ReadingState{}));
    ASSERT_TRUE(state);
    EXPECT_FALSE(state->window.known);
    EXPECT_TRUE(state->guides.empty());
}

TEST(ReadingState, ADamagedOrForeignFileIsNoReadingState) {
    // The sound text is checked first, so that a refusal below comes from the damage and not from
    // the base. The case cut inside a field takes off its last three characters, "00" and the
    // newline, and adds a percent sign, leaving "entry 4%".
    const std::string good = "tomelens-reading-state 1\nguide /a.ng\nentry 400\n";
    ASSERT_TRUE(ParseReadingState(good));
    // The number cases sit one step past what fits: 4294967296 for 32 bits, 65536 for a code page,
    // -2147483649 for a window's place, 18446744073709551616 for a size. The text that is too
    // large holds only a valid header and a comment, so its size alone refuses it.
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
        {"a code page without a number", "tomelens-reading-state 1\nguide /a.ng\ncode-page\n"},
        {"a code page of 0", "tomelens-reading-state 1\nguide /a.ng\ncode-page 0\n"},
        {"a code page past 16 bits", "tomelens-reading-state 1\nguide /a.ng\ncode-page 65536\n"},
        {"a code page twice", "tomelens-reading-state 1\nguide /a.ng\ncode-page 866\ncode-page 866\n"},
        {"a choice without its file", "tomelens-reading-state 1\nguide /a.ng\ncode-page 866 chosen\n"},
        {"a choice without a digest", "tomelens-reading-state 1\nguide /a.ng\ncode-page 866 chosen 12\n"},
        {"a short digest", "tomelens-reading-state 1\nguide /a.ng\ncode-page 866 chosen 12 0123456789ABCDE\n"},
        {"a digest that is no number", "tomelens-reading-state 1\nguide /a.ng\ncode-page 866 chosen 12 0123456789ABCDEG\n"},
        {"a size with a leading zero",
         "tomelens-reading-state 1\nguide /a.ng\ncode-page 866 chosen 012 0123456789ABCDEF\n"},
        {"a size past 64 bits",
         "tomelens-reading-state 1\nguide /a.ng\ncode-page 866 chosen 18446744073709551616 0123456789ABCDEF\n"},
        {"another word than chosen", "tomelens-reading-state 1\nguide /a.ng\ncode-page 866 picked 1 0123456789ABCDEF\n"},
        {"more after the digest",
         "tomelens-reading-state 1\nguide /a.ng\ncode-page 866 chosen 1 0123456789ABCDEF x\n"},
    };
    // One bad line refuses the whole text; no state is made from the good lines around it.
    for (const auto& c : cases) EXPECT_FALSE(ParseReadingState(c.text)) << c.name;
    // A file cut after a whole line is a state of fewer guides, not damage.
    EXPECT_TRUE(ParseReadingState(good.substr(0, good.find("entry"))));
}

TEST(ReadingState, TheFileKeepsTenGuidesAndEachPathOnce) {
    std::string text = "tomelens-reading-state 1\n";
    for (int i = 0; i < 12; ++i) text += "guide /g" + std::to_string(i) + ".ng\n";
    // A path that comes again is passed over, unlike a field given twice in one record, which is
    // damage. The file is newest first, so the earlier record is the one to keep: /g0.ng stays in
    // front with entry 0, not 999, and /g10.ng and /g11.ng fall off the end.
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
    // Each guide noted with true goes to the front, so noting c, b and a in turn leaves a, b, c.
    for (const char* p : {"/c.ng", "/b.ng", "/a.ng"}) NoteRecentGuide(state, Guide(p), true);
    // a, b, c: the guide left keeps its rank, the one opened goes first.
    RecentGuide leftB = Guide("/b.ng", 800);
    leftB.cursor = 55;
    // With false a guide already listed is updated where it stands, so b stays second with its new
    // entry and cursor. Opening c then gives c, a, b.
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
    // The empty title means that the note tells none, so "Title C" stays while the entry is
    // replaced by 1234.
    NoteRecentGuide(state, Guide("/c.ng", 1234), false);
    EXPECT_EQ(state.guides[0].title, "Title C");
    EXPECT_EQ(state.guides[0].entry, 1234u);
    EXPECT_EQ(state.guides[0].more, (std::vector<ReadingStateField>{{"codepage", "866"}}));
    // A place of a guide the list lost (another viewer's ten pushed it out) goes first.
    NoteRecentGuide(state, Guide("/d.ng", 9), false);
    EXPECT_EQ(state.guides[0].path, "/d.ng");
    // Ten at most: the oldest goes.
    for (int i = 0; i < 12; ++i) NoteRecentGuide(state, Guide("/n" + std::to_string(i) + ".ng"), true);
    // The twelve new guides push out all four older ones and then the first two of their own,
    // leaving /n11.ng down to /n2.ng.
    ASSERT_EQ(state.guides.size(), kRecentGuideCount);
    EXPECT_EQ(state.guides.front().path, "/n11.ng");
    EXPECT_EQ(state.guides.back().path, "/n2.ng");
}

// The code page a guide was shown in, and the reader's choice of it with
// the file it was chosen for; 0 when a record does not tell.
TEST(ReadingState, TheCodePageOfAGuideAndTheChoiceOfItReadBack) {
    // The chosen size is the largest that 64 bits hold, one below the value refused above. The
    // digest is 16 hex digits, read in either case and written in capitals.
    const std::optional<ReadingState> state = ParseReadingState(
        "tomelens-reading-state 1\n"
        "guide /found.ng\ncode-page 866\n"
        "guide /chosen.ng\ncode-page 850 chosen 18446744073709551615 0123456789abcdeF\n"
        "guide /later.ng\ncode-page 9999\n"
        "guide /none.ng\n");
    ASSERT_TRUE(state);
    ASSERT_EQ(state->guides.size(), 4u);
    const RecentGuide& found = state->guides[0];
    EXPECT_EQ(found.codePage, 866);
    EXPECT_FALSE(found.codePageChosen);
    const RecentGuide& chosen = state->guides[1];
    EXPECT_EQ(chosen.codePage, 850);
    EXPECT_TRUE(chosen.codePageChosen);
    EXPECT_EQ(chosen.chosenSize, UINT64_MAX);
    EXPECT_EQ(chosen.chosenHeader, 0x0123456789ABCDEFu);
    EXPECT_EQ(state->guides[2].codePage, 9999) << "a later version's code page is read all the same";
    EXPECT_EQ(state->guides[3].codePage, 0);
    const std::string text = FormatReadingState(*state);
    // Entry, cursor and top line are written even when they are 0, though the text read had none
    // of them.
    EXPECT_NE(text.find("guide /chosen.ng\nentry 0\ncursor 0\ntop 0\ncode-page 850 chosen 18446744073709551615 "
                        "0123456789ABCDEF\n"),
              std::string::npos)
        << text;
    // A code page of 0 means that none is recorded, so its line is left out; written as 0 it would
    // make the file unreadable.
    EXPECT_EQ(text.find("guide /none.ng\nentry 0\ncursor 0\ntop 0\ncode"), std::string::npos) << text;
    const std::optional<ReadingState> back = ParseReadingState(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, *state);
}

TEST(ReadingState, ANoteWithoutACodePageKeepsTheOneRecordedAndOneWithItReplacesTheChoice) {
    ReadingState state;
    RecentGuide chosen = Guide("/r.ng", 400, "Russian");
    chosen.codePage = 866;
    chosen.codePageChosen = true;
    chosen.chosenSize = 5000;
    chosen.chosenHeader = 42;
    NoteRecentGuide(state, chosen, true);
    // A place left, which tells no code page.
    NoteRecentGuide(state, Guide("/r.ng", 500), false);
    ASSERT_EQ(state.guides.size(), 1u);
    EXPECT_EQ(state.guides[0].entry, 500u);
    EXPECT_EQ(state.guides[0].codePage, 866);
    EXPECT_TRUE(state.guides[0].codePageChosen);
    EXPECT_EQ(state.guides[0].chosenSize, 5000u);
    EXPECT_EQ(state.guides[0].chosenHeader, 42u);
    // The guide opened again, shown in a code page found: the choice goes.
    RecentGuide found = Guide("/r.ng", 378, "Russian");
    found.codePage = 437;
    // A code page other than 0 replaces the recorded one together with its choice. Keeping the old
    // mark would turn 437, which was only found, into the reader's choice.
    NoteRecentGuide(state, found, true);
    EXPECT_EQ(state.guides[0].codePage, 437);
    EXPECT_FALSE(state.guides[0].codePageChosen);
}

// A choice outlasts ten other guides: past the ten recent ones, the
// records that hold a choice stay, up to kKeptGuideCount in all.
TEST(ReadingState, RecordsWithAChoiceAreKeptPastTheTenRecentGuides) {
    ReadingState state;
    RecentGuide chosen = Guide("/chosen.ng");
    chosen.codePage = 866;
    chosen.codePageChosen = true;
    NoteRecentGuide(state, chosen, true);
    for (int i = 0; i < 30; ++i) NoteRecentGuide(state, Guide("/n" + std::to_string(i) + ".ng"), true);
    // The ten newest, /n29.ng to /n20.ng, stay whether chosen or not. Of the older ones only the
    // record with a choice is left, as the eleventh.
    ASSERT_EQ(state.guides.size(), kRecentGuideCount + 1);
    EXPECT_EQ(state.guides[kRecentGuideCount - 1].path, "/n20.ng");
    EXPECT_EQ(state.guides.back().path, "/chosen.ng");
    EXPECT_EQ(state.guides.back().codePage, 866);
    // Read back the same; and the file keeps at most kKeptGuideCount.
    const std::optional<ReadingState> back = ParseReadingState(FormatReadingState(state));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, state);
    std::string text = "tomelens-reading-state 1\n";
    // Twice as many records as the file keeps, with a choice in every odd one. The first ten stay
    // by rank; after them only /g11.ng, /g13.ng and so on may stay, and there are enough of those
    // to reach the limit.
    for (std::size_t i = 0; i < 2 * kKeptGuideCount; ++i) {
        text += "guide /g" + std::to_string(i) + ".ng\n";
        if (i % 2 == 1) text += "code-page 866 chosen 1 0000000000000001\n";
    }
    const std::optional<ReadingState> many = ParseReadingState(text);
    ASSERT_TRUE(many);
    ASSERT_EQ(many->guides.size(), kKeptGuideCount);
    for (std::size_t i = kRecentGuideCount; i < many->guides.size(); ++i)
        EXPECT_TRUE(many->guides[i].codePageChosen) << many->guides[i].path;
    ReadingState noted = *many;
    // Five new guides push /g5.ng to /g9.ng out of the first ten. Three of these hold a choice and
    // would stay, so the list would grow past its limit if noting a guide did not cut it as
    // reading does.
    for (int i = 0; i < 5; ++i) NoteRecentGuide(noted, Guide("/m" + std::to_string(i) + ".ng"), true);
    EXPECT_EQ(noted.guides.size(), kKeptGuideCount);
}

TEST(ReadingState, EscapesAreBytesBothWays) {
    std::string bytes;
    // Hex digits count in either case, so %7a and %7A both give z.
    EXPECT_TRUE(UnescapeStateBytes("%41%7a%7A", &bytes));
    EXPECT_EQ(bytes, "Azz");
    // Besides broken escapes, raw bytes that should have been escaped are refused: a space, 0x7F
    // and 0x80.
    for (const char* bad : {"%", "%4", "%G0", "a b", "\x7F", "\x80"}) EXPECT_FALSE(UnescapeStateBytes(bad, &bytes)) << bad;
    // The space and the percent sign are escaped, while "!" and "~", the first and last printable
    // ASCII characters after the space, stand as they are.
    EXPECT_EQ(EscapeStateBytes("a b%~!"), "a%20b%25~!");
}

}  // namespace
