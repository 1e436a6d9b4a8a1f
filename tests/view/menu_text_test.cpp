// A guide's texts as menu items: shown as stored, with the first letter of
// a menu's title as its mnemonic where nothing else on the bar or among the
// Alt keys takes it.
#include "view/menu_text.h"

#include <gtest/gtest.h>

#include "platform/api/pm_constants.h"

namespace {

TEST(PlainMenuText, DoublesEveryTilde) {
    EXPECT_EQ(PlainMenuText("~a~~b~"), "~~a~~~~b~~");
    EXPECT_EQ(PlainMenuText("plain"), "plain");
}

TEST(MenuTextMnemonic, TheLetterAfterASingleTilde) {
    EXPECT_EQ(MenuTextMnemonic("~File"), 'f');
    EXPECT_EQ(MenuTextMnemonic("Co~lors...\tF6"), 'l');
    EXPECT_EQ(MenuTextMnemonic("~~not ~Yes"), 'y');
    EXPECT_EQ(MenuTextMnemonic("none~"), 0);
    EXPECT_EQ(MenuTextMnemonic(""), 0);
}

TEST(AccelLetter, OnlyAltKeysOfLettersCount) {
    EXPECT_EQ(AccelLetter(AF_SCANCODE | AF_ALT, 0x1E), 'a');
    EXPECT_EQ(AccelLetter(AF_SCANCODE | AF_ALT, 0x19), 'p');
    EXPECT_EQ(AccelLetter(AF_SCANCODE | AF_ALT, 0x32), 'm');
    EXPECT_EQ(AccelLetter(AF_CHAR | AF_ALT, 'Q'), 'q');
    EXPECT_EQ(AccelLetter(AF_SCANCODE, 0x1E), 0) << "no Alt";
    EXPECT_EQ(AccelLetter(AF_CHAR | AF_CONTROL, 'q'), 0);
    EXPECT_EQ(AccelLetter(AF_SCANCODE | AF_ALT, 0x1C), 0) << "Enter is no letter";
    EXPECT_EQ(AccelLetter(AF_VIRTUALKEY | AF_ALT, VK_LEFT), 0);
}

TEST(GuideMenuBarText, TheFirstLetterWhereNothingTakesIt) {
    struct Case {
        const char* title;
        const char* taken;
        const char* text;
        const char* takenAfter;
    };
    const Case cases[] = {
        {"Topics", "fbh", "~Topics", "fbht"},
        {"[Index]", "", "[~Index]", "i"},
        {"help", "fbh", "help", "fbh"},  // taken: no mnemonic, not another letter
        {"Syntax", "acps", "Syntax", "acps"},
        {"~odd~", "", "~~~odd~~", "o"},
        {"2D graphics", "", "2~D graphics", "d"},
        {"123", "", "123", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        std::string taken = c.taken;
        EXPECT_EQ(GuideMenuBarText(c.title, taken), c.text) << c.title;
        EXPECT_EQ(taken, c.takenAfter) << c.title;
    }
}

}  // namespace
