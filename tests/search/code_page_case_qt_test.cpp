// The search's case folding and word characters against Qt's Unicode data,
// which the text pane's own search compares with, in every code page.
#include <gtest/gtest.h>

#include <QChar>

#include "runtime/code_page.h"
#include "search/code_page_case.h"

namespace {

QChar Shown(const CodePage& page, int byte) { return QChar(CodePageToUnicode(page, static_cast<u8>(byte))); }

bool Undefined(const CodePage& page, int byte) { return CodePageToUnicode(page, static_cast<u8>(byte)) == 0xFFFD; }

TEST(CodePageCase, FoldsAsQtsCaseInsensitiveComparison) {
    for (const CodePage* page : CodePages()) {
        for (int a = 1; a < 256; ++a) {
            for (int b = 1; b < 256; ++b) {
                if (Undefined(*page, a) || Undefined(*page, b)) continue;
                const bool same = FoldCodePage(*page, static_cast<u8>(a)) == FoldCodePage(*page, static_cast<u8>(b));
                // The graphics of the low bytes keep to themselves (§ and ¶,
                // which some code pages show again as letters, included).
                const bool lowGraphic = a < 0x20 || b < 0x20 || a == 0x7F || b == 0x7F;
                const bool qtSame = Shown(*page, a).toCaseFolded() == Shown(*page, b).toCaseFolded();
                ASSERT_EQ(same, qtSame && (!lowGraphic || a == b)) << page->number << ": " << a << " " << b;
            }
        }
    }
}

TEST(CodePageCase, FoldsToTheSmallLetterWhereTheCodePageHasIt) {
    struct Case {
        int page;
        u8 capital;
        u8 small;
    };
    const Case cases[] = {
        {437, 'Q', 'q'},   {437, 0x80, 0x87}, {866, 0x8F, 0xAF},  // П п
        {866, 0xF0, 0xF1},                                        // Ё ё
        {852, 0x9D, 0x88},                                        // Ł ł
        {737, 0x91, 0xA9},                                        // Σ σ
        {857, 0x98, 0x98},                                        // İ has no simple fold
    };
    for (const Case& c : cases) {
        const CodePage& page = *FindCodePage(c.page);
        EXPECT_EQ(FoldCodePage(page, c.capital), c.small) << c.page << " " << int(c.capital);
        EXPECT_EQ(FoldCodePage(page, c.small), c.small) << c.page << " " << int(c.small);
    }
    EXPECT_EQ(FoldCodePage(*FindCodePage(737), 0xAA), 0xA9) << "ς folds to σ";
}

TEST(CodePageCase, WordCharactersAreTheLettersDigitsAndUnderscore) {
    for (const CodePage* page : CodePages()) {
        for (int b = 1; b < 256; ++b) {
            const bool word = (Shown(*page, b).isLetter() && !Undefined(*page, b)) || (b >= '0' && b <= '9') || b == '_';
            EXPECT_EQ(IsCodePageWordByte(*page, static_cast<u8>(b)), word) << page->number << " " << b;
        }
    }
}

TEST(CodePageCase, FoldingManyBytesIsFoldingEachByte) {
    for (const CodePage* page : CodePages()) {
        u8 bytes[512];
        // Every byte, then runs of plain ASCII that take the sixteen-byte way.
        for (int i = 0; i < 512; ++i) bytes[i] = static_cast<u8>(i < 256 ? i : 0x20 + (i * 7) % 0x5F);
        u8 folded[512];
        FoldCodePageBytes(*page, bytes, folded, sizeof bytes);
        for (int i = 0; i < 512; ++i) ASSERT_EQ(folded[i], FoldCodePage(*page, bytes[i])) << page->number << " " << i;
    }
}

}  // namespace
