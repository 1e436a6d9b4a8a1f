// The options in the profile: read at start-up, saved on command.
#include "options/options_profile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "options/support_files.h"
#include "platform/api/pm_prf.h"
#include "save_series.h"
#include "support/temp_file.h"

namespace {

namespace fs = std::filesystem;

// ReadOptions and SaveOptions find the profile through the global ProfilePath, not through an
// argument. SetUp therefore points it into a directory that belongs to the single test, so no test
// sees what another one saved.
class OptionsProfileTest : public ::testing::Test {
protected:
    void SetUp() override { UseProfile(dir_.File("MOSS.INI")); }
    void UseProfile(const std::string& path) {
        std::snprintf(ProfilePath, sizeof ProfilePath, "%s", path.c_str());
    }
    bool Equal(const OptionsRecord& a, const OptionsRecord& b) {
        // All bytes count, also those behind the face name's closing zero, which a string
        // comparison would pass over.
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    // Stores `bytes` as the options value, as another version might have.
    void StoreRaw(const std::string& bytes) {
        const HINI hini = PrfOpenProfile(NULLHANDLE, ProfilePath);
        ASSERT_TRUE(PrfWriteProfileData(hini, kProfileApplication, kProfileOptionsKey, bytes.data(),
                                        static_cast<ULONG>(bytes.size())));
        PrfCloseProfile(hini);
    }

    TempDir dir_;
};

TEST_F(OptionsProfileTest, WithoutAProfileOrItsEntryTheRecordStaysAsItWas) {
    const OptionsRecord before = SeriesRecord(5);
    OptionsRecord record = before;
    ReadOptions(NULLHANDLE, &record);
    EXPECT_TRUE(Equal(record, before));
    EXPECT_FALSE(fs::exists(ProfilePath)) << "reading makes no profile";

    const HINI hini = PrfOpenProfile(NULLHANDLE, ProfilePath);
    // Now the profile and the application's section exist and only the options key is missing.
    ASSERT_TRUE(PrfWriteProfileData(hini, kProfileApplication, "Other", "\x01", 1));
    PrfCloseProfile(hini);
    ReadOptions(NULLHANDLE, &record);
    EXPECT_TRUE(Equal(record, before));
}

// Save, change, restart: what was saved comes back; a change made after the
// save lived only in the ended run's record.
TEST_F(OptionsProfileTest, ASavedRecordComesBackAtTheNextStart) {
    const OptionsRecord saved = SeriesRecord(42);
    ASSERT_TRUE(SaveOptions(NULLHANDLE, saved));

    // The record starts from the defaults, so the saved values can only have come from the
    // profile.
    OptionsRecord nextRun = CurrentOptions;  // as a new run starts
    ReadOptions(NULLHANDLE, &nextRun);
    EXPECT_TRUE(Equal(nextRun, saved));
    // The hex digits are the record's bytes, low byte first: 42 is 2a000000, -42 is d6ffffff, the
    // point size is 2a00, and the inverted 42, 0xFFD5, is d5ff.
    EXPECT_NE(ReadWholeFile(ProfilePath).find("[Tomelens]\nOptions = 2a000000d6ffffff2a00d5ff"),
              std::string::npos)
        << ReadWholeFile(ProfilePath);
}

// Bytes 45 to 71 are never written by the program: a record read from the
// profile goes back with them unchanged.
TEST_F(OptionsProfileTest, TheFaceNamesLastBytesGoBackAsTheyCame) {
    // The face name starts at offset 12, so byte 45 is its byte 33. The filler runs from 0xAD to
    // 0xC7 and is never zero, so a save that cleared the tail would show.
    std::string stored(kOptionsRecordSize, '\0');
    stored[4] = 7;
    std::memcpy(&stored[12], "Mono", 4);
    for (std::size_t i = 45; i < kOptionsRecordSize; ++i) stored[i] = static_cast<char>(0x80 + i);
    StoreRaw(stored);
    OptionsRecord record = CurrentOptions;
    ReadOptions(NULLHANDLE, &record);
    ASSERT_TRUE(SaveOptions(NULLHANDLE, record));

    const HINI hini = PrfOpenProfile(NULLHANDLE, ProfilePath);
    std::string back(kOptionsRecordSize, '\0');
    // The length works both ways: it goes in as the room in the buffer and comes back as the size
    // of the value.
    ULONG length = kOptionsRecordSize;
    ASSERT_TRUE(PrfQueryProfileData(hini, kProfileApplication, kProfileOptionsKey, back.data(), &length));
    PrfCloseProfile(hini);
    EXPECT_EQ(back, stored);
}

// A value of another length is no record this program wrote.
TEST_F(OptionsProfileTest, AValueOfAnotherLengthIsNotTaken) {
    // 71 and 73 lie on either side of the valid 72. A short value must not be copied in part
    // either: four bytes would already replace the background.
    for (std::size_t size : {0, 4, 71, 73, 200}) {
        StoreRaw(std::string(size, '\x11'));
        const OptionsRecord before = SeriesRecord(9);
        OptionsRecord record = before;
        ReadOptions(NULLHANDLE, &record);
        EXPECT_TRUE(Equal(record, before)) << size;
    }
}

TEST_F(OptionsProfileTest, AnotherApplicationsEntriesSurviveASave) {
    // This handle stays open across both saves, and the queries below go through it. The first
    // save adds the options key and the second replaces it; neither may touch the entries beside
    // it.
    const HINI hini = PrfOpenProfile(NULLHANDLE, ProfilePath);
    ASSERT_TRUE(PrfWriteProfileData(hini, "Editor", "Window", "\x01\x02", 2));
    ASSERT_TRUE(PrfWriteProfileData(hini, kProfileApplication, "Other", "\x03", 1));
    ASSERT_TRUE(SaveOptions(NULLHANDLE, SeriesRecord(1)));
    ASSERT_TRUE(SaveOptions(NULLHANDLE, SeriesRecord(2)));
    char value[4] = {};
    ULONG length = sizeof value;
    ASSERT_TRUE(PrfQueryProfileData(hini, "Editor", "Window", value, &length));
    EXPECT_EQ(std::string(value, length), "\x01\x02");
    // The query before set this to 2, the size of the value it found, so the full room has to be
    // given again.
    length = sizeof value;
    ASSERT_TRUE(PrfQueryProfileData(hini, kProfileApplication, "Other", value, &length));
    EXPECT_EQ(std::string(value, length), "\x03");
    PrfCloseProfile(hini);
    OptionsRecord record{};
    ReadOptions(NULLHANDLE, &record);
    EXPECT_TRUE(Equal(record, SeriesRecord(2)));
}

TEST_F(OptionsProfileTest, TheFirstSaveMakesTheConfigurationDirectory) {
    // Neither `config` nor `tomelens` exists yet in the fresh directory, so the save has to make
    // both before it can write.
    UseProfile(dir_.File("config/tomelens/MOSS.INI"));
    ASSERT_TRUE(SaveOptions(NULLHANDLE, SeriesRecord(3)));
    OptionsRecord record{};
    ReadOptions(NULLHANDLE, &record);
    EXPECT_TRUE(Equal(record, SeriesRecord(3)));
}

TEST_F(OptionsProfileTest, ASaveOverAFileThatIsNoProfileKeepsTheFileAndFails) {
    // The section and key look right, but the value is not in the form the profile stores. Reading
    // leaves the record alone, and the save must report failure instead of replacing text it
    // cannot read.
    const std::string foreign = "[Tomelens]\nOptions=bright\n";
    std::ofstream(ProfilePath, std::ios::binary) << foreign;
    OptionsRecord record = SeriesRecord(4);
    ReadOptions(NULLHANDLE, &record);
    EXPECT_TRUE(Equal(record, SeriesRecord(4)));
    EXPECT_FALSE(SaveOptions(NULLHANDLE, record));
    EXPECT_EQ(ReadWholeFile(ProfilePath), foreign);
}

}  // namespace
