// The search's case folding and word characters against Qt's Unicode data,
// which the text pane's own search compares with.
#include <gtest/gtest.h>

#include <QChar>

#include "runtime/code_page.h"
#include "search/code_page_case.h"

namespace {

QChar Shown(int byte) { return QChar(CodePageToUnicode(Cp437(), static_cast<u8>(byte))); }

TEST(Cp437Case, FoldsAsQtsCaseInsensitiveComparison) {
    for (int a = 1; a < 256; ++a)
        for (int b = 1; b < 256; ++b)
            ASSERT_EQ(FoldCodePage(Cp437(), static_cast<u8>(a)) == FoldCodePage(Cp437(), static_cast<u8>(b)),
                      Shown(a).toCaseFolded() == Shown(b).toCaseFolded())
                << a << " " << b;
}

TEST(Cp437Case, WordCharactersAreTheLettersDigitsAndUnderscore) {
    for (int b = 1; b < 256; ++b) {
        const bool word = Shown(b).isLetter() || (b >= '0' && b <= '9') || b == '_';
        EXPECT_EQ(IsCodePageWordByte(Cp437(), static_cast<u8>(b)), word) << b;
    }
}

}  // namespace
