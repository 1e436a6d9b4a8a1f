// XBEL as the viewer reads and writes it: its own files come back whole,
// another program's files give up their tomelens: bookmarks and are told
// apart, and damaged files and files of other kinds give a verdict and what
// could be read, never a crash.
#include "platform/services/xbel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The values hold what a writer must escape or leave alone: a percent-encoded space, UTF-8 beyond
// ASCII, quotes, angle brackets, an ampersand and an empty last field. The cut cases below reuse
// them, and CutInATitle searches for the word "formatted", so a change to the first title has to
// keep that word.
const std::vector<XbelBookmark> kTwo = {
    {"one", "tomelens:///guides/C%20Guide.NG#1234", "printf \xE2\x80\x94 formatted output", "C \"Reference\""},
    {"two", "tomelens:///guides/Other.ng#378", "<tags> & ampersands", ""},
};

TEST(Xbel, WhatIsWrittenReadsBackAsTheViewersOwn) {
    const std::string bytes = WriteXbel(kTwo);
    const XbelDocument doc = ReadXbel(bytes);
    EXPECT_EQ(doc.verdict, XbelVerdict::kOurs) << doc.problem << "\n" << bytes;
    EXPECT_EQ(doc.bookmarks, kTwo);
    // The round trip above would also pass if writer and reader shared the same mistake, so these
    // searches pin the written text itself.
    EXPECT_NE(bytes.find("<xbel version=\"1.0\">"), std::string::npos) << bytes;
    // The "%20" is written as it stands; escaping the percent sign again would change the address.
    EXPECT_NE(bytes.find("href=\"tomelens:///guides/C%20Guide.NG#1234\""), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("<metadata owner=\"tomelens\">"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("&lt;tags&gt; &amp; ampersands"), std::string::npos) << bytes;
}

TEST(Xbel, NoBookmarksAndAnEmptyFileAreAnEmptyListOfItsOwn) {
    // Three inputs with nothing in them: a written document without bookmarks, no bytes at all,
    // and white space alone. The last two are not well-formed XML, yet they must not be reported
    // as damaged.
    for (const std::string& bytes : {WriteXbel({}), std::string(), std::string(" \n\t\r\n")}) {
        const XbelDocument doc = ReadXbel(bytes);
        EXPECT_EQ(doc.verdict, XbelVerdict::kOurs) << bytes;
        EXPECT_TRUE(doc.bookmarks.empty());
    }
}

TEST(Xbel, CharactersXmlCannotHoldAreLeftOut) {
    // The length is given as 7: a, 0x01, b, 0x1F, c, tab, d. The literal is split after each hex
    // escape because the b or c that follows would be read as another hex digit.
    const std::vector<XbelBookmark> odd = {{"x", "tomelens:///g.ng#400", std::string("a\x01" "b\x1f" "c\td", 7), ""}};
    const XbelDocument doc = ReadXbel(WriteXbel(odd));
    ASSERT_EQ(doc.verdict, XbelVerdict::kOurs) << doc.problem;
    ASSERT_EQ(doc.bookmarks.size(), 1u);
    // Of the characters below 0x20, XML 1.0 allows just tab, line feed and carriage return, so
    // 0x01 and 0x1F vanish and the tab stays.
    EXPECT_EQ(doc.bookmarks[0].title, "abc\td");
}

struct ReadCase {
    const char* name;
    std::string bytes;
    XbelVerdict verdict;
    std::vector<std::string> titles;  // of the bookmarks read
};

// GoogleTest finds this by its name and argument types and prints the case's name in messages, in
// place of a dump of the struct's bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class XbelRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(XbelRead, GivesAVerdictAndWhatCanBeRead) {
    const ReadCase& c = GetParam();
    const XbelDocument doc = ReadXbel(c.bytes);
    // Compared as integers so that a failure prints the two values as plain numbers.
    EXPECT_EQ(static_cast<int>(doc.verdict), static_cast<int>(c.verdict)) << doc.problem;
    std::vector<std::string> titles;
    // The titles are collected in the order read, so the comparison also checks order and count.
    for (const XbelBookmark& b : doc.bookmarks) titles.push_back(b.title);
    EXPECT_EQ(titles, c.titles);
    // A document that is damaged or no XBEL must come with an explanation; for the other verdicts
    // the text is not checked.
    if (c.verdict == XbelVerdict::kDamaged || c.verdict == XbelVerdict::kNotXbel) {
        EXPECT_FALSE(doc.problem.empty());
    }
}

// The whole document that the cut cases shorten. Dropping the last three bytes, for example,
// breaks the end of the document while both bookmarks are already complete, so both titles are
// still expected.
std::string Full() { return WriteXbel(kTwo); }

INSTANTIATE_TEST_SUITE_P(
    Files, XbelRead,
    ::testing::Values(
        // A bookmark broken off after its name is kept.
        ReadCase{"CutInHalf", Full().substr(0, Full().size() / 2), XbelVerdict::kDamaged, {kTwo[0].title}},
        ReadCase{"CutInATitle", Full().substr(0, Full().find("formatted")), XbelVerdict::kDamaged, {}},
        ReadCase{"CutBeforeTheEnd", Full().substr(0, Full().size() - 3), XbelVerdict::kDamaged,
                 {kTwo[0].title, kTwo[1].title}},
        ReadCase{"CutInTheFirstTag", "<?xml version=\"1.0\"?>\n<xb", XbelVerdict::kNotXbel, {}},
        ReadCase{"PlainText", "These are my bookmarks:\n1. the printf page\n", XbelVerdict::kNotXbel, {}},
        ReadCase{"Binary", std::string("\x00\x01\xff\xfe\x80", 5), XbelVerdict::kNotXbel, {}},
        ReadCase{"AnotherKindOfXml", "<?xml version=\"1.0\"?><html><body>hello</body></html>", XbelVerdict::kNotXbel, {}},
        ReadCase{"OnlyAPrologue", "<?xml version=\"1.0\"?>\n<!-- nothing -->\n", XbelVerdict::kNotXbel, {}},
        ReadCase{"AnUnclosedBookmark",
                 "<xbel version=\"1.0\"><bookmark href=\"tomelens:///a.ng#400\"><title>a</title></xbel>",
                 XbelVerdict::kDamaged, {"a"}},
        ReadCase{"TextAfterTheEnd", Full() + "trailing words", XbelVerdict::kDamaged, {kTwo[0].title, kTwo[1].title}},
        // Another program's XBEL: its tomelens: bookmarks, in folders too.
        ReadCase{"FoldersAndOtherLinks",
                 "<xbel version=\"1.0\"><title>Mine</title>"
                 "<bookmark href=\"https://example.org/\"><title>web</title></bookmark>"
                 "<folder><title>Guides</title><separator/>"
                 "<bookmark href=\"tomelens:///g.ng#400\"><title>in a folder</title></bookmark>"
                 "<folder><bookmark href=\"tomelens:///g.ng#500\"><title>deeper</title></bookmark></folder>"
                 "</folder></xbel>",
                 XbelVerdict::kForeign, {"in a folder", "deeper"}},
        ReadCase{"OtherMetadata",
                 "<xbel version=\"1.0\"><bookmark href=\"tomelens:///g.ng#400\"><title>t</title>"
                 "<info><metadata owner=\"http://freedesktop.org\"><mime-type type=\"x\"/></metadata></info>"
                 "</bookmark></xbel>",
                 XbelVerdict::kForeign, {"t"}},
        ReadCase{"AnotherVersion", "<xbel version=\"2.0\"></xbel>", XbelVerdict::kForeign, {}},
        ReadCase{"ExtraAttributes",
                 "<xbel version=\"1.0\"><bookmark href=\"tomelens:///g.ng#400\" added=\"2024-01-01\">"
                 "<title>t</title></bookmark></xbel>",
                 XbelVerdict::kForeign, {"t"}},
        // Entities are XML's own; none is fetched from outside, and one
        // that would be is not expanded.
        ReadCase{"EntitiesOfItsOwn",
                 "<!DOCTYPE xbel [<!ENTITY e \"expanded\">]><xbel version=\"1.0\">"
                 "<bookmark href=\"tomelens:///g.ng#400\"><title>&e; &amp;</title></bookmark></xbel>",
                 XbelVerdict::kOurs, {"expanded &"}},
        ReadCase{"AnOutsideEntity",
                 "<!DOCTYPE xbel [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><xbel version=\"1.0\">"
                 "<bookmark href=\"tomelens:///g.ng#400\"><title>&e;</title></bookmark></xbel>",
                 XbelVerdict::kOurs, {""}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// A thousand entities of entities, the billion laughs: refused, not expanded.
TEST(Xbel, EntitiesThatMultiplyAreRefused) {
    // The innermost entity is plain text; each level added below multiplies it by ten.
    std::string doc = "<!DOCTYPE xbel [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">";
    std::string previous = "a";
    for (int level = 0; level < 8; ++level) {
        const std::string name = "l" + std::to_string(level);
        doc += "<!ENTITY " + name + " \"";
        // Level l0 holds ten references to a, l1 ten to l0, and so on up to l7, which stands for
        // 10 to the power of 8 copies of a.
        for (int i = 0; i < 10; ++i) doc += "&" + previous + ";";
        doc += "\">";
        // The next level refers to this one; after the loop it names l7, the entity used in the
        // title.
        previous = name;
    }
    doc += "]><xbel version=\"1.0\"><bookmark href=\"tomelens:///g.ng#400\"><title>&" + previous +
           ";</title></bookmark></xbel>";
    const XbelDocument read = ReadXbel(doc);
    // The verdict is damaged rather than not XBEL, although the trouble starts in a title inside a
    // well-formed beginning.
    EXPECT_EQ(read.verdict, XbelVerdict::kDamaged);
    // A bookmark may still be returned, but its title must stay under 1,048,576 bytes, while full
    // expansion would take over a hundred million. With no bookmarks the loop checks nothing.
    for (const XbelBookmark& b : read.bookmarks) EXPECT_LT(b.title.size(), 1u << 20);
}

}  // namespace
