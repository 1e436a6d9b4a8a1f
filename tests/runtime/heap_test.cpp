/*
 * Checks that heap blocks are as long as asked, that zero-sized blocks have addresses of their
 * own, and that a failed allocation ends the process with a fixed message and exit code 0.
 */
#include "runtime/heap.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Heap, BlocksHoldExactlyWhatWasAsked) {
    InitHeap();
    auto* block = static_cast<unsigned char*>(HeapAlloc(62000));
    std::memset(block, 0xAB, 62000);  // ASan catches a block shorter than asked
    EXPECT_EQ(block[61999], 0xAB);
    HeapFree(block, 62000);
    HeapFree(nullptr, 0);
}

TEST(Heap, ZeroSizedBlocksAreDistinct) {
    void* a = HeapAlloc(0);
    void* b = HeapAlloc(0);
    EXPECT_NE(a, b);
    HeapFree(a, 0);
    HeapFree(b, 0);
}

TEST(HeapDeathTest, FailedAllocationEndsWithOutOfStorageAndExitCodeZero) {
    // EXPECT_EXIT runs the block in a child process, so neither the armed failure nor the exit
    // touches the other tests.
    EXPECT_EXIT(
        {
            HeapFailAfter(1);
            void* first = HeapAlloc(16);
            (void)first;
            HeapAlloc(16);  // this one cannot be had
            std::fputs("still running", stderr);
        },
        ::testing::ExitedWithCode(0), "^\r\nRuntime error: Out of storage\r\n$");
}

TEST(HeapDeathTest, FatalReportIsExactBytes) {
    EXPECT_EXIT(FatalRuntimeError("Out of storage"), ::testing::ExitedWithCode(0),
                "^\r\nRuntime error: Out of storage\r\n$");
}
