/*
 * Checks the conversion between code page 437 and Unicode in both directions, first byte by byte
 * and then for whole strings in UTF-8.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

TEST(Cp437, EveryByteRoundTripsThroughUnicode) {
    for (int b = 0; b < 256; ++b) {
        const char16_t c = Cp437ToUnicode(static_cast<std::uint8_t>(b));
        // This also shows that no two bytes share a character, since one of such a pair would come
        // back as the other.
        EXPECT_EQ(UnicodeToCp437(c), b) << "byte " << b;
    }
}

TEST(Cp437, ControlBytesAreTheGraphicCharacters) {
    struct Case {
        int byte;
        char16_t unicode;
    };
    const Case cases[] = {
        {0x01, u'\u263A'}, {0x0A, u'\u25D9'}, {0x0D, u'\u266A'}, {0x1A, u'\u2192'}, {0x1F, u'\u25BC'},
        {0x7F, u'\u2302'}, {0x80, u'\u00C7'}, {0xB3, u'\u2502'}, {0xC9, u'\u2554'}, {0xCD, u'\u2550'},
        {0xDB, u'\u2588'}, {0xE1, u'\u00DF'}, {0xFF, u'\u00A0'}, {0x41, u'A'},     {0x00, u'\0'},
    };
    for (const Case& c : cases) EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(c.byte)), c.unicode) << c.byte;
}

TEST(Cp437, Utf8ConversionKeepsBoxDrawingAndMarksUnknownCharacters) {
    const std::string bytes = "\xC9\xCD\xBB caf\x82";
    const std::string utf8 = Cp437ToUtf8(bytes);
    EXPECT_EQ(utf8, "\u2554\u2550\u2557 caf\u00E9");
    EXPECT_EQ(Utf8ToCp437(utf8), bytes);
    EXPECT_EQ(Utf8ToCp437("\u20AC1"), "?1");  // the euro sign is not in the code page
    // Converted singly, byte 0x0A is a graphic character, but in strings tab and line end pass
    // through unchanged.
    EXPECT_EQ(Utf8ToCp437("a\tb\n"), "a\tb\n");
    EXPECT_EQ(Utf8ToCp437("\xE2\x94"), "?");  // cut in the middle of a character
}
