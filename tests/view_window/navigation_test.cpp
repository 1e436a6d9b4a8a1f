// Following links, Expand, Back and the previous / next chain.
#include <gtest/gtest.h>

#include <algorithm>

#include "guide/guide_reader.h"
#include "view/history.h"
#include "view/navigation.h"
#include "view/viewer_handles.h"
#include "view_window/viewer_fixture.h"

namespace {

using G = GuideBuilder;

constexpr u32 kHeaderTrap = 100;

// A guide to walk through: a short entry of five choices, long pages with
// see-also references, and entries that are no pages.
class Navigation : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        menu_ = g_.AddMenu("Menu", {{"Pages", G::Ref(1)}});
        list_ = g_.AddShort({{"Page one", G::Ref(2)},
                             {"Page two", G::Ref(3)},
                             {"Page three", G::Ref(4)},
                             {"Page four", G::Ref(5)},
                             {"Back to the list", G::Ref(1)}});
        one_ = g_.AddLong({"This is page one."}, {{"Two", G::Ref(3)}, {"Three", G::Ref(4)}});
        two_ = g_.AddLong({"This is page two."}, {{"Four", G::Ref(5)}});
        three_ = g_.AddLong({"This is page three."});
        four_ = g_.AddLong({"This is page four."}, {{"List", G::Ref(1)}});
        odd_ = g_.AddRaw(5, Bytes(4, 'q'));
        g_.Next(one_, G::Ref(two_)).Previous(two_, G::Ref(one_));
        // Credit bytes that decode as the header of an empty long entry: a
        // link into the guide header must show nothing all the same.
        for (u32 at = kHeaderTrap; at < kHeaderTrap + kEntryHeaderSize; ++at) g_.HeaderByte(at, 0x1A);
        g_.HeaderByte(kHeaderTrap, 0x1B);
        Load(g_);
        ASSERT_EQ(PaneText(), "Page one\nPage two\nPage three\nPage four\nBack to the list\n");
    }

    u32 At(int entry) const { return g_.OffsetOf(entry); }

    // Shows the link-list item `index` as a double click on it would.
    void FollowLinkItem(LONG index) const {
        const u32 handle = ULONGFROMMR(WinSendMsg(LinkListWindow, LM_QUERYITEMHANDLE,
                                                  MPFROMSHORT(static_cast<USHORT>(index)), 0));
        ShowEntry(handle);
    }

    G g_;
    int menu_ = 0, list_ = 0, one_ = 0, two_ = 0, three_ = 0, four_ = 0, odd_ = 0;
};

}  // namespace

TEST_F(Navigation, ExpandFollowsTheChoiceOnTheCursorLine) {
    PutCursorOnLine(3);
    ExpandLine();
    EXPECT_EQ(PaneText(), "This is page four.\n");
    EXPECT_EQ(LinkItems(), (std::vector<ListItem>{{"List", At(list_)}}));
    EXPECT_EQ(HistoryOffsets(), (std::vector<u32>{At(list_), At(four_)}));
    EXPECT_TRUE(PaneHasFocus());
}

TEST_F(Navigation, ExpandOnTheFirstLineFollowsTheFirstChoice) {
    PutCursorOnLine(0);
    ExpandLine();
    EXPECT_EQ(PaneText(), "This is page one.\n");
}

TEST_F(Navigation, ExpandDoesNothingOnALineWithoutALinkOfItsOwn) {
    // The table still holds what a short entry of 5000 choices wrote there.
    std::fill(LineLinkTable, LineLinkTable + kLineLinkSlots, At(three_));
    const ViewState onList = Capture();
    PutCursorOnLine(5);  // the empty line after the last choice
    ExpandLine();
    EXPECT_EQ(Capture(), onList);

    ShowEntry(At(one_));
    std::fill(LineLinkTable, LineLinkTable + kLineLinkSlots, At(three_));
    const ViewState onPage = Capture();
    PutCursorOnLine(0);  // a long entry's lines lead nowhere
    ExpandLine();
    EXPECT_EQ(Capture(), onPage);
}

TEST_F(Navigation, TwoLinksAndTwoBacksReturnToTheFirstEntry) {
    ShowEntry(At(one_));
    FollowLinkItem(0);  // "Two"
    EXPECT_EQ(PaneText(), "This is page two.\n");

    GoBack();
    EXPECT_EQ(PaneText(), "This is page one.\n");
    EXPECT_EQ(LinkItems(), (std::vector<ListItem>{{"Two", At(two_)}, {"Three", At(three_)}}));
    GoBack();
    EXPECT_EQ(PaneText(), "Page one\nPage two\nPage three\nPage four\nBack to the list\n");
    EXPECT_TRUE(LinkItems().empty());
    EXPECT_EQ(HistoryOffsets(), std::vector<u32>{At(list_)});

    // With only the entry on show recorded, Back empties the link list and
    // does nothing else.
    WinSendMsg(LinkListWindow, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
               MPFROMP("left over"));
    ViewState expected = Capture();
    expected.links.clear();
    GoBack();
    EXPECT_EQ(Capture(), expected);
}

TEST_F(Navigation, FollowingALinkToTheEntryOnShowRecordsItTwice) {
    ShowEntry(At(four_));
    FollowLinkItem(0);  // "List" leads back to the list
    ShowEntry(At(list_));
    EXPECT_EQ(HistoryOffsets(), (std::vector<u32>{At(list_), At(four_), At(list_), At(list_)}));
    GoBack();
    EXPECT_EQ(PaneText(), "Page one\nPage two\nPage three\nPage four\nBack to the list\n");
    EXPECT_EQ(HistoryOffsets(), (std::vector<u32>{At(list_), At(four_), At(list_)}));
    GoBack();
    EXPECT_EQ(PaneText(), "This is page four.\n");
}

TEST_F(Navigation, TheFiveHundredthEntryShownPushesOutTheOldest) {
    // The list is the first; 498 more fill the History.
    for (int i = 1; i < 499; ++i) ShowEntry(At(i % 2 ? one_ : two_));
    ASSERT_EQ(HistoryDepth(), 499);
    ASSERT_EQ(History.slots[498], At(two_));
    ShowEntry(At(three_));
    EXPECT_EQ(PaneText(), "This is page three.\n");
    EXPECT_EQ(HistoryDepth(), 499);
    EXPECT_EQ(History.slots[498], At(three_));
    EXPECT_EQ(History.slots[0], At(one_)) << "the list, the oldest, went";
    // Back returns to the entry shown just before, not to one long ago.
    GoBack();
    EXPECT_EQ(PaneText(), "This is page two.\n");
    EXPECT_EQ(HistoryDepth(), 498);
}

TEST_F(Navigation, NextAndPreviousFollowTheChain) {
    ShowEntry(At(one_));
    ShowNextEntry();
    EXPECT_EQ(PaneText(), "This is page two.\n");
    EXPECT_EQ(LinkItems(), (std::vector<ListItem>{{"Four", At(four_)}}));
    ShowPreviousEntry();
    EXPECT_EQ(PaneText(), "This is page one.\n");
    EXPECT_EQ(HistoryOffsets(), (std::vector<u32>{At(list_), At(one_), At(two_), At(one_)}));
}

TEST_F(Navigation, NextOrPreviousOfZeroLeavesEverythingInPlace) {
    ShowEntry(At(two_));  // has see-also references and no next entry
    FocusLinkList();
    const ViewState before = Capture();
    ShowNextEntry();
    EXPECT_EQ(Capture(), before);
    EXPECT_FALSE(PaneHasFocus()) << "nothing happens, the focus included";
    ShowEntry(At(one_));  // no previous entry
    const ViewState onOne = Capture();
    ShowPreviousEntry();
    EXPECT_EQ(Capture(), onOne);
}

TEST_F(Navigation, ALinkToNoShortOrLongEntryShowsNothing) {
    const Bytes bytes = g_.Build();
    struct Case {
        const char* name;
        u32 offset;
    };
    const Case cases[] = {
        {"offset 0", 0},
        {"inside the guide header", kHeaderTrap},
        {"a menu entry", At(menu_)},
        {"an entry of type 5", At(odd_)},
        {"the end of the file", static_cast<u32>(bytes.size())},
        {"past the end of the file", static_cast<u32>(bytes.size()) + 5000},
        {"near 4 GiB", 0xFFFFFFF0u},
    };
    ShowEntry(At(one_));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowEntry(At(one_));
        FocusLinkList();
        ViewState expected = Capture();
        expected.links.clear();
        ShowEntry(c.offset);
        EXPECT_EQ(Capture(), expected);
        EXPECT_TRUE(PaneHasFocus());
    }
}

TEST_F(Navigation, ShowingAnEntryGivesTheFocusToTheTextPane) {
    FocusLinkList();
    ASSERT_FALSE(PaneHasFocus());
    ShowEntry(At(three_));
    EXPECT_TRUE(PaneHasFocus());
}

TEST_F(Navigation, NothingIsFollowedWithoutAnOpenGuide) {
    ShowEntry(At(one_));
    CloseGuide(CurrentGuide);
    const ViewState before = Capture();
    ShowEntry(At(two_));
    PutCursorOnLine(0);
    EXPECT_EQ(Capture(), before);
    ShowNextEntry();
    EXPECT_EQ(Capture(), before);
    GoBack();
    ViewState expected = before;
    expected.links.clear();
    EXPECT_EQ(Capture(), expected) << "Back only empties the link list";
}

TEST_F(Navigation, EntriesOfTheGuideBeforeAreNotFollowedInTheNextOne) {
    ShowEntry(At(one_));  // its next entry is page two
    // A guide without any short entry shows nothing of its own; a long entry
    // of it lies where page two lay in the guide before.
    G other;
    other.AddRaw(5, Bytes(At(two_) - kGuideHeaderSize - kEntryHeaderSize, 'f'));
    int stale = other.AddLong({"Not of this guide's making."});
    ASSERT_EQ(other.OffsetOf(stale), At(two_));
    Load(other);
    ASSERT_EQ(HistoryDepth(), 0);
    const ViewState before = Capture();
    ShowNextEntry();
    PutCursorOnLine(0);
    ExpandLine();
    GoBack();
    ViewState expected = before;
    expected.links.clear();
    EXPECT_EQ(Capture(), expected);
}
