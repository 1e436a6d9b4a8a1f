// A save of the reading state killed at any moment (kill -9) leaves the
// file whole: the state saved before or the one being saved, and what a
// later version keeps in it as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <random>
#include <string>

#include "reading/reading_store.h"
#include "reading_state_series.h"
#include "support/killed_saver.h"
#include "support/temp_file.h"

namespace {

constexpr int kRuns = 40;

// A later version's field, large enough for the kills to land inside a save.
const ReadingStateField& LaterField() {
    static const ReadingStateField field{"later-field", std::string(200000, 'L')};
    return field;
}

TEST(ReadingStateKilled, TheFileIsAlwaysTheOldStateOrTheNewOneWhole) {
    TempDir dir;
    const std::string path = dir.File("tomelens/reading-state");
    ASSERT_TRUE(ChangeReadingState(path,
                                   [](ReadingState& s) {
                                       SetSeries(s, 0);
                                       s.more.push_back(LaterField());
                                   },
                                   nullptr, nullptr)
                    .ok());

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> microseconds(0, 15000);
    u32 last = 0;
    for (int run = 0; run < kRuns; ++run) {
        // Once it saves, let it go on for a while, then kill it.
        const KilledSave save = KillWhileSaving(READING_STATE_SAVER, path, microseconds(random));
        ASSERT_TRUE(save.ran);
        ASSERT_TRUE(save.began) << "the saver ended before it saved: status " << save.status;
        ASSERT_TRUE(WIFSIGNALED(save.status)) << "the saver failed: status " << save.status;

        const ReadingStateLoad load = LoadReadingState(path);
        ASSERT_EQ(load.file, RtStoreFileState::kRead) << "run " << run << ", seed " << seed;
        ASSERT_FALSE(load.damaged) << "run " << run << ", seed " << seed;
        ASSERT_TRUE(IsSeriesState(load.state)) << "run " << run << ", seed " << seed;
        ASSERT_GT(SeriesNumber(load.state), last) << "an older state came back; seed " << seed;
        last = SeriesNumber(load.state);
        ASSERT_EQ(load.state.more, std::vector<ReadingStateField>{LaterField()}) << "run " << run;
    }
}

}  // namespace
