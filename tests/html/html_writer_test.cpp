// The HTML writer of tomelens-html: how a guide's bytes, the attributes of
// a line and the drawn cells are written, case by case.
#include <gtest/gtest.h>

#include <string>

#include "html_characters.h"
#include "html_line.h"
#include "support/xorshift_random.h"
#include "view/entry_text.h"
#include "view/line_attributes.h"

namespace {

const HtmlCharacters& Chars() {
    static const HtmlCharacters chars = MakeHtmlCharacters(Cp437());
    return chars;
}

std::string Text(const std::string& bytes) {
    DumpOutput out(-1);
    AppendHtmlText(out, bytes, Chars());
    return out.Take();
}

std::string Script(const std::string& bytes) {
    DumpOutput out(-1);
    AppendScriptText(out, bytes, Chars());
    return out.Take();
}

// A stored line as the page shows it: converted as the text pane converts
// it, with the attributes its codes ask for.
std::string Line(const std::string& stored) {
    const BodyView body{reinterpret_cast<const u8*>(stored.data()), static_cast<u32>(stored.size())};
    u8 shown[kLineBufferSize];
    const ShownLine line = ConvertStoredLine(body, 0, shown);
    LineAttributeMark marks[kMaxLineAttributeMarks];
    const LineAttributes found = FindLineAttributes(body, 0, marks);
    EXPECT_EQ(found.shownLength, line.length) << stored;
    DumpOutput out(-1);
    AppendHtmlLine(out, std::string_view(reinterpret_cast<const char*>(shown), line.length), marks, found.count,
                   Chars());
    return out.Take();
}

struct Case {
    std::string in;
    std::string out;
};

TEST(HtmlText, EscapesWhatMarkupWouldTakeAndConvertsTheCodePage) {
    const Case cases[] = {
        {"a < b && c > d", "a &lt; b &amp;&amp; c &gt; d"},
        {"say \"hi\" and 'bye'", "say &quot;hi&quot; and 'bye'"},
        {"</title><script>", "&lt;/title&gt;&lt;script&gt;"},
        {"&amp;", "&amp;amp;"},
        {"caf\x82 na\x8Bve \xE1", "café naïve ß"},
        {"\x01\x0A\x1A\x7F", "☺◙→⌂"},  // bytes below 0x20 and 0x7F are the code page's graphics
        {"\xC9\xCD\xBB \xDB\xB0", "╔═╗ █░"},
        {std::string("a\0b", 3), "ab"},  // a zero byte never reaches a page
        {"", ""},
        // Long enough for the plain runs to go sixteen bytes at a time.
        {"0123456789abcdef<0123456789\"abcdef&x caf\x82 0123456789abcdefghij>",
         "0123456789abcdef&lt;0123456789&quot;abcdef&amp;x café 0123456789abcdefghij&gt;"},
        {std::string(15, 'x') + "\xC4" + std::string(17, 'y') + "<", std::string(15, 'x') + "─" + std::string(17, 'y') + "&lt;"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(c.in), c.out) << c.in;
}

TEST(HtmlText, ScriptStringsEscapeTheQuoteAndTheBackslashOnly) {
    const Case cases[] = {
        {"say \"hi\"", "say \\\"hi\\\""},
        {"path\\name", "path\\\\name"},
        {"</script> & <", "</script> & <"},
        {"caf\x82 \xC4\xB3", "café ─│"},
        {"\x0A\x0D", "◙♪"},  // graphics, not line ends
        {"0123456789abcdef\"0123456789abcdef\\<&> caf\x82 and more plain text",
         "0123456789abcdef\\\"0123456789abcdef\\\\<&> café and more plain text"},
    };
    for (const Case& c : cases) EXPECT_EQ(Script(c.in), c.out) << c.in;
}

TEST(HtmlLine, AttributeCodesBecomeSpansThatEndWithTheLine) {
    const Case cases[] = {
        {"plain", "plain"},
        {"a ^Bbold^b z", "a <span class=\"b\">bold</span> z"},
        {"^Uunder^u", "<span class=\"u\">under</span>"},
        {"^Rrev^r.", "<span class=\"r\">rev</span>."},
        {"^B^Uboth^u^b", "<span class=\"b u\">both</span>"},
        {"^Bb^Ubu^bu^u", "<span class=\"b\">b</span><span class=\"b u\">bu</span><span class=\"u\">u</span>"},
        {"^Bopen to the end", "<span class=\"b\">open to the end</span>"},
        {"^A1Eyellow on blue^N.", "<span class=\"fe k1\">yellow on blue</span>."},
        {"^R^A1Ereversed", "<span class=\"f1 ke\">reversed</span>"},
        {"^A4Fa^A07b", "<span class=\"ff k4\">a</span><span class=\"f7 k0\">b</span>"},
        {"^B^Nnothing", "nothing"},                      // off again before any character
        {"text^B", "text"},                               // a code after the last character
        {"x^A1", "x"},                                    // a colour cut off by the line's end
        {"^Ba^C00^Uhidden", "<span class=\"b\">a</span>"},  // the shown line ends at a code 0
        {"\xFF\x03^Bx", "   <span class=\"b\">x</span>"},   // columns count the spaces of a run
        {"^C41^Bx", "A<span class=\"b\">x</span>"},       // and characters of codes
        {"^^^Bx", "^<span class=\"b\">x</span>"},
        {"^B<&\">", "<span class=\"b\">&lt;&amp;&quot;&gt;</span>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Line(c.in), c.out) << c.in;
}

TEST(HtmlLine, LineAndBlockCharactersAreCellsOfTheirOwnAndRunsOfTheSame) {
    const Case cases[] = {
        {"\xC9\xCD\xCD\xCD\xBB", "<i class=\"g2554\">╔</i><i class=\"g2550\">═══</i><i class=\"g2557\">╗</i>"},
        {"\xBA a \xBA", "<i class=\"g2551\">║</i> a <i class=\"g2551\">║</i>"},
        {"\xB3\xB3", "<i class=\"g2502\">│</i><i class=\"g2502\">│</i>"},  // a vertical line is no run
        {"\xDB\xDB\xDD", "<i class=\"g2588\">██</i><i class=\"g258C\">▌</i>"},
        {"\xDE\xDE", "<i class=\"g2590\">▐</i><i class=\"g2590\">▐</i>"},
        {"\xDF\xDC", "<i class=\"g2580\">▀</i><i class=\"g2584\">▄</i>"},
        {"\xB0\xB0\xB1\xB2", "<i class=\"g2591\">░░</i><i class=\"g2592\">▒</i><i class=\"g2593\">▓</i>"},
        {"\xC4\xC5\xC4", "<i class=\"g2500\">─</i><i class=\"g253C\">┼</i><i class=\"g2500\">─</i>"},
        {"^B\xDB\xDB^b", "<span class=\"b\"><i class=\"g2588\">██</i></span>"},
        {"\xFE \x04", "■ ♦"},  // shapes that are no cells
    };
    for (const Case& c : cases) EXPECT_EQ(Line(c.in), c.out) << c.in;
}

TEST(HtmlLine, LinesOfNoCharacterAndOfTheMost) {
    EXPECT_EQ(Line(""), "");
    EXPECT_EQ(Line("^B^U"), "");
    // 256 characters shown, codes among them and past them.
    // 256 characters shown (a run of 200 spaces among them), codes among
    // them and past them.
    const std::string stored = "^B\xFF\xC8^b" + std::string(56, '<') + "^Utail";
    EXPECT_EQ(Line(stored), "<span class=\"b\">" + std::string(200, ' ') + "</span>" + [] {
        std::string s;
        for (int i = 0; i < 56; ++i) s += "&lt;";
        return s;
    }());
    EXPECT_EQ(Line(std::string(300, '\xCD')), "<i class=\"g2550\">" + [] {
        std::string s;
        for (int i = 0; i < 256; ++i) s += "═";
        return s;
    }() + "</i>");
}

// The attribute walk against the converter itself: the same line length
// and columns that never pass it, on random lines made of the bytes that
// matter.
TEST(LineAttributes, WalkTheLineAsTheConverterDoes) {
    XorShiftRandom rng(0x51ED);
    const std::string pieces[] = {"^B", "^u", "^R", "^n", "^A1F", "^a", "^A",  "^C41", "^C00", "^c0",
                                  "^^", "^",  "^X", "\xFF", "\xFF\x05", "\xFF\xFF", "a", "bc", "\xCD", std::string(1, '\0')};
    for (int round = 0; round < 20000; ++round) {
        std::string body;
        const u32 parts = rng.Below(90);
        for (u32 i = 0; i < parts; ++i) body += pieces[rng.Below(std::size(pieces))];
        const BodyView view{reinterpret_cast<const u8*>(body.data()), static_cast<u32>(body.size())};
        u8 shown[kLineBufferSize];
        const u32 at = body.empty() ? 0 : rng.Below(static_cast<u32>(body.size()));
        const ShownLine line = ConvertStoredLine(view, at, shown);
        LineAttributeMark marks[kMaxLineAttributeMarks];
        const LineAttributes found = FindLineAttributes(view, at, marks);
        ASSERT_EQ(found.shownLength, line.length) << "round " << round;
        for (u32 k = 0; k < found.count; ++k) {
            ASSERT_LE(marks[k].column, line.length);
            if (k > 0) {
                ASSERT_GE(marks[k].column, marks[k - 1].column);
            }
        }
    }
}

TEST(LineAttributes, MarksTellTheCodeTheColourAndTheColumn) {
    const std::string stored = "ab^Bc^A4Fd\xFF\x02^n^Ze^ub";
    const BodyView body{reinterpret_cast<const u8*>(stored.data()), static_cast<u32>(stored.size())};
    LineAttributeMark marks[kMaxLineAttributeMarks];
    const LineAttributes found = FindLineAttributes(body, 0, marks);
    ASSERT_EQ(found.count, 4u);
    EXPECT_EQ(found.shownLength, 8u);  // a b c d, two spaces, e b
    EXPECT_EQ(marks[0].code, LineAttributeCode::Bold);
    EXPECT_EQ(marks[0].column, 2);
    EXPECT_EQ(marks[1].code, LineAttributeCode::Colour);
    EXPECT_EQ(marks[1].colour, 0x4F);
    EXPECT_EQ(marks[1].column, 3);
    EXPECT_EQ(marks[2].code, LineAttributeCode::Normal);
    EXPECT_EQ(marks[2].column, 6);
    EXPECT_EQ(marks[3].code, LineAttributeCode::Underline);
    EXPECT_EQ(marks[3].column, 7);
}

}  // namespace
