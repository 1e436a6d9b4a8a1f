/*
 * Checks the stack of entry offsets that leads back through a guide, and the table that holds a
 * target offset for each pane line. Both are global and outlive a single test, so the fixture
 * resets them before each case. The tests then push, pop and clear, and compare the depth and the
 * table with what should remain.
 */
#include "view/history.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every case starts from the state of program start.
class HistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // InitHistory keeps what is already recorded when it runs again, so the two clears that
        // follow are what removes the state of an earlier test.
        InitHistory();
        HistoryClear();
        LineLinkClear();
    }
    static void PushRange(u32 first, u32 count) {
        for (u32 i = 0; i < count; ++i) HistoryPush(first + i);
    }
};

TEST_F(HistoryTest, StartsEmptyWithEveryLineLinkZero) {
    EXPECT_EQ(HistoryDepth(), 0);
    for (u32 i = 0; i < kLineLinkSlots; ++i) ASSERT_EQ(LineLinkTable[i], 0u) << "slot " << i;
}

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

TEST_F(HistoryTest, HoldsAtMost499AndRefusesFurtherPushes) {
    PushRange(1, kHistoryMaxDepth);
    ASSERT_EQ(HistoryDepth(), 499);
    HistoryPush(0xDEADBEEF);
    HistoryPush(0xDEADBEEF);
    EXPECT_EQ(HistoryDepth(), 499);
    // Depth stops one short of the slot count, so index 498 is the last one a push can fill.
    EXPECT_EQ(History.slots[499], 0u) << "the 500th slot is never written";
    // The top is the newest recorded entry, not the refused ones.
    EXPECT_EQ(HistoryPop(), 499u);
    for (u32 expected = 498; expected >= 1; --expected) ASSERT_EQ(HistoryPop(), expected);
    EXPECT_EQ(HistoryDepth(), 0);
}

TEST_F(HistoryTest, AnEffectiveBackMakesRoomAgain) {
    PushRange(1, kHistoryMaxDepth);
    EXPECT_EQ(HistoryPop(), 499u);
    HistoryPush(5000);
    EXPECT_EQ(HistoryDepth(), 499);
    EXPECT_EQ(HistoryPop(), 5000u);
}

TEST_F(HistoryTest, PopOnEmptyHistoryStaysEmpty) {
    HistoryPush(42);
    HistoryClear();
    // Clearing resets the depth and leaves the slots alone. A pop at depth 0 returns slot 0 and
    // does not go below 0, so the value cannot tell a caller that the history was empty;
    // HistoryDepth can.
    EXPECT_EQ(HistoryPop(), 42u);  // slot 0, still holding the cleared offset
    EXPECT_EQ(HistoryDepth(), 0);
    EXPECT_EQ(HistoryPop(), 42u);
    EXPECT_EQ(HistoryDepth(), 0);
    // Had the empty pops moved the depth below 0, this push would not bring it to 1.
    HistoryPush(7);
    EXPECT_EQ(HistoryDepth(), 1);
    EXPECT_EQ(HistoryPop(), 7u);
}

TEST_F(HistoryTest, LineLinkClearZeroesEverySlot) {
    for (u32 i = 0; i < kLineLinkSlots; ++i) LineLinkTable[i] = i + 1;
    LineLinkClear();
    std::vector<u32> nonZero;
    for (u32 i = 0; i < kLineLinkSlots; ++i)
        if (LineLinkTable[i] != 0) nonZero.push_back(i);
    EXPECT_TRUE(nonZero.empty()) << nonZero.size() << " slots kept an offset";
}

}  // namespace
