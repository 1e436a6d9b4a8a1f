// The code page tables: what the tools print and the viewer shows.
#include "runtime/code_page.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace {

// What the C library's iconv makes of `byte` in code page `number`: its
// character, or 0xFFFD where the code page defines none.
char16_t IconvCharacter(int number, u8 byte) {
    const std::string name = "CP" + std::to_string(number);
    // UTF-32LE gives each character exactly four bytes in a fixed order and without a byte order
    // mark, so the result can be put together the same way on any machine.
    iconv_t cd = iconv_open("UTF-32LE", name.c_str());
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << name;
    // The expectation above records the failure but does not stop, and an ASSERT cannot be used in
    // a function that returns a value. Returning here keeps the invalid descriptor away from
    // iconv.
    if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[4] = {};
    char* inAt = in;
    char* outAt = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1;
    std::size_t outLeft = 4;
    // Success needs both no error and a full output buffer; a call that wrote fewer than four
    // bytes counts as undefined.
    const bool ok = iconv(cd, &inAt, &inLeft, &outAt, &outLeft) != static_cast<std::size_t>(-1) && outLeft == 0;
    // Closed before either return below, so the descriptor is released on both paths.
    iconv_close(cd);
    if (!ok) return 0xFFFD;
    // The two low bytes make the character: byte 0x82 of code page 437 gives E9 00 00 00, hence
    // 0x00E9. The upper two are dropped, so this holds for characters up to U+FFFF.
    return static_cast<char16_t>(out[0] | (out[1] << 8));
}

TEST(CodePages, EachTableIsWhatIconvMakesOfEveryByte) {
    for (const CodePage* page : CodePages()) {
        for (int b = 0; b < 256; ++b) {
            const char16_t shown = CodePageToUnicode(*page, static_cast<u8>(b));
            // These bytes are control characters to iconv but graphics in the tables, so they are
            // compared with code page 437 instead. For 437 itself that compares the table with
            // itself; ShowsControlBytesAsTheCodePagesGraphics checks several of them against
            // literal values.
            if (b < 0x20 || b == 0x7F) {
                // The graphics of the low bytes, the same in every DOS code page.
                EXPECT_EQ(shown, CodePageToUnicode(Cp437(), static_cast<u8>(b))) << page->number << " byte " << b;
            } else {
                EXPECT_EQ(shown, IconvCharacter(page->number, static_cast<u8>(b))) << page->number << " byte " << b;
            }
        }
    }
}

TEST(CodePages, AreListedByNumberWithTheirNames) {
    // The size is asserted first because the lines below index into the list.
    ASSERT_EQ(CodePages().size(), static_cast<std::size_t>(kCodePageCount));
    EXPECT_EQ(&Cp437(), CodePages()[0]);
    EXPECT_EQ(Cp437().number, kDefaultCodePage);
    // Ascending order, and a page's index must equal its place here; a page added to the table has
    // to be added to this list too.
    const int numbers[] = {437, 737, 775, 850, 852, 855, 857, 860, 861, 862, 863, 865, 866, 869};
    for (int k = 0; k < kCodePageCount; ++k) {
        EXPECT_EQ(CodePages()[k]->number, numbers[k]);
        EXPECT_EQ(CodePages()[k]->index, k);
        // Compares addresses: the lookup must return the very object in the list, not an equal
        // copy.
        EXPECT_EQ(FindCodePage(numbers[k]), CodePages()[k]);
    }
    EXPECT_EQ(FindCodePage(1252), nullptr);
    EXPECT_EQ(FindCodePage(0), nullptr);
    ASSERT_NE(FindCodePage(866), nullptr);
    EXPECT_EQ(CodePageLabel(*FindCodePage(866)), "866 Cyrillic (Russian)");
    EXPECT_EQ(CodePageLabel(Cp437()), "437 English (United States)");
}

TEST(CodePages, EveryDefinedByteComesBackFromItsCharacter) {
    for (const CodePage* page : CodePages()) {
        for (int b = 0; b < 256; ++b) {
            const char16_t c = CodePageToUnicode(*page, static_cast<u8>(b));
            const int back = UnicodeToCodePage(*page, c);
            // Undefined bytes share the replacement character U+FFFD, so it cannot lead back to
            // one of them and must give -1.
            if (c == 0xFFFD) {
                EXPECT_EQ(back, -1) << page->number << " byte " << b;
                continue;
            }
            // § and ¶ are graphics of low bytes and letters of some code
            // pages: typed, they are the letter.
            int expected = b;
            // For a low byte, looks for the same character among the high bytes and expects that
            // one if found. Byte 0x15 shows §: code page 850 also has § at 0xF5, so 0xF5 is
            // expected, while 437 has no second one and 0x15 stays.
            for (int high = 0x80; high < 256; ++high)
                if (b < 0x80 && CodePageToUnicode(*page, static_cast<u8>(high)) == c) expected = high;
            EXPECT_EQ(back, expected) << page->number << " byte " << b;
        }
    }
    EXPECT_EQ(UnicodeToCodePage(*FindCodePage(850), U'§'), 0xF5);
    EXPECT_EQ(UnicodeToCodePage(Cp437(), U'§'), 0x15);
}

TEST(CodePages, ConvertTextOfTheirOwnLanguages) {
    struct Case {
        int page;
        const char* bytes;
        const char* utf8;
    };
    const Case cases[] = {
        {866, "\x8F\xA0\xAC\xEF\xE2\xEC \xB3 \xF0\xF1", "Память │ Ёё"},
        {852, "\xA5 \xA9 \x88 \xBE \x9D", "ą ę ł ż Ł"},
        {737, "\x90\x9C\xA9\xE0", "Ρεσω"},
        {862, "\x80\x81\x9A", "אבת"},
        {850, "\x9B\x9D \xF5", "øØ §"},
        {857, "\x8D\x98\x9F", "ıİş"},
        {869, "\x80\x86", "\uFFFD\u0386"},  // 0x80 is not defined in 869
    };
    for (const Case& c : cases) {
        const CodePage& page = *FindCodePage(c.page);
        EXPECT_EQ(CodePageToUtf8(page, c.bytes), c.utf8) << c.page;
        std::string back;
        char32_t bad = 0;
        const bool exact = Utf8ToCodePageExactly(page, c.utf8, &back, &bad);
        // In the 869 case byte 0x80 becomes U+FFFD, which has no way back, so the exact conversion
        // must refuse it; the other cases return to their bytes.
        EXPECT_EQ(exact, c.page != 869) << c.page;
        if (exact) {
            EXPECT_EQ(back, c.bytes) << c.page;
        }
    }
}

TEST(CodePages, TellWhichCharacterTheyLackAndWhere) {
    const CodePage& russian = *FindCodePage(866);
    std::string bytes;
    char32_t bad = 0;
    std::size_t at = 0;
    EXPECT_FALSE(Utf8ToCodePageExactly(russian, "Café", &bytes, &bad, &at));
    EXPECT_EQ(bad, U'é');
    // The offset where the bad character starts: C, a and f take one byte each, so é begins at 3.
    EXPECT_EQ(at, 3u);
    // What was converted before the failure stays in the output.
    EXPECT_EQ(bytes, "Caf");
    // The conversion that is not exact puts a question mark for é and goes on with the rest.
    EXPECT_EQ(Utf8ToCodePage(russian, "Cafée"), "Caf?e");
    EXPECT_EQ(UnicodeToCodePage(russian, U'п'), 0xAF);
    EXPECT_EQ(UnicodeToCodePage(Cp437(), U'п'), -1);
}

TEST(CodePage437, ShowsControlBytesAsTheCodePagesGraphics) {
    struct Case {
        std::uint8_t byte;
        char16_t shown;
    };
    // Literal values, chosen to cover the low bytes too, which the comparison with iconv leaves
    // out.
    const Case cases[] = {
        {0x00, 0x0000}, {0x01, 0x263A}, {0x09, 0x25CB}, {0x0A, 0x25D9}, {0x1A, 0x2192},
        {0x1F, 0x25BC}, {0x20, 0x0020}, {0x41, 0x0041}, {0x7E, 0x007E}, {0x7F, 0x2302},
        {0x82, 0x00E9}, {0x9A, 0x00DC}, {0xB3, 0x2502}, {0xC4, 0x2500}, {0xC9, 0x2554},
        {0xDB, 0x2588}, {0xE1, 0x00DF}, {0xE3, 0x03C0}, {0xFE, 0x25A0}, {0xFF, 0x00A0},
        {0x0D, 0x266A}, {0x80, 0x00C7}, {0xCD, 0x2550},
    };
    for (const Case& c : cases) EXPECT_EQ(CodePageToUnicode(Cp437(), c.byte), c.shown) << int(c.byte);
}

TEST(CodePage437, EveryByteComesBackFromItsCharacter) {
    // Holds without exceptions for 437: no byte is undefined and no character appears twice, so
    // the search for a high byte in the general test above is not needed.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(UnicodeToCodePage(Cp437(), CodePageToUnicode(Cp437(), static_cast<std::uint8_t>(b))), b) << "byte " << b;
}

TEST(CodePage437, CharactersOutsideTheCodePageHaveNoByte) {
    EXPECT_EQ(UnicodeToCodePage(Cp437(), U'€'), -1);
    EXPECT_EQ(UnicodeToCodePage(Cp437(), U'\t'), -1);  // byte 9 shows as ○
    // Above 16 bits: a lookup that cut the value down would search for 0xF600 instead.
    EXPECT_EQ(UnicodeToCodePage(Cp437(), 0x1F600), -1);
    // The text form takes a typed tab or line feed as bytes 9 and 10, where the plain form finds
    // no byte for a tab. For é both give 0x82.
    EXPECT_EQ(UnicodeToCodePageText(Cp437(), U'\t'), 9);
    EXPECT_EQ(UnicodeToCodePageText(Cp437(), U'\n'), 10);
    EXPECT_EQ(UnicodeToCodePageText(Cp437(), U'é'), 0x82);
}

TEST(CodePage437, ConvertsStringsBothWaysAndMarksUnknownCharacters) {
    EXPECT_EQ(CodePageToUtf8(Cp437(), "caf\x82 \xC9\xCD\xBB \x01\x7F"), "café ╔═╗ ☺⌂");
    EXPECT_EQ(Utf8ToCodePage(Cp437(), "café ╔═╗ ☺⌂"), "caf\x82 \xC9\xCD\xBB \x01\x7F");
    // The euro sign takes three bytes of UTF-8 but gives one question mark, as one character; the
    // invalid byte 0xFF gives one of its own.
    EXPECT_EQ(Utf8ToCodePage(Cp437(), "5 €, \xFF!"), "5 ?, ?!");
    const std::string bytes = "\xC9\xCD\xBB caf\x82";
    const std::string utf8 = CodePageToUtf8(Cp437(), bytes);
    EXPECT_EQ(utf8, "\u2554\u2550\u2557 caf\u00E9");
    EXPECT_EQ(Utf8ToCodePage(Cp437(), utf8), bytes);
    EXPECT_EQ(Utf8ToCodePage(Cp437(), "\u20AC1"), "?1");  // the euro sign is not in the code page
    EXPECT_EQ(Utf8ToCodePage(Cp437(), "a\tb\n"), "a\tb\n");
    EXPECT_EQ(Utf8ToCodePage(Cp437(), "\xE2\x94"), "??");  // cut in the middle: each byte is bad
}

// The exact way back, for text that must not change (a pattern, a word to find).
TEST(CodePage437, ConvertsExactlyOrNamesWhatItCannot) {
    struct Case {
        const char* utf8;
        bool ok;
        const char* bytes;  // what was appended up to the failure
        char32_t bad;
    };
    const Case cases[] = {
        {"caf\u00E9 \u2554\u2550\u2557 \u263A", true, "caf\x82 \xC9\xCD\xBB \x01", 0},
        {"", true, "", 0},
        {"5 \u20AC", false, "5 ", 0x20AC},
        {"a\xFF" "b", false, "a", kNotUtf8},
        {"\xE2\x94", false, "", kNotUtf8},
        {"\t", false, "", U'\t'},  // byte 9 shows as a ring, not as a tab
    };
    for (const Case& c : cases) {
        // Fresh for each case, because the conversion appends and what it appended is compared
        // even when it fails.
        std::string bytes;
        char32_t bad = 0;
        EXPECT_EQ(Utf8ToCodePageExactly(Cp437(), c.utf8, &bytes, &bad), c.ok) << c.utf8;
        EXPECT_EQ(bytes, c.bytes) << c.utf8;
        if (!c.ok) {
            EXPECT_EQ(bad, c.bad) << c.utf8;
        }
    }
    std::string bytes;
    // Starts as 1 so that the zero expected below proves the value was set by the call.
    char32_t bad = 1;
    // The length is given because a plain C string would end at the zero byte and the conversion
    // would never see it.
    EXPECT_FALSE(Utf8ToCodePageExactly(Cp437(), std::string_view("a\0", 2), &bytes, &bad)) << "no text shows U+0000";
    EXPECT_EQ(bad, 0u);
}

TEST(CodePage437, ShowsTabLineFeedAndCarriageReturnAsGraphicsButTakesThemBackAsTyped) {
    // A shown line holds no line end: every byte there is a character.
    EXPECT_EQ(CodePageToUtf8(Cp437(), "a\tb\nc\rd"), "a\u25CBb\u25D9c\u266Ad");
    EXPECT_EQ(Utf8ToCodePage(Cp437(), "a\tb\nc\rd"), "a\tb\nc\rd");
    // Both the typed tab and the ring lead to byte 9, so bytes survive a trip through UTF-8, but a
    // typed tab comes back as a ring.
    EXPECT_EQ(Utf8ToCodePage(Cp437(), "\u25CB\u25D9\u266A"), "\t\n\r");
}

TEST(Utf8, DecodesValidFormsAndRejectsTheRest) {
    // A used count of 0 means the bytes were rejected; otherwise it is the length of the sequence.
    struct Case {
        const char* bytes;
        std::size_t used;
        char32_t ch;
    };
    // The rejected forms would decode to something if checked loosely: E0 80 AF to U+002F, ED A0
    // 80 to U+D800 and F4 90 80 80 to U+110000.
    const Case cases[] = {
        {"A", 1, U'A'},
        {"\xC3\xA9", 2, U'é'},
        {"\xE2\x95\x94", 3, U'╔'},
        {"\xF0\x9F\x98\x80", 4, 0x1F600},
        {"\xC0\xAF", 0, 0},          // overlong "/"
        {"\xE0\x80\xAF", 0, 0},      // overlong
        {"\xED\xA0\x80", 0, 0},      // surrogate
        {"\xF4\x90\x80\x80", 0, 0},  // past U+10FFFF
        {"\xC3", 0, 0},              // cut short
        {"\x80", 0, 0},              // continuation byte alone
        {"\xC3\x28", 0, 0},          // bad continuation
    };
    for (const Case& c : cases) {
        char32_t ch = 0;
        EXPECT_EQ(DecodeUtf8(c.bytes, 0, &ch), c.used) << c.bytes;
        // The character is compared just for accepted forms; its value after a rejection is left
        // open.
        if (c.used) {
            EXPECT_EQ(ch, c.ch);
        }
    }
}

}  // namespace
