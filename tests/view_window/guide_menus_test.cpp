// The guide's menus on the action bar, and the entries their choices show.
#include <gtest/gtest.h>

#include <string>

#include "view/guide_menu_table.h"
#include "view/guide_menus.h"
#include "view/navigation.h"
#include "view_window/viewer_fixture.h"

namespace {

using GuideMenus = ViewerFixture;
using G = GuideBuilder;

// The bar items that frame the guide's menus in the expectations below. Their mnemonics use up F
// and H.
const MenuEntry kFile{1100, "~File"};
const MenuEntry kHelp{1000, "~Help"};

// Gives each text its own target, counting up from firstTarget: two texts from 1000 lead to
// offsets 1000 and 1001.
std::vector<G::Choice> Choices(const std::vector<std::string>& texts, u32 firstTarget = 1000) {
    std::vector<G::Choice> choices;
    for (const std::string& t : texts) choices.push_back({t, G::At(firstTarget++)});
    return choices;
}

}  // namespace

TEST_F(GuideMenus, OnlyFileAndHelpBeforeAnyGuide) {
    EXPECT_EQ(ActionBar(), (std::vector<MenuEntry>{kFile, kHelp}));
    // The four places for guide menus are kept off the bar until a guide needs them. Their ids
    // step by 100 from 1200, and their positions count from 1 because File stands at 0, so index 1
    // is id 1300 at position 2.
    EXPECT_EQ(SavedMenuBarItems[0].id, 1200);
    EXPECT_EQ(SavedMenuBarItems[3].id, 1500);
    EXPECT_EQ(SavedMenuBarItems[1].iPosition, 2);
    EXPECT_EQ(SavedMenuBarItems[1].afStyle, MIS_TEXT | MIS_SUBMENU);
}

TEST_F(GuideMenus, AGuideWithoutMenusLeavesFileAndHelp) {
    G g;
    // No choice is followed here, so the target does not matter.
    g.AddShort({{"only", G::At(0)}});
    Load(g);
    EXPECT_EQ(ActionBar(), (std::vector<MenuEntry>{kFile, kHelp}));
}

TEST_F(GuideMenus, TwoMenusStandBetweenFileAndHelp) {
    G g;
    // A short entry in front of the menus must not be taken for the first one to show; the pane
    // check at the end tells the two apart.
    g.AddShort({{"before the menus", G::At(0)}});
    g.AddMenu("~Alpha", Choices({"One", "Two"}, 1000));
    g.AddLong({"between"});
    g.AddMenu("Beta", Choices({"Three"}, 2000));
    g.AddShort({{"after the menus", G::At(0)}});
    Load(g);
    // The guide's "~" is shown as it is ("~~"); each title opens with Alt
    // and its first letter.
    EXPECT_EQ(ActionBar(), (std::vector<MenuEntry>{kFile, {1200, "~~~Alpha"}, {1300, "~Beta"}, kHelp}));
    // A choice's id is its menu's id plus its number counted from 1, so "Two" in menu 1200 is
    // 1202.
    EXPECT_EQ(Submenu(1200), (std::vector<MenuEntry>{{1201, "One"}, {1202, "Two"}}));
    EXPECT_EQ(Submenu(1300), (std::vector<MenuEntry>{{1301, "Three"}}));
    EXPECT_EQ(PaneText(), "after the menus\n") << "the first entry is looked for after the menus";
}

TEST_F(GuideMenus, MenuContentsAsTheViewerKeepsThem) {
    struct Case {
        const char* name;
        std::vector<std::string> choices;
        std::vector<MenuEntry> shown;
    };
    // Longer than the 79 characters a choice keeps, so the cut shows; the choice after it must
    // still be read from its right place.
    const std::string hundred(100, 'x');
    const Case cases[] = {
        {"more than nine choices show nine",
         {"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9", "c10", "c11"},
         {{1201, "c1"}, {1202, "c2"}, {1203, "c3"}, {1204, "c4"}, {1205, "c5"}, {1206, "c6"},
          {1207, "c7"}, {1208, "c8"}, {1209, "c9"}}},
        {"a 100-character choice shows its first 79",
         {hundred, "next"},
         {{1201, std::string(79, 'x')}, {1202, "next"}}},
        {"an empty choice ends the menu", {"a", "", "c"}, {{1201, "a"}}},
        {"a title without choices has an empty pull-down", {}, {}},
    };
    // All cases load into the same viewer, so each one also has to replace the menu of the case
    // before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        G g;
        g.AddMenu("Menu", Choices(c.choices));
        g.AddShort({{"first", G::At(0)}});
        Load(g);
        EXPECT_EQ(ActionBar(), (std::vector<MenuEntry>{kFile, {1200, "~Menu"}, kHelp}));
        EXPECT_EQ(Submenu(1200), c.shown);
    }
}

TEST_F(GuideMenus, AMenuWithAnEmptyTitleIsLeftOut) {
    G g;
    // The untitled menu still uses up id 1200, since ids follow the order in the guide and not the
    // place on the bar. The second menu is therefore 1300 though it stands right after File.
    g.AddMenu("", Choices({"hidden"}));
    g.AddMenu("Second", Choices({"shown"}));
    g.AddMenu("Third", Choices({"also"}));
    g.AddShort({{"first", G::At(0)}});
    Load(g);
    // The menus keep their ids and stay in front of "~Help".
    EXPECT_EQ(ActionBar(), (std::vector<MenuEntry>{kFile, {1300, "~Second"}, {1400, "~Third"}, kHelp}));
    EXPECT_EQ(Submenu(1300), (std::vector<MenuEntry>{{1301, "shown"}}));
}

TEST_F(GuideMenus, AFifthMenuIsReadPastAndNotShown) {
    G g;
    // There are places for four menus, 1200 to 1500. The fifth gets none, but it has to be read
    // past for the first entry behind it to be found.
    for (const char* title : {"M1", "M2", "M3", "M4", "M5"}) g.AddMenu(title, Choices({title}));
    g.AddShort({{"first", G::At(0)}});
    Load(g);
    // Only the first takes M.
    EXPECT_EQ(ActionBar(), (std::vector<MenuEntry>{kFile, {1200, "~M1"}, {1300, "M2"}, {1400, "M3"},
                                                   {1500, "M4"}, kHelp}));
    EXPECT_EQ(PaneText(), "first\n");
}

TEST_F(GuideMenus, MoreMenusDeclaredThanStoredGivesTheOnesFound) {
    G g;
    g.AddShort({{"first", G::At(0)}});
    g.AddMenu("Only", Choices({"one"}));
    g.AddLong({"page"});
    // Overrides the count in the header: three menus declared, one stored. The search for the
    // other two must end without adding anything to the bar.
    g.MenuCount(3);
    Load(g);
    EXPECT_EQ(ActionBar(), (std::vector<MenuEntry>{kFile, {1200, "~Only"}, kHelp}));
    EXPECT_EQ(Submenu(1200), (std::vector<MenuEntry>{{1201, "one"}}));
}

TEST_F(GuideMenus, AGuideWithFewerMenusLeavesNothingOfTheOneBefore) {
    G many;
    many.AddMenu("A", Choices({"a1", "a2", "a3"}));
    many.AddMenu("B", Choices({"b1", "b2"}));
    many.AddMenu("", Choices({"never shown"}));
    many.AddMenu("D", Choices({"d1", "", "d3"}));
    many.AddShort({{"first", G::At(0)}});
    Load(many);
    // File, A, B, D and Help; the untitled third menu is missing.
    ASSERT_EQ(ActionBar().size(), 5u);

    G few;
    few.AddMenu("New", Choices({"n1"}));
    few.AddShort({{"first", G::At(0)}});
    Load(few);
    EXPECT_EQ(ActionBar(), (std::vector<MenuEntry>{kFile, {1200, "~New"}, kHelp}));
    // If the pull-down were not emptied between guides, "a2" and "a3" would still stand below
    // "n1".
    EXPECT_EQ(Submenu(1200), (std::vector<MenuEntry>{{1201, "n1"}}));

    // The placeholders' submenus serve the next guide again, empty.
    Load(many);
    EXPECT_EQ(Submenu(1200), (std::vector<MenuEntry>{{1201, "a1"}, {1202, "a2"}, {1203, "a3"}}));
    // D is the fourth menu and so has id 1500. Its empty second choice ends it before "d3".
    EXPECT_EQ(Submenu(1500), (std::vector<MenuEntry>{{1501, "d1"}}));
    G none;
    none.AddShort({{"first", G::At(0)}});
    Load(none);
    EXPECT_EQ(ActionBar(), (std::vector<MenuEntry>{kFile, kHelp}));
}

TEST_F(GuideMenus, AChoiceShowsItsTarget) {
    G g;
    // Ref counts entries in the order they were added, menus included, from 0: the two menus are 0
    // and 1, the short entry 2, "a page" 3 and the last page 4.
    g.AddMenu("First", {{"x", G::Ref(3)}});
    g.AddMenu("Second", {{"p", G::Ref(3)}, {"q", G::Ref(3)}, {"Third target", G::Ref(4)}});
    g.AddShort({{"first", G::At(0)}});
    g.AddLong({"a page"});
    g.AddLong({"the third target of the second menu"});
    Load(g);
    // 1303 is the third choice of the second menu: 1300 names the menu and 3 the choice, which
    // leads to entry 4. In the same way 1201 below is the first choice of the first menu and leads
    // to entry 3.
    ShowEntry(MenuChoiceTarget(1303));
    EXPECT_EQ(PaneText(), "the third target of the second menu\n");
    ShowEntry(MenuChoiceTarget(1201));
    EXPECT_EQ(PaneText(), "a page\n");
}

TEST_F(GuideMenus, SetMenuItemEnabledReachesItemsInSubmenus) {
    // Item 100 starts out disabled, so enabling it first and disabling it again shows a change in
    // both directions.
    ASSERT_TRUE(MenuItemDisabled(100));
    SetMenuItemEnabled(100, true);
    EXPECT_FALSE(MenuItemDisabled(100));
    SetMenuItemEnabled(100, false);
    EXPECT_TRUE(MenuItemDisabled(100));
    SetMenuItemEnabled(1101, false);
    EXPECT_TRUE(MenuItemDisabled(1101));
    // This test never touches 1102; it was disabled from the start and must not change along with
    // its neighbour.
    EXPECT_TRUE(MenuItemDisabled(1102)) << "other items keep their state";
}
