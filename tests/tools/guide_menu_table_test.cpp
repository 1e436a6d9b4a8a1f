// The guide menu table: which menus and choices a guide's menu entries give,
// where the reading leaves the guide's position, and menu command ids.
#include "view/guide_menu_table.h"

#include <gtest/gtest.h>

#include <string>

#include "guide/guide_reader.h"
#include "support/current_guide_test.h"

namespace {

// Checks how the menu entries of the open guide end up in one shared table of menus, and where the
// reading leaves CurrentGuide.position. Load resets the table and opens a built guide as
// CurrentGuide; ReadGuideMenus then has to be called before a text or target is looked up. Menus
// are numbered from 12, slot 0 holds the title and the choices start at slot 1.
class GuideMenuTableTest : public CurrentGuideTest {
protected:
    void Load(const GuideBuilder& g) {
        InitGuideMenus();
        Open(g.Build(), "menus.ng");
    }

    static std::string Text(int menu, int slot) { return GuideMenuSlot(menu, slot).text; }
};

TEST_F(GuideMenuTableTest, MenuCommandIdsNameTheirSlots) {
    GuideBuilder g;
    g.AddMenu("One", {{"a", GuideBuilder::At(11)}, {"b", GuideBuilder::At(12)}});
    g.AddMenu("Two", {{"c", GuideBuilder::At(21)}, {"d", GuideBuilder::At(22)}, {"e", GuideBuilder::At(23)}});
    g.AddShort({});
    Load(g);
    ReadGuideMenus(CurrentGuide.header.menuCount);
    // The command id is the menu number times 100 plus the slot: 1201 is menu 12, slot 1, which is
    // choice a with target 11.
    EXPECT_EQ(MenuChoiceTarget(1201), 11u);
    EXPECT_EQ(MenuChoiceTarget(1303), 23u);  // third choice of the second menu
    EXPECT_EQ(MenuChoiceTarget(1200), 0u);   // a title leads nowhere
    EXPECT_EQ(MenuChoiceTarget(1212), 12u);  // 1212 reads slot 2 of menu 12
    EXPECT_EQ(MenuChoiceTarget(1199), 0u);
    EXPECT_EQ(MenuChoiceTarget(1600), 0u);
}

TEST_F(GuideMenuTableTest, ReadingEmptiesTheTextsOfTheGuideBefore) {
    GuideBuilder first;
    first.AddMenu("Old", {{"x", GuideBuilder::At(1)}});
    first.AddMenu("Older", {{"y", GuideBuilder::At(2)}});
    Load(first);
    ReadGuideMenus(CurrentGuide.header.menuCount);
    ASSERT_EQ(Text(13, 0), "Older");
    CloseGuide(CurrentGuide);

    GuideBuilder second;
    second.AddMenu("New", {});
    Load(second);
    ReadGuideMenus(CurrentGuide.header.menuCount);
    EXPECT_EQ(Text(12, 0), "New");
    EXPECT_EQ(Text(12, 1), "");
    EXPECT_EQ(Text(13, 0), "");
    // No Load comes before this call, so it shows that the reading empties the table by itself,
    // even when no menu is asked for.
    ReadGuideMenus(0);
    EXPECT_EQ(Text(12, 0), "");
}

TEST_F(GuideMenuTableTest, PositionIsLeftAtTheLastMenuTaken) {
    GuideBuilder g;
    g.AddShort({});  // before the menus: never the first entry
    int menu1 = g.AddMenu("One", {});
    g.AddLong({"between"});
    int menu2 = g.AddMenu("Two", {});
    g.AddShort({});
    Load(g);
    ReadGuideMenus(2);
    EXPECT_EQ(CurrentGuide.position, g.OffsetOf(menu2));
    // The first menu is found again although the position stood at the second, so a reading does
    // not go on from where the last one ended.
    ReadGuideMenus(1);
    EXPECT_EQ(CurrentGuide.position, g.OffsetOf(menu1));
}

TEST_F(GuideMenuTableTest, MoreMenusDeclaredThanPresentStopAtTheEndOfTheFile) {
    GuideBuilder g;
    g.MenuCount(9);
    int menu = g.AddMenu("Only", {{"a", GuideBuilder::At(5)}});
    g.AddShort({});
    Load(g);
    ReadGuideMenus(CurrentGuide.header.menuCount);
    EXPECT_EQ(Text(12, 0), "Only");
    EXPECT_EQ(Text(13, 0), "");
    EXPECT_EQ(CurrentGuide.position, g.OffsetOf(menu));
}

TEST_F(GuideMenuTableTest, NoMenuFoundLeavesThePositionAsItWas) {
    GuideBuilder g;
    g.MenuCount(2);
    g.AddShort({});
    Load(g);
    ReadGuideMenus(CurrentGuide.header.menuCount);
    EXPECT_EQ(CurrentGuide.position, kGuideHeaderSize);
    EXPECT_EQ(Text(12, 0), "");
}

TEST_F(GuideMenuTableTest, TextsAreCutTo79CharactersAndTheNextStringStaysWhole) {
    GuideBuilder g;
    const std::string longText(100, 'x');
    g.AddMenu(std::string(90, 'T'), {{longText, GuideBuilder::At(1)}, {"next", GuideBuilder::At(2)}});
    Load(g);
    ReadGuideMenus(1);
    EXPECT_EQ(Text(12, 0), std::string(79, 'T'));
    EXPECT_EQ(Text(12, 1), std::string(79, 'x'));
    // The 21 characters cut from the choice before must still be stepped over, or they would be
    // taken for the next string.
    EXPECT_EQ(Text(12, 2), "next");
    EXPECT_EQ(GuideMenuSlot(12, 1).text[79], 0);
}

}  // namespace
