// A save killed at any moment (kill -9) leaves the profile whole: the record
// saved before or the one being saved, and every other entry as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "options/options_profile.h"
#include "options/support_files.h"
#include "platform/api/pm_prf.h"
#include "save_series.h"
#include "support/temp_file.h"

namespace {

// Another program's large value makes each save take long enough for the
// kills to land inside it.
constexpr ULONG kOtherValueSize = 60000;
constexpr int kRuns = 40;

std::string OtherValue() {
    std::string value(kOtherValueSize, '\0');
    for (std::size_t i = 0; i < value.size(); ++i) value[i] = static_cast<char>(i * 7);
    return value;
}

// Starts the saver; returns its process id, and the read end of its output.
pid_t StartSaver(const std::string& profile, int* output) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execl(OPTIONS_SAVER, OPTIONS_SAVER, profile.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    *output = fds[0];
    return pid;
}

TEST(SaveKilled, TheProfileIsAlwaysTheOldRecordOrTheNewOneWhole) {
    TempDir dir;
    const std::string profile = dir.File("MOSS.INI");
    std::snprintf(ProfilePath, sizeof ProfilePath, "%s", profile.c_str());
    const std::string other = OtherValue();
    const HINI hini = PrfOpenProfile(NULLHANDLE, profile.c_str());
    ASSERT_TRUE(PrfWriteProfileData(hini, "Editor", "Window", other.data(), kOtherValueSize));
    ASSERT_TRUE(SaveOptions(NULLHANDLE, SeriesRecord(0)));

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> microseconds(0, 15000);
    u32 last = 0;
    for (int run = 0; run < kRuns; ++run) {
        int output = -1;
        const pid_t saver = StartSaver(profile, &output);
        ASSERT_GT(saver, 0);
        // Once it saves, let it go on for a while, then kill it.
        char started = 0;
        const bool saving = ::read(output, &started, 1) == 1;
        ::close(output);
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
        ::kill(saver, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(saver, &status, 0), saver);
        ASSERT_TRUE(saving) << "the saver ended before it saved: status " << status;
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver failed: status " << status;

        ULONG size = 0;
        ASSERT_TRUE(PrfQueryProfileSize(hini, kProfileApplication, kProfileOptionsKey, &size))
            << "run " << run << ", seed " << seed;
        ASSERT_EQ(size, kOptionsRecordSize);
        OptionsRecord record = SeriesRecord(0xDEAD);
        ReadOptions(NULLHANDLE, &record);
        ASSERT_TRUE(IsSeriesRecord(record)) << "run " << run << ", seed " << seed;
        ASSERT_GT(SeriesNumber(record), last) << "an older record came back; seed " << seed;
        last = SeriesNumber(record);

        std::string kept(kOtherValueSize, '\0');
        ULONG length = kOtherValueSize;
        ASSERT_TRUE(PrfQueryProfileData(hini, "Editor", "Window", kept.data(), &length));
        ASSERT_EQ(length, kOtherValueSize);
        ASSERT_TRUE(kept == other) << "run " << run << ", seed " << seed;
    }
    PrfCloseProfile(hini);
}

}  // namespace
