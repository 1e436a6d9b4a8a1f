// The sample guide examples/tomelens-tour.ngs: it builds, and what the
// viewer would show of it holds together.
#include <gtest/gtest.h>

#include <set>

#include "guide_layout.h"
#include "output_file.h"
#include "tool_fixture.h"

namespace {

// Holds one guide for each test: SetUp builds it in memory from the source, dumps it twice through
// files in dir_, and keeps the parsed entries and menus. The test bodies check these results
// against each other and make further dumps where they need them.
class SampleGuideTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string source, error;
        ASSERT_TRUE(ReadSourceFile(TOMELENS_TOUR_SOURCE, &source, &error)) << error;
        SourceErrors errors;
        // A fatal failure here ends SetUp and keeps the test body from running, so the tests may
        // rely on a guide that was built.
        ASSERT_TRUE(MakeGuide(source, &guide_, &errors))
            << errors.Kept()[0].line << ": " << errors.Kept()[0].message;
        DumpResult all = Dump(dir_, guide_.bytes, DumpCommand::All);
        ASSERT_EQ(all.exitCode, kDumpOk) << all.err;
        entries_ = ParseJson(all.out);
        menus_ = ParseJson(Dump(dir_, guide_.bytes, DumpCommand::Menus).out);
        // The offsets of the entries the full dump shows; a link is good when its target is in
        // this set.
        for (const Json& e : entries_) offsets_.insert(e["offset"].get<u32>());
    }
    std::string AllText() const {
        std::string text;
        // Each line gets its own newline, so a search cannot match text that runs over two lines.
        for (const Json& e : entries_)
            for (const Json& l : e["lines"]) text += l.get<std::string>() + "\n";
        return text;
    }

    MadeGuide guide_;
    TempDir dir_;
    Json entries_;
    Json menus_;
    std::set<u32> offsets_;
};

TEST_F(SampleGuideTest, HasTwoOrThreeMenusAndBothKindsOfEntry) {
    ASSERT_GE(menus_.size(), 2u);
    ASSERT_LE(menus_.size(), 3u);
    int shortEntries = 0, longEntries = 0, seeAlso = 0;
    // Any type other than "short" counts as long.
    for (const Json& e : entries_) {
        (e["type"] == "short" ? shortEntries : longEntries)++;
        if (e.contains("seeAlso")) seeAlso += static_cast<int>(e["seeAlso"].size());
    }
    EXPECT_GE(shortEntries, 2);
    EXPECT_GE(longEntries, 5);
    EXPECT_GT(seeAlso, 0);
}

TEST_F(SampleGuideTest, EveryLinkLeadsToAnEntryThatIsShown) {
    for (const Json& m : menus_)
        for (const Json& c : m["choices"]) EXPECT_TRUE(offsets_.count(c["offset"].get<u32>())) << c;
    for (const Json& e : entries_) {
        std::vector<u32> targets;
        // An entry without links yields an empty array, and a zero offset is passed over as no
        // target. The keys next and previous have no such default, so each entry must carry both.
        for (const Json& l : e.value("links", Json::array()))
            if (l.get<u32>() != 0) targets.push_back(l.get<u32>());
        for (const Json& r : e.value("seeAlso", Json::array())) targets.push_back(r["offset"].get<u32>());
        for (const char* key : {"next", "previous"})
            if (e[key].get<u32>() != 0) targets.push_back(e[key].get<u32>());
        for (u32 target : targets) EXPECT_TRUE(offsets_.count(target)) << e["offset"] << " -> " << target;
    }
}

TEST_F(SampleGuideTest, ShowsBoxDrawingAndAccentedLetters) {
    const std::string text = AllText();
    for (const char* s : {"╔", "═", "║", "┌", "─", "│", "░", "é", "ü", "ñ", "ç"})
        EXPECT_NE(text.find(s), std::string::npos) << s;
    EXPECT_NE(text.find("Keys of the text pane"), std::string::npos);
}

TEST_F(SampleGuideTest, FirstEntryIsTheContents) {
    Json first = ParseJson(Dump(dir_, guide_.bytes, DumpCommand::First).out);
    EXPECT_EQ(first["offset"], guide_.offsets.at("contents"));
    // Compares whole JSON objects, so both commands must describe the entry alike.
    EXPECT_EQ(first, entries_[0]);
}

TEST_F(SampleGuideTest, TheBuildMadeTheSameGuide) {
    ASSERT_TRUE(FileExists(TOMELENS_TOUR_GUIDE));
    const std::string built = ReadWholeFile(TOMELENS_TOUR_GUIDE);
    // Made from iterators, the string keeps zero bytes, and the comparison covers the full length.
    EXPECT_EQ(built, std::string(guide_.bytes.begin(), guide_.bytes.end()));
}

}  // namespace
