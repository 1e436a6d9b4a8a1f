// Profile data in a file: values written and read back, every other value
// of the file kept, files that are no profile left alone, and writes that
// never leave a half-written profile.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/api/pm_prf.h"
#include "support/temp_file.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own and an open handle to a profile in it that does not exist
// yet. Tests change the file behind the handle's back with WriteWholeFile, which works only
// because reads and writes go to the file as it is at that moment.
class ProfileStoreTest : public ::testing::Test {
protected:
    void SetUp() override { hini_ = PrfOpenProfile(NULLHANDLE, path_.c_str()); }
    void TearDown() override { PrfCloseProfile(hini_); }

    // The size is passed along, so NUL bytes inside a value are kept. A plain literal given as
    // value still ends at its first NUL, and such values need a std::string with an explicit
    // length.
    bool Write(PCSZ app, PCSZ key, const std::string& value) {
        return PrfWriteProfileData(hini_, app, key, value.data(), static_cast<ULONG>(value.size()));
    }
    // The value, or "(none)".
    std::string Read(PCSZ app, PCSZ key) {
        char buffer[256];
        // Goes in as the room in the buffer and comes back as the number of bytes copied. The
        // bytes carry no terminator, so the string is built from that length. Values beyond 256
        // bytes would come back cut.
        ULONG length = sizeof buffer;
        if (!PrfQueryProfileData(hini_, app, key, buffer, &length)) return "(none)";
        return std::string(buffer, length);
    }
    // A write prepares the new contents under this name beside the profile. Once a write has
    // ended, well or badly, nothing should be left there.
    bool NewFileLeft() const { return fs::exists(path_ + ".new"); }

    TempDir dir_;
    // Must stay declared after dir_, since members are initialised in order of declaration and
    // this one asks dir_ for its path.
    std::string path_ = dir_.File("MOSS.INI");
    HINI hini_ = NULLHANDLE;
};

TEST_F(ProfileStoreTest, TheFirstWriteMakesTheFileAndReadsGiveTheValueBack) {
    EXPECT_EQ(Read("Tomelens", "Options"), "(none)");
    EXPECT_FALSE(fs::exists(path_)) << "opening and reading make no file";
    // The length 3 is needed because the first byte is a NUL. In the file the bytes 00, 01 and ff
    // become the digits 0001ff.
    ASSERT_TRUE(Write("Tomelens", "Options", std::string("\x00\x01\xff", 3)));
    EXPECT_EQ(Read("Tomelens", "Options"), std::string("\x00\x01\xff", 3));
    ULONG size = 0;
    ASSERT_TRUE(PrfQueryProfileSize(hini_, "Tomelens", "Options", &size));
    EXPECT_EQ(size, 3u);
    EXPECT_NE(ReadWholeFile(path_).find("[Tomelens]\nOptions = 0001ff\n"), std::string::npos)
        << ReadWholeFile(path_);
    EXPECT_FALSE(NewFileLeft());

    // A smaller buffer gets the start of the value, and says how much.
    char two[2] = {};
    ULONG length = sizeof two;
    // Two of the three stored bytes fit. The call still succeeds, and length tells how many bytes
    // were copied, not how many are stored.
    ASSERT_TRUE(PrfQueryProfileData(hini_, "Tomelens", "Options", two, &length));
    EXPECT_EQ(length, 2u);
    EXPECT_EQ(std::string(two, 2), std::string("\x00\x01", 2));

    EXPECT_EQ(Read("Tomelens", "Other"), "(none)");
    EXPECT_EQ(Read("Other", "Options"), "(none)");
}

TEST_F(ProfileStoreTest, AWriteKeepsEveryOtherApplicationKeyAndLine) {
    // Mixes what a careless rewrite would lose: a comment, a blank line, a line ending in a
    // carriage return, and applications before and after the one that is changed.
    const std::string before =
        "; my notes\n"
        "[Editor]\n"
        "Window = 0102030405\n"
        "\n"
        "[Tomelens]\n"
        "Options = 00\n"
        "Other = abcd\r\n"
        "[Zeta]\n"
        "z = ee\n";
    WriteWholeFile(path_, before);
    ASSERT_TRUE(Write("Tomelens", "Options", "\x11\x22"));
    std::string expected = before;
    // "Options = 00" is 12 characters long, so only that text is exchanged and its line feed
    // stays. Comparing the whole file then covers every other byte.
    expected.replace(expected.find("Options = 00"), 12, "Options = 1122");
    EXPECT_EQ(ReadWholeFile(path_), expected);
    EXPECT_EQ(Read("Editor", "Window"), "\x01\x02\x03\x04\x05");
    EXPECT_EQ(Read("Tomelens", "Other"), "\xab\xcd");
}

TEST_F(ProfileStoreTest, AFileThatIsNoProfileReadsAsNoEntryAndIsNeverWritten) {
    // One bad line spoils the whole file: in the third case the value itself is well formed, but
    // the application appears twice. The length 25 keeps the NUL bytes of the first case.
    const std::string cases[] = {
        std::string("\xff\xff\xff\xff\x14\x00\x00\x00Tomelens\x00Options\x00", 25),  // binary
        "[Tomelens]\nOptions = not hex\n",
        "[Tomelens]\nOptions = 00\n[Tomelens]\n",
        "<html>\n<body>\n",
    };
    for (const std::string& bytes : cases) {
        WriteWholeFile(path_, bytes);
        EXPECT_EQ(Read("Tomelens", "Options"), "(none)") << bytes;
        EXPECT_FALSE(Write("Tomelens", "Options", "\x01")) << bytes;
        // A null key asks for the removal of the whole application. This is refused as well, since
        // writing back a file that could not be understood would lose what it holds.
        EXPECT_FALSE(PrfWriteProfileData(hini_, "Tomelens", nullptr, nullptr, 0)) << bytes;
        EXPECT_EQ(ReadWholeFile(path_), bytes);
        EXPECT_FALSE(NewFileLeft());
    }
}

TEST_F(ProfileStoreTest, WhereNoFileCanBeWrittenTheWriteFailsAndChangesNothing) {
    // A directory takes the profile's place, so there is no file to read and none that could be
    // replaced.
    fs::create_directory(path_);
    EXPECT_EQ(Read("Tomelens", "Options"), "(none)");
    EXPECT_FALSE(Write("Tomelens", "Options", "\x01"));
    EXPECT_TRUE(fs::is_directory(path_));
    fs::remove(path_);

    // No new file can be made beside the profile.
    WriteWholeFile(path_, "[Tomelens]\nOptions = 01\n");
    // A directory under the .new name keeps the writer from making its file there. It must then
    // give up with the old profile untouched, not write into the profile directly.
    fs::create_directory(path_ + ".new");
    EXPECT_FALSE(Write("Tomelens", "Options", "\x02"));
    EXPECT_EQ(Read("Tomelens", "Options"), "\x01");
    fs::remove(path_ + ".new");

    // Permission bits do not hold root back, so the write below would succeed and the check would
    // fail.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    // Mode 0555 lets the folder be read but no entry be made in it. It is set back to 0755
    // afterwards, because nothing could be removed from the folder otherwise.
    ASSERT_EQ(::chmod(dir_.path().c_str(), 0555), 0);
    EXPECT_FALSE(Write("Tomelens", "Options", "\x02"));
    ::chmod(dir_.path().c_str(), 0755);
    EXPECT_EQ(Read("Tomelens", "Options"), "\x01");
}

TEST_F(ProfileStoreTest, AWriteThatWouldMakeTheFileTooLargeToReadIsRefused) {
    const std::string big(60000, '\x5a');  // 120000 bytes of hexadecimal each
    // Counts the accepted writes k0, k1 and so on up to the first refusal, which makes stored - 1
    // the number of the last key kept. The bound of 20 ends the loop if no write is refused.
    int stored = 0;
    while (stored < 20 && Write("Big", ("k" + std::to_string(stored)).c_str(), big)) ++stored;
    EXPECT_GT(stored, 1);
    EXPECT_LT(stored, 20);
    // Everything that was stored can still be read.
    ULONG size = 0;
    // Asks for the size alone, as 60000 bytes do not fit the buffer in Read.
    EXPECT_TRUE(PrfQueryProfileSize(hini_, "Big", ("k" + std::to_string(stored - 1)).c_str(), &size));
    EXPECT_EQ(size, big.size());
    // The refusal concerned that one value. The file is still a valid profile below the limit, and
    // a value of one byte fits in.
    EXPECT_TRUE(Write("Tomelens", "Options", "\x01"));
}

TEST_F(ProfileStoreTest, KeysAndApplicationsCanBeRemoved) {
    // Null data asks for the removal of one key. Removing what is not there counts as success,
    // even without a file.
    EXPECT_TRUE(PrfWriteProfileData(hini_, "Tomelens", "Options", nullptr, 0));
    EXPECT_FALSE(fs::exists(path_)) << "removing from no file makes none";
    ASSERT_TRUE(Write("Tomelens", "Options", "\x01"));
    ASSERT_TRUE(Write("Tomelens", "Other", "\x02"));
    ASSERT_TRUE(Write("Editor", "Window", "\x03"));
    ASSERT_TRUE(PrfWriteProfileData(hini_, "Tomelens", "Options", nullptr, 0));
    EXPECT_EQ(Read("Tomelens", "Options"), "(none)");
    EXPECT_EQ(Read("Tomelens", "Other"), "\x02");
    // With a null key as well, the application goes with all its remaining keys, while Editor
    // stays.
    ASSERT_TRUE(PrfWriteProfileData(hini_, "Tomelens", nullptr, nullptr, 0));
    EXPECT_EQ(Read("Tomelens", "Other"), "(none)");
    EXPECT_EQ(Read("Editor", "Window"), "\x03");
}

TEST_F(ProfileStoreTest, AProfileBehindALinkIsWrittenWhereItLies) {
    const std::string real = dir_.File("real.ini");
    WriteWholeFile(real, "[Editor]\nWindow = 01\n");
    ASSERT_EQ(::symlink(real.c_str(), path_.c_str()), 0);
    ASSERT_TRUE(Write("Tomelens", "Options", "\x05"));
    // Putting the new file in place of path_ itself would turn the link into a plain file and
    // leave real.ini with the old contents. The writer has to follow the link first.
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(Read("Tomelens", "Options"), "\x05");
    EXPECT_NE(ReadWholeFile(real).find("Options = 05"), std::string::npos);
}

TEST_F(ProfileStoreTest, TheFileKeepsItsPermissions) {
    // An empty file counts as a profile, so the write is accepted and there is a mode to preserve.
    WriteWholeFile(path_, "");
    // Under the common umask of 022 a newly made file gets 0644, so finding 0640 after the write
    // means that the mode was carried over.
    ASSERT_EQ(::chmod(path_.c_str(), 0640), 0);
    ASSERT_TRUE(Write("Tomelens", "Options", "\x01"));
    struct stat info {};
    ASSERT_EQ(::stat(path_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(ProfileStoreTest, WhatAnInterruptedWriteLeftIsTakenOverByTheNext) {
    WriteWholeFile(path_, "[Tomelens]\nOptions = 01\n");
    // Cut off before the last digit, this text is no valid profile. Reading must ignore it, and
    // the next write must start it afresh instead of appending to it.
    WriteWholeFile(path_ + ".new", "[Tomelens]\nOptions = 0");  // killed half way
    EXPECT_EQ(Read("Tomelens", "Options"), "\x01");
    ASSERT_TRUE(Write("Tomelens", "Options", "\x02"));
    EXPECT_EQ(ReadWholeFile(path_), "[Tomelens]\nOptions = 02\n");
    EXPECT_FALSE(NewFileLeft());
}

TEST_F(ProfileStoreTest, BadHandlesAndNamesDoNothing) {
    EXPECT_EQ(PrfOpenProfile(NULLHANDLE, nullptr), NULLHANDLE);
    EXPECT_EQ(PrfOpenProfile(NULLHANDLE, ""), NULLHANDLE);
    EXPECT_FALSE(Write("", "Options", "\x01"));
    EXPECT_FALSE(Write("Tomelens", "", "\x01"));
    EXPECT_FALSE(PrfWriteProfileData(hini_, nullptr, "Options", "\x01", 1));
    EXPECT_FALSE(fs::exists(path_));
    // Opening the same path again gives a handle of its own, so closing it leaves hini_ usable.
    const HINI other = PrfOpenProfile(NULLHANDLE, path_.c_str());
    EXPECT_NE(other, hini_);
    EXPECT_TRUE(PrfCloseProfile(other));
    // A closed handle is no longer known: closing, writing and reading through it all fail.
    EXPECT_FALSE(PrfCloseProfile(other));
    EXPECT_FALSE(PrfWriteProfileData(other, "Tomelens", "Options", "\x01", 1));
    ULONG length = 1;
    char byte = 0;
    EXPECT_FALSE(PrfQueryProfileData(other, "Tomelens", "Options", &byte, &length));
}

// Two programs saving at the same time: each one's values survive.
TEST_F(ProfileStoreTest, WritersAtTheSameTimeLoseNoValue) {
    constexpr int kKeysEach = 40;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        // Separate processes, each opening the profile itself, so the writers can be kept apart
        // only by something that works between processes.
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            const HINI hini = PrfOpenProfile(NULLHANDLE, path_.c_str());
            // Test results noted in the child never reach the parent, so failures are counted and
            // reported through the exit status. Leaving by _exit skips destructors, and the child
            // does not clean up the folder the parent still uses.
            int failures = 0;
            for (int i = 0; i < kKeysEach; ++i) {
                const std::string key = "k" + std::to_string(c) + "-" + std::to_string(i);
                failures += PrfWriteProfileData(hini, "Tomelens", key.c_str(), "\x07", 1) ? 0 : 1;
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child ended by a signal has no exit status, so WIFEXITED is asked first.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kKeysEach; ++i) {
            const std::string key = "k" + std::to_string(c) + "-" + std::to_string(i);
            // All 80 keys must be there, 40 from each child. If both read the same old file and
            // replaced it in turn, the second would drop the key the first had just added.
            EXPECT_EQ(Read("Tomelens", key.c_str()), "\x07") << key;
        }
    EXPECT_FALSE(NewFileLeft());
}

}  // namespace
