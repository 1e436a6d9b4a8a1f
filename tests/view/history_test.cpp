/*
 * Exercises the stacks behind Back and Forward and the table of line links, all of them global
 * state. A push writes an offset to History.slots and a mark, with guide tag and place, at the
 * same index of HistoryMarks, so the two must move together when the oldest entry is dropped.
 * Forward is a second stack with the same limit, and HistoryClear empties it too. The line links
 * are separate and have a clear of their own.
 */
#include "view/history.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every case starts from the state of program start.
class HistoryTest : public ::testing::Test {
protected:
    // InitHistory does its work only once per process, so the two clears are what removes the
    // entries and links an earlier test left.
    void SetUp() override {
        InitHistory();
        HistoryClear();
        LineLinkClear();
    }
    // Pushes first, first + 1 and so on. On an empty History, PushRange(1, n) puts offset k in
    // slot k - 1, which the slot checks below rely on.
    static void PushRange(u32 first, u32 count) {
        for (u32 i = 0; i < count; ++i) HistoryPush(first + i);
    }
};

TEST_F(HistoryTest, StartsEmptyWithEveryLineLinkZero) {
    EXPECT_EQ(HistoryDepth(), 0);
    for (u32 i = 0; i < kLineLinkSlots; ++i) ASSERT_EQ(LineLinkTable[i], 0u) << "slot " << i;
}

// SetUp has already called InitHistory, so the call here is a repeat and must leave both the stack
// and the table alone.
TEST_F(HistoryTest, InitIsOneTimeAndKeepsWhatWasRecorded) {
    HistoryPush(400);
    LineLinkTable[7999] = 9;
    InitHistory();
    EXPECT_EQ(HistoryDepth(), 1);
    EXPECT_EQ(LineLinkTable[7999], 9u);
}

TEST_F(HistoryTest, PopsReturnOffsetsInReverseOrder) {
    HistoryPush(10);
    HistoryPush(20);
    HistoryPush(30);
    EXPECT_EQ(HistoryPop(), 30u);
    EXPECT_EQ(HistoryPop(), 20u);
    EXPECT_EQ(HistoryDepth(), 1);
    EXPECT_EQ(HistoryPop(), 10u);
    EXPECT_EQ(HistoryDepth(), 0);
}

TEST_F(HistoryTest, SameOffsetTwiceIsRecordedTwice) {
    HistoryPush(378);
    HistoryPush(378);
    EXPECT_EQ(HistoryDepth(), 2);
    EXPECT_EQ(HistoryPop(), 378u);
    EXPECT_EQ(HistoryPop(), 378u);
}

TEST_F(HistoryTest, ClearEmptiesWithoutTouchingLineLinks) {
    PushRange(1000, 5);
    LineLinkTable[3] = 77;
    HistoryClear();
    EXPECT_EQ(HistoryDepth(), 0);
    EXPECT_EQ(LineLinkTable[3], 77u);
}

// Back must return through the newest entries: a full History lets its
// oldest offset go, marks and all, rather than the one just shown.
TEST_F(HistoryTest, HoldsAtMost499AndTheOldestMakesRoomForTheNewest) {
    PushRange(1, kHistoryMaxDepth);
    ASSERT_EQ(HistoryDepth(), 499);
    // Index 1 is the mark of offset 2. The first push below drops offset 1 and moves this mark to
    // index 0; the second drops offset 2 and the mark with it, leaving offset 3 in slot 0.
    HistoryMarks[1].place = EntryPlace{77, 7};
    HistoryPush(0xDEADBEEF);
    HistoryPush(0xFEEDF00D);
    EXPECT_EQ(HistoryDepth(), 499);
    EXPECT_EQ(History.slots[499], 0u) << "the 500th slot is never written";
    EXPECT_EQ(History.slots[0], 3u);
    EXPECT_EQ(HistoryMarks[0].place.cursor, 0u) << "the mark of 2 went with it";
    EXPECT_EQ(HistoryPop(), 0xFEEDF00Du);
    EXPECT_EQ(HistoryPop(), 0xDEADBEEFu);
    // 497 of the original offsets remain, 499 down to 3, since 1 and 2 made room for the two
    // pushes.
    for (u32 expected = 499; expected >= 3; --expected) ASSERT_EQ(HistoryPop(), expected);
    EXPECT_EQ(HistoryDepth(), 0);
}

TEST_F(HistoryTest, MarksNameTheGuideAndStartAtTheTop) {
    // A push copies the current HistoryGuide into the new mark, so the tag has to be set before
    // the push it should apply to.
    HistoryGuide = HistoryGuideTag("/guides/a.ng");
    HistoryPush(400);
    HistoryMarks[0].place = EntryPlace{12, 3};
    HistoryGuide = HistoryGuideTag("/guides/b.ng");
    HistoryPush(500);
    EXPECT_EQ(HistoryGuidePath(HistoryMarks[0].guide), "/guides/a.ng");
    EXPECT_EQ(HistoryGuidePath(HistoryMarks[1].guide), "/guides/b.ng");
    EXPECT_EQ(HistoryMarks[1].place.cursor, 0u);
    EXPECT_EQ(HistoryMarks[1].place.topLine, 0u);
    // The same path keeps its tag; an unknown tag has no path.
    EXPECT_EQ(HistoryGuideTag("/guides/a.ng"), HistoryMarks[0].guide);
    EXPECT_EQ(HistoryGuidePath(999), "");
    // Popping only lowers the depth. The mark just popped then sits at index HistoryDepth(), here
    // 1, and can be read there until another push reuses it.
    HistoryPop();
    EXPECT_EQ(HistoryMarks[HistoryDepth()].guide, HistoryGuideTag("/guides/b.ng"))
        << "a popped mark stays readable";
}

TEST_F(HistoryTest, ForwardIsAStackThatClearEmpties) {
    u32 offset = 0;
    HistoryMark mark{};
    EXPECT_FALSE(ForwardPop(&offset, &mark));
    ForwardPush(10, HistoryMark{1, EntryPlace{5, 2}});
    ForwardPush(20, HistoryMark{2, EntryPlace{6, 3}});
    EXPECT_EQ(ForwardDepth(), 2);
    ASSERT_TRUE(ForwardPop(&offset, &mark));
    EXPECT_EQ(offset, 20u);
    EXPECT_EQ(mark.guide, 2);
    EXPECT_EQ(mark.place.topLine, 3u);
    // One of the two entries is still there, so the clear has something to remove.
    ForwardClear();
    EXPECT_EQ(ForwardDepth(), 0);
    // A full Forward lets its oldest go too.
    for (u32 i = 1; i <= kHistoryMaxDepth + 1; ++i) ForwardPush(i, HistoryMark{});
    // 500 pushes went in: offset 1 was dropped and offset 2 moved down to slot 0.
    EXPECT_EQ(ForwardDepth(), kHistoryMaxDepth);
    EXPECT_EQ(Forward.offsets[0], 2u);
    // Emptying the History empties Forward and forgets the guides' tags.
    HistoryGuideTag("/guides/c.ng");
    HistoryClear();
    EXPECT_EQ(ForwardDepth(), 0);
    EXPECT_EQ(HistoryGuidePath(0), "");
}

TEST_F(HistoryTest, AnEffectiveBackMakesRoomAgain) {
    PushRange(1, kHistoryMaxDepth);
    // The pop leaves 498 entries, so 5000 fits without pushing out offset 1.
    EXPECT_EQ(HistoryPop(), 499u);
    HistoryPush(5000);
    EXPECT_EQ(HistoryDepth(), 499);
    EXPECT_EQ(History.slots[0], 1u) << "nothing had to go";
    EXPECT_EQ(HistoryPop(), 5000u);
}

// A pop at depth 0 returns what slot 0 holds and leaves the depth at 0. The value alone does not
// tell an empty History from a real entry; HistoryDepth does.
TEST_F(HistoryTest, PopOnEmptyHistoryStaysEmpty) {
    HistoryPush(42);
    HistoryClear();
    EXPECT_EQ(HistoryPop(), 42u);  // slot 0, still holding the cleared offset
    EXPECT_EQ(HistoryDepth(), 0);
    EXPECT_EQ(HistoryPop(), 42u);
    EXPECT_EQ(HistoryDepth(), 0);
    // Had the empty pops taken the depth below 0, this push would not bring it to 1.
    HistoryPush(7);
    EXPECT_EQ(HistoryDepth(), 1);
    EXPECT_EQ(HistoryPop(), 7u);
}

TEST_F(HistoryTest, LineLinkClearZeroesEverySlot) {
    // i + 1 keeps slot 0 from starting at zero, where a clear that missed it would go unnoticed.
    for (u32 i = 0; i < kLineLinkSlots; ++i) LineLinkTable[i] = i + 1;
    LineLinkClear();
    std::vector<u32> nonZero;
    for (u32 i = 0; i < kLineLinkSlots; ++i)
        if (LineLinkTable[i] != 0) nonZero.push_back(i);
    EXPECT_TRUE(nonZero.empty()) << nonZero.size() << " slots kept an offset";
}

}  // namespace
