// The help library: its source read into panels and blocks, faults found
// with their lines, the library file written and read back, and damaged or
// cut-short files refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/services/help_library.h"

namespace {

// Takes help text through its whole course: ParseHelpSource turns source into panels of blocks,
// WriteHelpLibrary turns panels into a file with header and trailer, and ReadHelpLibrary and
// IndexHelpLibrary take that file in again or refuse it. The early tests compare parsed blocks and
// fault lines, the later ones damage a good file or push it over a limit. For the limits, helper
// functions fill a panel's lines directly, so that a file can break a rule and still carry a
// matching checksum. Both readers must give the same verdict, text and line.
constexpr const char* kSource =
    "# a comment before the first panel\n"
    "@panel 20 Keys\n"
    "A paragraph that runs\n"
    "over two lines, with [[30|a link]] in it.\n"
    "\n"
    "= Moving about\n"
    "- one item\n"
    "  continued\n"
    "- [[30|linked]] item\n"
    "| F1 | Help for [[30|it]].\n"
    "| [[30|Term link]] | Plain.\n"
    "-5 degrees is no list item.\n"
    "\n"
    "\n"
    "@panel 30 Index\n"
    "Back to [[20|keys]].\n";

// Uses EXPECT because ASSERT cannot stand in a function that returns a value. After a fault the
// caller gets an empty library, so a test should check the panel count before it indexes the
// panels.
HelpLibrary ParseOrFail(const std::string& text) {
    HelpReadResult read = ParseHelpSource(text);
    EXPECT_TRUE(read.library) << "line " << read.line << ": " << read.error;
    return read.library ? *read.library : HelpLibrary{};
}

// A span's second member is the panel it links to; 0 marks plain text, which works because no
// panel may have the id 0.
std::vector<HelpSpan> Plain(const std::string& text) { return {{text, 0}}; }

TEST(HelpSource, PanelsAndTheirBlocks) {
    const HelpLibrary library = ParseOrFail(kSource);
    ASSERT_EQ(library.panels.size(), 2u);
    const HelpPanel& keys = library.panels[0];
    EXPECT_EQ(keys.id, 20);
    EXPECT_EQ(keys.title, "Keys");
    // A block holds its kind, its text and, for a Row, the description; in the other kinds the
    // third member stays empty. Lines that run on are joined by one blank, and a dash opens a list
    // item only when a blank follows it, so "-5 degrees" is a paragraph.
    const std::vector<HelpBlock> expected = {
        {HelpBlockKind::Paragraph,
         {{"A paragraph that runs over two lines, with ", 0}, {"a link", 30}, {" in it.", 0}},
         {}},
        {HelpBlockKind::Heading, Plain("Moving about"), {}},
        {HelpBlockKind::ListItem, Plain("one item continued"), {}},
        {HelpBlockKind::ListItem, {{"linked", 30}, {" item", 0}}, {}},
        {HelpBlockKind::Row, Plain("F1"), {{"Help for ", 0}, {"it", 30}, {".", 0}}},
        {HelpBlockKind::Row, {{"Term link", 30}}, Plain("Plain.")},
        {HelpBlockKind::Paragraph, Plain("-5 degrees is no list item."), {}},
    };
    EXPECT_EQ(keys.blocks, expected);
    // The paragraph "Back to [[20|keys]]." splits into "Back to ", the link and ".", so the link
    // is span 1.
    EXPECT_EQ(library.Find(30)->blocks.front().text[1], (HelpSpan{"keys", 20}));
    EXPECT_EQ(library.Find(31), nullptr);
}

TEST(HelpSource, LinesThatJoinKeepOneBlankBetweenTextAndLinks) {
    const HelpLibrary library = ParseOrFail("@panel 1 T\n[[2|a]]\n[[2|b]]\nend\n@panel 2 U\nx\n");
    // The blank made by a line break belongs to no link. Between two links it is a span of its
    // own; before plain text it joins that text, giving " end".
    const std::vector<HelpSpan> expected = {{"a", 2}, {" ", 0}, {"b", 2}, {" end", 0}};
    EXPECT_EQ(library.panels[0].blocks[0].text, expected);
}

TEST(HelpSource, FaultsAreReportedWithTheirLine) {
    // Lines count from 1. The id 65536 is one more than 16 bits hold, a repeated id is reported at
    // its second use, and @end is refused because a trailer belongs in a library file and not in a
    // source.
    const struct {
        const char* text;
        int line;
    } kCases[] = {
        {"text first\n", 1},
        {"@panel 0 Zero\n", 1},
        {"@panel 65536 Too big\n", 1},
        {"@panel 12x Letters\n", 1},
        {"@panel 12\n", 1},
        {"@panelx 12 Joined\n", 1},
        {"@panel 1 A\n@panel 1 Again\n", 2},
        {"@panel 1 A\nok\n@end 1 00000000\n", 3},
        {"@panel 1 A\nsee [[2 no bar]]\n", 2},
        {"@panel 1 A\nsee [[x|letters]]\n", 2},
        {"@panel 1 A\nsee [[2|]]\n", 2},
        {"@panel 1 A\nsee [[2|open\n", 2},
        {"@panel 1 A\n| term without description\n", 2},
        {"@panel 1 A\n| | empty term\n", 2},
        {"@panel 1 A\n=\n", 2},
        {"@panel 1 A\nbell \a here\n", 2},
    };
    for (const auto& c : kCases) {
        const HelpReadResult read = ParseHelpSource(c.text);
        EXPECT_FALSE(read.library) << c.text;
        EXPECT_EQ(read.line, c.line) << c.text;
        EXPECT_FALSE(read.error.empty()) << c.text;
    }
    using namespace std::string_literals;
    const HelpReadResult zero = ParseHelpSource("@panel 1 A\n\n\nnul \0 here\n"s);
    EXPECT_FALSE(zero.library);
    EXPECT_EQ(zero.line, 4);
}

TEST(HelpSource, BrokenLinksAreNamed) {
    // Parsing accepts links to panels that do not exist; finding them is left to BrokenHelpLinks.
    // The link to panel 8 stands in a row's term, so terms are searched as well as paragraphs.
    const HelpLibrary library = ParseOrFail("@panel 1 A\n[[2|fine]] [[7|gone]]\n@panel 2 B\n| [[8|x]] | y\n");
    const std::vector<std::string> expected = {
        "panel 1 links to panel 7, which does not exist",
        "panel 2 links to panel 8, which does not exist",
    };
    EXPECT_EQ(BrokenHelpLinks(library), expected);
}

TEST(HelpLibraryFile, WrittenAndReadBackTheSame) {
    const HelpLibrary library = ParseOrFail(kSource);
    const std::string file = WriteHelpLibrary(library);
    // The header line is 15 characters and a line feed.
    EXPECT_EQ(file.substr(0, 16), "@help-library 1\n");
    const HelpReadResult read = ReadHelpLibrary(file);
    ASSERT_TRUE(read.library) << read.error;
    ASSERT_EQ(read.library->panels.size(), library.panels.size());
    for (std::size_t i = 0; i < library.panels.size(); ++i) {
        EXPECT_EQ(read.library->panels[i].id, library.panels[i].id);
        EXPECT_EQ(read.library->panels[i].title, library.panels[i].title);
        EXPECT_EQ(read.library->panels[i].blocks, library.panels[i].blocks);
    }
    // Writing what was read gives the same file.
    EXPECT_EQ(WriteHelpLibrary(*read.library), file);
}

TEST(HelpLibraryFile, EveryCutShortFileIsRefused) {
    const std::string file = WriteHelpLibrary(ParseOrFail(kSource));
    // Runs from the empty file up to the one that lacks only its last line feed, which is refused
    // as well.
    for (std::size_t size = 0; size < file.size(); ++size)
        EXPECT_FALSE(ReadHelpLibrary(file.substr(0, size)).library) << "cut at " << size;
}

TEST(HelpLibraryFile, DamageIsRefused) {
    const std::string good = WriteHelpLibrary(ParseOrFail(kSource));
    std::string flipped = good;
    // Byte 40 lies beyond the 16-byte header line, so this is a change for the checksum to catch.
    flipped[40] ^= 0x01;
    std::string wrongCount = good;
    // The checksum covers only what comes before the trailer.
    wrongCount.replace(wrongCount.rfind("@end 2 "), 7, "@end 3 ");
    // The parser takes this source, but a library file with such a link is refused.
    const HelpLibrary broken = ParseOrFail("@panel 1 A\n[[9|nowhere]]\n");
    // Each case has one main fault. For the other header, substr(15) begins at the line feed, so
    // only the version digit differs from a good file.
    const struct {
        std::string name;
        std::string bytes;
    } kCases[] = {
        {"empty", ""},
        {"no header", good.substr(good.find('\n') + 1)},
        {"another header", "@help-library 2" + good.substr(15)},
        {"a byte changed", flipped},
        {"a panel count that does not match", wrongCount},
        {"a link that leads nowhere", WriteHelpLibrary(broken)},
        {"no panels", WriteHelpLibrary(HelpLibrary{})},
        {"too large", good + std::string(kHelpLibraryMaxBytes, ' ')},
        {"garbage after the trailer", good + "x\n"},
    };
    for (const auto& c : kCases) {
        const HelpReadResult read = ReadHelpLibrary(c.bytes);
        EXPECT_FALSE(read.library) << c.name;
        EXPECT_FALSE(read.error.empty()) << c.name;
    }
}

// Libraries made whole, checksum and all, from panels given as their lines,
// whatever their limits.
HelpPanel Panel(std::uint16_t id, std::vector<std::string> lines, std::string title = "Topic") {
    // The blocks stay empty: the writer works from the lines, and blocks come into being when the
    // file is read.
    return HelpPanel{id, std::move(title), {}, std::move(lines)};
}

// Lines of text making one paragraph of exactly `bytes`, each line with its
// line feed.
std::vector<std::string> TextOf(std::size_t bytes) {
    std::vector<std::string> lines;
    while (bytes > 0) {
        // A full line is 1000 letters and its line feed. For 2500 bytes the sizes are 1001, 1001
        // and 498, so the lines hold 1000, 1000 and 497 letters. The minimum also keeps the
        // unsigned subtraction below from going under zero.
        const std::size_t size = std::min<std::size_t>(bytes, 1001);
        lines.push_back(std::string(size - 1, 'w'));
        bytes -= size;
    }
    return lines;
}

// `count` one-word paragraphs.
std::vector<std::string> Paragraphs(std::size_t count) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < count; ++i) {
        // Without an empty line between them the words would join into one paragraph. Three
        // paragraphs take five lines.
        if (i) lines.emplace_back();
        lines.push_back("word");
    }
    return lines;
}

// `count` links to panel 1, 100 to a line.
std::vector<std::string> Links(std::size_t count) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < count; ++i) {
        // True for i = 0, so back() has a line to add to from the start. 257 links give lines of
        // 100, 100 and 57, all in one paragraph, so the block limit does not come into play.
        if (i % 100 == 0) lines.emplace_back();
        lines.back() += "[[1|a]] ";
    }
    return lines;
}

HelpLibrary PanelsNumbered(std::size_t count) {
    HelpLibrary library;
    for (std::size_t id = 1; id <= count; ++id) library.panels.push_back(Panel(static_cast<std::uint16_t>(id), {"x"}));
    return library;
}

// A library file of exactly `bytes`: panels of text at their limit, and a
// last one that takes the rest.
std::string FileOf(std::size_t bytes) {
    HelpLibrary library;
    // One panel more than the full ones, so that the text has room. For 40000 bytes and a panel
    // limit of 16384 that is 40000 / 16384 + 1 = 3 panels.
    const std::size_t panels = bytes / kHelpPanelMaxBytes + 1;
    for (std::size_t id = 1; id <= panels; ++id) library.panels.push_back(Panel(static_cast<std::uint16_t>(id), {}));
    // Written without text first, to measure what header, panel lines and trailer take. This size
    // does not change when text is added, so the rest can be filled exactly. It must not exceed
    // `bytes`, as the subtraction is unsigned.
    const std::size_t frame = WriteHelpLibrary(library).size();
    std::size_t rest = bytes - frame;
    for (HelpPanel& panel : library.panels) {
        // Takes up to the limit for each panel in turn; once nothing is left, TextOf(0) gives no
        // lines.
        panel.lines = TextOf(std::min(rest, kHelpPanelMaxBytes));
        rest -= std::min(rest, kHelpPanelMaxBytes);
    }
    return WriteHelpLibrary(library);
}

TEST(HelpLibraryFile, EveryLimitIsKeptAndOneMoreIsRefused) {
    const struct {
        std::string name;
        std::string file;
        const char* error;  // empty for a library that is taken
    } kCases[] = {
        {"a panel's text at its limit", WriteHelpLibrary({{Panel(1, TextOf(kHelpPanelMaxBytes))}}), ""},
        {"a panel's text one byte longer", WriteHelpLibrary({{Panel(1, TextOf(kHelpPanelMaxBytes + 1))}}),
         "the panel is longer than 16384 bytes"},
        {"the blocks of a panel at their limit", WriteHelpLibrary({{Panel(1, Paragraphs(kHelpPanelMaxBlocks))}}), ""},
        {"one block more", WriteHelpLibrary({{Panel(1, Paragraphs(kHelpPanelMaxBlocks + 1))}}),
         "the panel has more than 256 paragraphs, headings, list items and rows"},
        {"the links of a panel at their limit", WriteHelpLibrary({{Panel(1, Links(kHelpPanelMaxLinks))}}), ""},
        {"one link more", WriteHelpLibrary({{Panel(1, Links(kHelpPanelMaxLinks + 1))}}),
         "the panel has more than 256 links"},
        {"panels at their limit", WriteHelpLibrary(PanelsNumbered(kHelpMaxPanels)), ""},
        {"one panel more", WriteHelpLibrary(PanelsNumbered(kHelpMaxPanels + 1)), "too many panels"},
        {"a title at its limit", WriteHelpLibrary({{Panel(1, {"x"}, std::string(kHelpTitleMaxBytes, 'T'))}}), ""},
        {"a title one byte longer", WriteHelpLibrary({{Panel(1, {"x"}, std::string(kHelpTitleMaxBytes + 1, 'T'))}}),
         "the panel title is too long"},
        {"a line at its limit", WriteHelpLibrary({{Panel(1, {std::string(kHelpLineMaxBytes, 'w')})}}), ""},
        {"a line one byte longer", WriteHelpLibrary({{Panel(1, {std::string(kHelpLineMaxBytes + 1, 'w')})}}),
         "the line is too long"},
        {"a file at its limit", FileOf(kHelpLibraryMaxBytes), ""},
        {"a file one byte larger", FileOf(kHelpLibraryMaxBytes + 1), "the file is too large"},
    };
    for (const auto& c : kCases) {
        const HelpReadResult read = ReadHelpLibrary(c.file);
        const HelpIndexResult index = IndexHelpLibrary(c.file);
        EXPECT_EQ(read.error, c.error) << c.name;
        // An empty error text must go together with a library, and any other text with none.
        EXPECT_EQ(read.library.has_value(), *c.error == '\0') << c.name;
        // The help manager's reading says the same, at the same line.
        EXPECT_EQ(index.error, read.error) << c.name;
        EXPECT_EQ(index.line, read.line) << c.name;
        EXPECT_EQ(index.index.has_value(), read.library.has_value()) << c.name;
        if (read.library) {
            ASSERT_EQ(index.index->panels.size(), read.library->panels.size()) << c.name;
            // Every file accepted here begins with panel 1, so the first panel read is the one to
            // compare.
            EXPECT_EQ(index.index->Panel(1)->blocks, read.library->panels[0].blocks) << c.name;
        }
    }
    // A fault that a limit finds is named with the line it is on.
    const std::string longer = WriteHelpLibrary({{Panel(1, {"x"}), Panel(2, TextOf(kHelpPanelMaxBytes + 1))}});
    EXPECT_EQ(ReadHelpLibrary(longer).line, 2 + 2 + static_cast<int>(TextOf(kHelpPanelMaxBytes + 1).size()));
}

TEST(HelpLibraryFile, TheIndexFindsEveryPanelAsTheWholeReadHasIt) {
    // Panel 5 comes after 20 and 30, so the lookup cannot count on ids that rise through the file.
    const std::string file = WriteHelpLibrary(ParseOrFail(kSource + std::string("@panel 5 Five\n- an item\n")));
    const HelpReadResult read = ReadHelpLibrary(file);
    const HelpIndexResult index = IndexHelpLibrary(file);
    ASSERT_TRUE(read.library && index.index);
    ASSERT_EQ(index.index->panels.size(), 3u);
    for (const HelpPanel& panel : read.library->panels) {
        const HelpLibraryIndex::Entry* entry = index.index->Find(panel.id);
        ASSERT_NE(entry, nullptr) << panel.id;
        EXPECT_EQ(entry->title, panel.title);
        const std::optional<HelpPanel> again = index.index->Panel(panel.id);
        ASSERT_TRUE(again) << panel.id;
        EXPECT_EQ(again->id, panel.id);
        EXPECT_EQ(again->blocks, panel.blocks) << panel.id;
    }
    EXPECT_EQ(index.index->Find(6), nullptr);
    EXPECT_FALSE(index.index->Panel(6));
    // Cutting off just the last byte is enough for the index to refuse the file too.
    EXPECT_FALSE(IndexHelpLibrary(file.substr(0, file.size() - 1)).index);
}

TEST(HelpLibraryFile, CarriageReturnsAreTakenLikeLineEnds) {
    std::string file = WriteHelpLibrary(ParseOrFail("@panel 1 A\ntext\n"));
    // Header and trailer are taken off because the text goes to ParseHelpSource, which refuses an
    // @end line.
    std::string body = file.substr(0, file.rfind("@end "));
    std::string crlf;
    // A carriage return left in place would show up at the end of the title or the text below.
    for (char c : body) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const HelpReadResult read = ParseHelpSource(crlf.substr(crlf.find('\n') + 1));
    ASSERT_TRUE(read.library);
    EXPECT_EQ(read.library->panels[0].title, "A");
    EXPECT_EQ(read.library->panels[0].blocks[0].text, Plain("text"));
}

}  // namespace
