// tomelens-make then tomelens-dump: reading a made guide back gives what its
// source says.
#include <gtest/gtest.h>

#include "guide/guide_records.h"
#include "guide_layout.h"
#include "tool_fixture.h"

namespace {

// Makes guides from source text with MakeGuide, reads the bytes back with Dump and compares the
// result with what the source said. RoundTripTest makes one guide from this source before each of
// its tests and shares it through guide_, while the tests outside the fixture make small guides of
// their own. The expected values repeat the wording and order of this text, so a change here has
// to be made in them too.
const char* kSource = R"(# A guide source with a bit of everything.
title Round trip é
credit first credit
credit   ╔═╗ second
magic EH

menu Main
choice list    The list
choice page    A page ½

menu Other
choice last |  Indented choice

short list
choice page    |  To the page
choice -       No link ^C41^B
choice last    Last

long page
| Text with   three spaces and ^^ caret
|
|     indented ü ─│┌
see list Back to the list
see last The last page

long last
| The end.
)";

class RoundTripTest : public ::testing::Test {
protected:
    void SetUp() override {
        SourceErrors errors;
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test goes on to read a
        // guide that was not made.
        ASSERT_TRUE(MakeGuide(kSource, &guide_, &errors)) << errors.Kept()[0].line << ": " << errors.Kept()[0].message;
    }
    Json DumpJson(DumpCommand command, u32 offset = 0) {
        DumpResult r = Dump(dir_, guide_.bytes, command, true, offset);
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot stand in a
        // function that returns one.
        EXPECT_EQ(r.exitCode, kDumpOk) << r.err;
        return ParseJson(r.out);
    }
    // Offsets come from the maker's label table, so the expected values stay right when a change
    // of text moves the entries.
    u32 At(const std::string& label) { return guide_.offsets.at(label); }

    MadeGuide guide_;
    TempDir dir_;
};

TEST_F(RoundTripTest, HeaderAndMenus) {
    EXPECT_EQ(DumpJson(DumpCommand::Info),
              Json({{"magic", "EH"},
                    {"title", "Round trip é"},
                    {"credits", {"first credit", "╔═╗ second", "", "", ""}},
                    {"menuCount", 2},
                    {"codePage", 437},
                    {"codePageName", "English (United States)"},
                    {"codePageFound", true}}));
    EXPECT_EQ(DumpJson(DumpCommand::Menus),
              Json::array({{{"title", "Main"},
                            {"choices",
                             {{{"text", "The list"}, {"offset", At("list")}},
                              {{"text", "A page ½"}, {"offset", At("page")}}}}},
                           {{"title", "Other"},
                            {"choices", {{{"text", " Indented choice"}, {"offset", At("last")}}}}}}));
}

TEST_F(RoundTripTest, EntriesInSourceOrderChainedToOneAnother) {
    // Menus stand before the entries in the file but are no part of the chain: the first entry has
    // 0 as its previous and the last has 0 as its next. Links run parallel to lines, with 0 for
    // the choice written "-". A bar in a choice keeps the blanks after its first one, hence " To
    // the page", and ^C41 comes back as the letter A.
    const Json expected = Json::array({
        {{"offset", At("list")},
         {"type", "short"},
         {"previous", 0},
         {"next", At("page")},
         {"lines", {" To the page", "No link A", "Last"}},
         {"links", {At("page"), 0, At("last")}}},
        {{"offset", At("page")},
         {"type", "long"},
         {"previous", At("list")},
         {"next", At("last")},
         {"lines", {"Text with   three spaces and ^ caret", "", "    indented ü ─│┌"}},
         {"seeAlso",
          {{{"title", "Back to the list"}, {"offset", At("list")}},
           {{"title", "The last page"}, {"offset", At("last")}}}}},
        {{"offset", At("last")},
         {"type", "long"},
         {"previous", At("page")},
         {"next", 0},
         {"lines", {"The end."}},
         {"seeAlso", Json::array()}},
    });
    EXPECT_EQ(DumpJson(DumpCommand::All), expected);
    EXPECT_EQ(DumpJson(DumpCommand::First), expected[0]);
}

TEST_F(RoundTripTest, MenusComeFirstAndTheFileIsEncoded) {
    const Bytes& b = guide_.bytes;
    ASSERT_GT(b.size(), kGuideHeaderSize + 2);
    EXPECT_EQ(b[0], 'E');
    EXPECT_EQ(b[1], 'H');
    // The first entry, at 378, is the first menu: type 2 stored XOR 0x1A.
    EXPECT_EQ(b[kGuideHeaderSize], 2 ^ kGuideXorKey);
    // The byte after the type is zero, so it is stored as the key itself. The two magic bytes
    // above are compared without the key, as the header is not encoded.
    EXPECT_EQ(b[kGuideHeaderSize + 1], 0 ^ kGuideXorKey);
    EXPECT_GT(At("list"), kGuideHeaderSize);
}

TEST_F(RoundTripTest, RunsOfSpacesAreStoredAsTheRunCode) {
    // "Text with" then three spaces: 0xFF 0x03, encoded.
    const std::string stored = "Text with\xFF\x03three";
    std::string encoded;
    // The XOR is done in int and cut back to a byte: 0xFF becomes 0xE5 and 0x03 becomes 0x19.
    for (char c : stored) encoded.push_back(static_cast<char>(c ^ kGuideXorKey));
    const std::string file(guide_.bytes.begin(), guide_.bytes.end());
    EXPECT_NE(file.find(encoded), std::string::npos);
}

TEST(RoundTrip, CrLfLinesAndAByteOrderMarkAreAccepted) {
    MadeGuide guide;
    SourceErrors errors;
    ASSERT_TRUE(MakeGuide("\xEF\xBB\xBFtitle T\r\nshort s\r\n  choice s  Self\r\n", &guide, &errors));
    TempDir dir;
    Json first = ParseJson(Dump(dir, guide.bytes, DumpCommand::First).out);
    EXPECT_EQ(first["lines"], Json({"Self"}));
    // There is no menu here, so the short entry starts right after the header and its link to
    // itself is the header's size.
    EXPECT_EQ(first["links"], Json({kGuideHeaderSize}));
    EXPECT_EQ(ParseJson(Dump(dir, guide.bytes, DumpCommand::Info).out)["title"], "T");
}

TEST(RoundTrip, LabelsMayBeUsedBeforeTheyAreDefined) {
    MadeGuide guide;
    SourceErrors errors;
    ASSERT_TRUE(MakeGuide("title T\nmenu M\nchoice later Later\nshort s\nchoice later x\nlong later\n",
                          &guide, &errors));
    TempDir dir;
    Json menus = ParseJson(Dump(dir, guide.bytes, DumpCommand::Menus).out);
    EXPECT_EQ(menus[0]["choices"][0]["offset"], guide.offsets.at("later"));
}

}  // namespace
