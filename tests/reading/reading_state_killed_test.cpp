// A save of the reading state killed at any moment (kill -9) leaves the
// file whole: the state saved before or the one being saved, and what a
// later version keeps in it as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "reading/reading_store.h"
#include "reading_state_series.h"
#include "support/temp_file.h"

namespace {

constexpr int kRuns = 40;

// A later version's field, large enough for the kills to land inside a save.
const ReadingStateField& LaterField() {
    static const ReadingStateField field{"later-field", std::string(200000, 'L')};
    return field;
}

pid_t StartSaver(const std::string& path, int* output) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execl(READING_STATE_SAVER, READING_STATE_SAVER, path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    *output = fds[0];
    return pid;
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
        int output = -1;
        const pid_t saver = StartSaver(path, &output);
        ASSERT_GT(saver, 0);
        char started = 0;
        const bool saving = ::read(output, &started, 1) == 1;
        ::close(output);
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
        ::kill(saver, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(saver, &status, 0), saver);
        ASSERT_TRUE(saving) << "the saver ended before it saved: status " << status;
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver failed: status " << status;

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
