// A save of the bookmarks killed at any moment (kill -9) leaves the file
// whole: the list saved before, or the one being saved.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <random>
#include <string>

#include "bookmarks_series.h"
#include "support/killed_saver.h"
#include "support/temp_file.h"

namespace {

constexpr int kRuns = 40;

TEST(BookmarksKilled, TheFileIsAlwaysTheOldListOrTheNewOneWhole) {
    TempDir dir;
    const std::string path = dir.File("tomelens/bookmarks.xbel");
    ASSERT_TRUE(ChangeBookmarks(path, [](std::vector<Bookmark>& list) { list = SeriesList(0); }, nullptr, nullptr).ok());

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> microseconds(0, 20000);
    u32 last = 0;
    for (int run = 0; run < kRuns; ++run) {
        // Once it saves, let it go on for a while, then kill it.
        const KilledSave save = KillWhileSaving(BOOKMARKS_SAVER, path, microseconds(random));
        ASSERT_TRUE(save.ran);
        ASSERT_TRUE(save.began) << "the saver ended before it saved: status " << save.status;
        ASSERT_TRUE(WIFSIGNALED(save.status)) << "the saver failed: status " << save.status;

        const BookmarksLoad load = LoadBookmarks(path);
        ASSERT_EQ(load.file, RtStoreFileState::kRead) << "run " << run << ", seed " << seed;
        ASSERT_EQ(load.verdict, XbelVerdict::kOurs) << load.problem << "; run " << run << ", seed " << seed;
        ASSERT_TRUE(IsSeriesList(load.bookmarks)) << "run " << run << ", seed " << seed;
        ASSERT_GT(SeriesNumber(load.bookmarks), last) << "an older list came back; seed " << seed;
        last = SeriesNumber(load.bookmarks);
        // Nothing of an unfinished save is left beside it to be taken for a copy.
        EXPECT_FALSE(ReadFileIfPresent(path + ".damaged")) << "run " << run;
    }
}

}  // namespace
