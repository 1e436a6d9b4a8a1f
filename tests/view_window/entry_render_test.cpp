// Showing short and long entries in the text pane and the link list.
#include <gtest/gtest.h>

#include <algorithm>

#include "guide/guide_reader.h"
#include "view/entry_render.h"
#include "view/history.h"
#include "view/navigation.h"
#include "view_window/viewer_fixture.h"

namespace {

using Render = ViewerFixture;
using G = GuideBuilder;

// Differs from 0 and from the targets used here, so a slot that was cleared or rewritten can be
// told from one left alone.
constexpr u32 kUntouched = 0xDEADBEEF;

void FillLineLinks(u32 value) { std::fill(LineLinkTable, LineLinkTable + kLineLinkSlots, value); }

}  // namespace

TEST_F(Render, FirstShortEntryIsShownOnLoad) {
    G g;
    int list = g.AddShort({{"Functions", G::At(1000)}, {"Commands", G::At(2000)}});
    Load(g);
    EXPECT_EQ(PaneText(), "Functions\nCommands\n");
    EXPECT_EQ(HistoryOffsets(), std::vector<u32>{g.OffsetOf(list)});
    EXPECT_EQ(CurrentGuide.position, g.OffsetOf(list));
    EXPECT_EQ(CurrentEntry.header.itemCount, 2);
    EXPECT_EQ(CurrentEntry.body, nullptr) << "the body is held only while the entry is shown";
    EXPECT_TRUE(LinkItems().empty());
}

TEST_F(Render, ShortEntryFillsOneSlotPerChoiceAndLeavesTheRest) {
    G g;
    g.AddShort({{"first", G::At(0)}});
    int three = g.AddShort({{"one", G::At(4000)}, {"two", G::At(5000)}, {"three", G::At(6000)}});
    Load(g);
    // Loading has already shown the first entry and set its link, so the table is filled after
    // Load to show just what ShowEntry writes. Slots past the last choice keep their old values.
    FillLineLinks(kUntouched);
    ShowEntry(g.OffsetOf(three));
    EXPECT_EQ(PaneLines(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(LineLinkTable[0], 4000u);
    EXPECT_EQ(LineLinkTable[1], 5000u);
    EXPECT_EQ(LineLinkTable[2], 6000u);
    EXPECT_TRUE(std::all_of(LineLinkTable + 3, LineLinkTable + kLineLinkSlots,
                            [](u32 v) { return v == kUntouched; }));
}

TEST_F(Render, ShortEntryOfNineThousandChoicesLinksItsFirstEightThousandLines) {
    G g;
    std::vector<G::Choice> choices;
    // Empty titles keep the text to one line feed per choice, so all 9000 lines fit the text
    // buffer while the table runs out.
    for (u32 i = 0; i < 9000; ++i) choices.push_back({"", G::At(10000 + i)});
    g.AddShort(choices);
    Load(g);
    EXPECT_EQ(PaneText(), std::string(9000, '\n'));
    EXPECT_EQ(LineLinkTable[0], 10000u);
    // 10000 + 7999 = 17999. The lines from 8000 on are shown but have no slot for a target.
    EXPECT_EQ(LineLinkTable[7999], 17999u);
}

TEST_F(Render, LongEntryListsItsSeeAlsoReferencesInStoredOrder) {
    G g;
    // Ref(1) names the second entry before it has been added. The offset is filled in later, as
    // the link list checked below shows for "Mid".
    int list = g.AddShort({{"page", G::Ref(1)}});
    int page = g.AddLong({"Text of the page.", "", "  indented"},
                         {{"Zeta", G::Ref(list)}, {"Alpha", G::At(123456)}, {"Mid", G::Ref(1)}});
    Load(g);
    ShowEntry(g.OffsetOf(page));
    EXPECT_EQ(PaneLines(), (std::vector<std::string>{"Text of the page.", "", "  indented"}));
    EXPECT_EQ(LinkItems(), (std::vector<ListItem>{
                               {"Zeta", g.OffsetOf(list)}, {"Alpha", 123456}, {"Mid", g.OffsetOf(page)}}));
    // The list's text shows the first title although no item is selected, so the text must not be
    // read as a selection.
    EXPECT_EQ(LinkSelection(), LIT_NONE);
    EXPECT_EQ(LinkListText(), "Zeta");
    EXPECT_EQ(HistoryOffsets(), (std::vector<u32>{g.OffsetOf(list), g.OffsetOf(page)}));
}

TEST_F(Render, SeeAlsoTitlesAreShownAsStored) {
    G g;
    g.AddShort({{"page", G::Ref(1)}});
    // Titles carry no line codes: "^B" and a run byte stay as they are.
    int page = g.AddLong({"x"}, {{"Caret ^B bold", G::At(500)}, {"\xC9\xCD box", G::At(600)}});
    Load(g);
    ShowEntry(g.OffsetOf(page));
    EXPECT_EQ(LinkItems(),
              (std::vector<ListItem>{{"Caret ^B bold", 500}, {"\xC9\xCD box", 600}}));
}

TEST_F(Render, LongEntryWithoutSeeAlsoLeavesTheLinkListEmpty) {
    G g;
    g.AddShort({{"page", G::Ref(1)}});
    int page = g.AddLong({"a", "b"});
    Load(g);
    ShowEntry(g.OffsetOf(page));
    EXPECT_EQ(PaneText(), "a\nb\n");
    EXPECT_TRUE(LinkItems().empty());
}

TEST_F(Render, LongEntryLeavesTheLineLinksAsTheShortEntryLeftThem) {
    G g;
    g.AddShort({{"one", G::At(4000)}, {"two", G::At(5000)}});
    int page = g.AddLong({"a"}, {{"See", G::At(4000)}});
    Load(g);
    // The whole table is copied, so a change in any slot is noticed, not just in the two that the
    // short entry set.
    const std::vector<u32> before(LineLinkTable, LineLinkTable + kLineLinkSlots);
    ShowEntry(g.OffsetOf(page));
    EXPECT_EQ(std::vector<u32>(LineLinkTable, LineLinkTable + kLineLinkSlots), before);
}

TEST_F(Render, EachEntryReplacesTheWholeText) {
    G g;
    int list = g.AddShort({{"a rather long first line", G::Ref(1)}, {"second", G::Ref(1)}});
    int page = g.AddLong({"short"});
    int empty = g.AddLong({});
    Load(g);
    // The texts go from long to short and finally to none, so leftovers from a longer text would
    // show up. An entry without lines must also clear the pane.
    ShowEntry(g.OffsetOf(page));
    EXPECT_EQ(PaneText(), "short\n");
    ShowEntry(g.OffsetOf(list));
    EXPECT_EQ(PaneText(), "a rather long first line\nsecond\n");
    ShowEntry(g.OffsetOf(empty));
    EXPECT_EQ(PaneText(), "");
}

TEST_F(Render, LineCodesAreConvertedForThePane) {
    G g;
    // The run gives four spaces, ^B and ^b vanish, ^C41 becomes A, ^^ becomes one caret and the
    // tab becomes a space.
    g.AddShort({{"a\xFF\x04" "b", G::At(0)}, {"^Bbold^b ^C41^^", G::At(0)}, {"t\tab", G::At(0)}});
    Load(g);
    EXPECT_EQ(PaneLines(), (std::vector<std::string>{"a    b", "bold A^", "t ab"}));
}

TEST_F(Render, SearchStepsOverOtherEntriesToTheNextOfItsKind) {
    G g;
    g.AddShort({{"first", G::At(0)}});
    int page = g.AddLong({"page"});
    g.AddMenu("Menu", {{"x", G::At(0)}});
    // An entry of another type also has to be stepped over, using its own length, to reach the
    // short entry behind it.
    g.AddRaw(5, Bytes(10, 'z'));
    int second = g.AddShort({{"second", G::At(0)}});
    g.AddShort({{"third", G::At(0)}});
    Load(g);
    // The search starts at this position, here a long entry, and goes forward. On success the
    // position, the header and the newest history offset all belong to the entry that was found.
    CurrentGuide.position = g.OffsetOf(page);
    ASSERT_TRUE(ShowShortEntry());
    EXPECT_EQ(PaneText(), "second\n");
    EXPECT_EQ(CurrentGuide.position, g.OffsetOf(second));
    EXPECT_EQ(HistoryOffsets().back(), g.OffsetOf(second));
    EXPECT_EQ(CurrentEntry.header.itemCount, 1);
}

TEST_F(Render, SearchThatReachesTheEndOfTheFileChangesNothing) {
    G g;
    g.AddShort({{"one", G::At(4000)}});
    int page = g.AddLong({"page"}, {{"See", G::At(4000)}});
    int last = g.AddMenu("Menu", {{"x", G::At(0)}});
    g.MenuCount(0);
    Load(g);
    ShowEntry(g.OffsetOf(page));
    const ViewState before = Capture();
    CurrentGuide.position = g.OffsetOf(page);
    EXPECT_FALSE(ShowShortEntry()) << "no short entry after the long one";
    EXPECT_EQ(Capture(), before);
    // The menu is the last entry, so the search for a long one runs straight to the end of the
    // file. The long page lies before it and must not be found.
    CurrentGuide.position = g.OffsetOf(last);
    EXPECT_FALSE(ShowLongEntry()) << "no long entry after the menu";
    // The test moved the position itself, so it is put back before the state is compared.
    CurrentGuide.position = g.OffsetOf(page);
    EXPECT_EQ(Capture(), before);
}
