// tomelens-dump's text form: one shown line per output line, links and
// see-also references after them, UTF-8 or the converted bytes.
#include <gtest/gtest.h>

#include "tool_fixture.h"

namespace {

using G = GuideBuilder;

// Builds a small guide in memory for each form of text output, dumps it through the fixture's
// Text() and compares the result with literal text. Text() reports any exit code but kDumpOk as a
// failure with the error text, yet still returns the output, so the comparison after it runs too.
// An entry is known by its file offset: the first lands at 378 when no menu comes before it, and
// later ones are asked of the builder. The last test needs no guide and calls ParseEntryOffset
// directly.
class DumpTextTest : public ::testing::Test {
protected:
    std::string Text(const GuideBuilder& g, DumpCommand command, bool raw = false, u32 offset = 0) {
        DumpResult r = Dump(dir_, g.Build(), command, false, offset, raw);
        EXPECT_EQ(r.exitCode, kDumpOk) << r.err;
        return r.out;
    }
    TempDir dir_;
};

TEST_F(DumpTextTest, ShortEntryLinesAreFollowedByTheirTargets) {
    G g;
    // Byte B3 is │ in code page 437, so the expected text also checks the conversion to UTF-8. The
    // leading spaces must survive.
    g.AddShort({{"One", G::At(400)}, {"   indented \xB3", G::At(0)}});
    g.Next(0, G::At(99));
    EXPECT_EQ(Text(g, DumpCommand::First),
              "[short entry 378, previous 0, next 99]\n"
              "One\t-> 400\n"
              "   indented │\t-> 0\n");
}

TEST_F(DumpTextTest, LongEntryListsItsSeeAlsoReferencesAfterItsText) {
    G g;
    g.AddShort({});
    int page = g.AddLong({"Text", "", "more"}, {{"Caf\x82", G::Ref(0)}});
    // Where the page starts depends on the size of the entry before it, so the number comes from
    // the builder.
    const std::string offset = std::to_string(g.OffsetOf(page));
    EXPECT_EQ(Text(g, DumpCommand::Entry, false, g.OffsetOf(page)),
              "[long entry " + offset + ", previous 0, next 0]\n"
              "Text\n"
              "\n"
              "more\n"
              "[see also]\n"
              "Café\t-> 378\n");
}

TEST_F(DumpTextTest, AllSeparatesEntriesByAnEmptyLine) {
    G g;
    g.AddShort({{"a", G::At(0)}});
    // The menu takes index 1 in the builder though it isn't dumped, which is why the long entry is
    // OffsetOf(2).
    g.AddMenu("skipped", {});
    g.AddLong({"b"});
    EXPECT_EQ(Text(g, DumpCommand::All),
              "[short entry 378, previous 0, next 0]\n"
              "a\t-> 0\n"
              "\n"
              "[long entry " + std::to_string(g.OffsetOf(2)) + ", previous 0, next 0]\n"
              "b\n");
}

TEST_F(DumpTextTest, RawWritesTheConvertedBytes) {
    G g;
    g.Title("T\x82");
    g.AddLong({"\xC9\xCD^C01"});
    g.AddShort({});
    // The position found must equal the header's length, 37, so the bytes follow the header
    // directly. ^C01 has become the single byte 01.
    EXPECT_EQ(Text(g, DumpCommand::All, true).substr(0, 60).find("\xC9\xCD\x01\n"),
              std::string("[long entry 378, previous 0, next 0]\n").size());
    EXPECT_EQ(Text(g, DumpCommand::Info, true).find("title: T\x82\n"), std::string("magic: NG\n").size());
    EXPECT_NE(Text(g, DumpCommand::All).find("╔═☺\n"), std::string::npos);
}

TEST_F(DumpTextTest, InfoAndMenus) {
    G g;
    // Credits count from 0 here and from 1 in the output: Credit(1) is "credit 2".
    g.Title("Guide").Credit(1, "second");
    g.AddMenu("Menu", {{"Choice", G::At(4321)}});
    g.AddShort({});
    EXPECT_EQ(Text(g, DumpCommand::Info),
              "magic: NG\ntitle: Guide\ncredit 1: \ncredit 2: second\ncredit 3: \ncredit 4: \n"
              "credit 5: \nmenu count: 1\ncode page: 437 English (United States) (found)\n");
    EXPECT_EQ(Text(g, DumpCommand::Menus), "Menu\n  Choice\t-> 4321\n");
}

TEST(ParseEntryOffset, TakesDecimalAndHexadecimalOnly) {
    struct Case {
        const char* text;
        std::optional<u32> offset;
    };
    // 0x17A is 256 + 112 + 10 = 378. One above 4294967295 no longer fits u32 and must give no
    // value instead of wrapping to 0.
    const Case cases[] = {
        {"0", 0u},          {"378", 378u},        {"0x17A", 378u},  {"0X17a", 378u},
        {"4294967295", 0xFFFFFFFFu},               {"4294967296", std::nullopt},
        {"0x100000000", std::nullopt},             {"", std::nullopt},
        {"0x", std::nullopt}, {"-1", std::nullopt}, {"+1", std::nullopt}, {"12x", std::nullopt},
        {" 1", std::nullopt}, {"1.5", std::nullopt}, {"0x1g", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseEntryOffset(c.text), c.offset) << c.text;
}

}  // namespace
