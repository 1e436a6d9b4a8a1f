// A save of the bookmarks killed at any moment (kill -9) leaves the file
// whole: the list saved before, or the one being saved.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "bookmarks_series.h"
#include "support/temp_file.h"

namespace {

constexpr int kRuns = 40;

pid_t StartSaver(const std::string& path, int* output) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execl(BOOKMARKS_SAVER, BOOKMARKS_SAVER, path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    *output = fds[0];
    return pid;
}

TEST(BookmarksKilled, TheFileIsAlwaysTheOldListOrTheNewOneWhole) {
    TempDir dir;
    const std::string path = dir.File("tomelens/bookmarks.xbel");
    ASSERT_TRUE(ChangeBookmarks(path, [](std::vector<Bookmark>& list) { list = SeriesList(0); }, nullptr, nullptr).ok());

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> microseconds(0, 20000);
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
