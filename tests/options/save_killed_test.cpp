// A save killed at any moment (kill -9) leaves the profile whole: the record
// saved before or the one being saved, and every other entry as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <random>
#include <string>

#include "options/options_profile.h"
#include "options/support_files.h"
#include "platform/api/pm_prf.h"
#include "save_series.h"
#include "support/killed_saver.h"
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
        // Once it saves, let it go on for a while, then kill it.
        const KilledSave save = KillWhileSaving(OPTIONS_SAVER, profile, microseconds(random));
        ASSERT_TRUE(save.ran);
        ASSERT_TRUE(save.began) << "the saver ended before it saved: status " << save.status;
        ASSERT_TRUE(WIFSIGNALED(save.status)) << "the saver failed: status " << save.status;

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
