// Profile data in a file: values written and read back, every other value
// of the file kept, files that are no profile left alone, and writes that
// never leave a half-written profile.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/api/pm_prf.h"
#include "support/full_disk.h"
#include "support/temp_file.h"

namespace {

namespace fs = std::filesystem;

// Writes, reads and removes profile entries in a real file within a temporary folder, and checks
// the results both through the profile calls and in the bytes on disk. The profile does not exist
// at first, so each test sets up the file, link, pipe or folder it needs at that path. The name
// with ".new" added matters as much as the profile's own: it is where a save is prepared and where
// the lock is held, and it should be gone after a successful save. Forked children serve as rival
// writers and as a guard against calls that block, and they report through their exit status.
class ProfileStoreTest : public ::testing::Test {
protected:
    // The handle is opened before there is a file. Tests put files at the path afterwards, so
    // reads and writes have to go by what is on disk at the time of the call.
    void SetUp() override { hini_ = PrfOpenProfile(NULLHANDLE, path_.c_str()); }
    void TearDown() override { PrfCloseProfile(hini_); }

    // The length comes from the string, so zero bytes within a value are written too. A null
    // value, which removes a key, cannot be passed this way, so the tests for removal make the
    // call directly.
    bool Write(PCSZ app, PCSZ key, const std::string& value) {
        return PrfWriteProfileData(hini_, app, key, value.data(), static_cast<ULONG>(value.size()));
    }
    // The value, or "(none)".
    std::string Read(PCSZ app, PCSZ key) {
        char buffer[256];
        // On the way in this is the room in the buffer, on the way out the number of bytes filled.
        // A value longer than 256 bytes would come back cut.
        ULONG length = sizeof buffer;
        if (!PrfQueryProfileData(hini_, app, key, buffer, &length)) return "(none)";
        return std::string(buffer, length);
    }
    bool NewFileLeft() const { return fs::exists(path_ + ".new"); }

    // Declared before path_, which is initialised from it.
    TempDir dir_;
    std::string path_ = dir_.File("MOSS.INI");
    HINI hini_ = NULLHANDLE;
};

TEST_F(ProfileStoreTest, TheFirstWriteMakesTheFileAndReadsGiveTheValueBack) {
    EXPECT_EQ(Read("Tomelens", "Options"), "(none)");
    EXPECT_FALSE(fs::exists(path_)) << "opening and reading make no file";
    // The length of 3 is given because the value starts with a zero byte, at which a string made
    // from the bare literal would end.
    ASSERT_TRUE(Write("Tomelens", "Options", std::string("\x00\x01\xff", 3)));
    EXPECT_EQ(Read("Tomelens", "Options"), std::string("\x00\x01\xff", 3));
    ULONG size = 0;
    ASSERT_TRUE(PrfQueryProfileSize(hini_, "Tomelens", "Options", &size));
    EXPECT_EQ(size, 3u);
    // On disk a value is two lowercase hexadecimal digits for each byte, so 00 01 ff is written as
    // 0001ff.
    EXPECT_NE(ReadWholeFile(path_).find("[Tomelens]\nOptions = 0001ff\n"), std::string::npos)
        << ReadWholeFile(path_);
    EXPECT_FALSE(NewFileLeft());

    // A smaller buffer gets the start of the value, and says how much.
    char two[2] = {};
    // Two bytes of room for a value of three: the call still succeeds, and the length it sets is
    // what was copied, not the value's full size.
    ULONG length = sizeof two;
    ASSERT_TRUE(PrfQueryProfileData(hini_, "Tomelens", "Options", two, &length));
    EXPECT_EQ(length, 2u);
    EXPECT_EQ(std::string(two, 2), std::string("\x00\x01", 2));

    EXPECT_EQ(Read("Tomelens", "Other"), "(none)");
    EXPECT_EQ(Read("Other", "Options"), "(none)");
}

TEST_F(ProfileStoreTest, AWriteKeepsEveryOtherApplicationKeyAndLine) {
    // Holds what a careless rewrite would lose: a comment, an empty line, a line ending in a
    // carriage return, and sections before and after the one written to.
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
    // "Options = 00" is 12 characters long, and nothing but this stretch may differ after the
    // write.
    expected.replace(expected.find("Options = 00"), 12, "Options = 1122");
    EXPECT_EQ(ReadWholeFile(path_), expected);
    EXPECT_EQ(Read("Editor", "Window"), "\x01\x02\x03\x04\x05");
    EXPECT_EQ(Read("Tomelens", "Other"), "\xab\xcd");
}

TEST_F(ProfileStoreTest, AFileThatIsNoProfileReadsAsNoEntryAndIsNeverWritten) {
    // Bytes that are no text, a value that is not hexadecimal, a section that appears twice, and
    // lines that are neither section nor entry. The length of 25 keeps the zero bytes of the first
    // case.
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
        // Removing an application rewrites the file as well, so it has to be refused in the same
        // way.
        EXPECT_FALSE(PrfWriteProfileData(hini_, "Tomelens", nullptr, nullptr, 0)) << bytes;
        EXPECT_EQ(ReadWholeFile(path_), bytes);
        EXPECT_FALSE(NewFileLeft());
    }
}

TEST_F(ProfileStoreTest, WhereNoFileCanBeWrittenTheWriteFailsAndChangesNothing) {
    // A folder in the profile's place can neither be read as a profile nor replaced by one.
    fs::create_directory(path_);
    EXPECT_EQ(Read("Tomelens", "Options"), "(none)");
    EXPECT_FALSE(Write("Tomelens", "Options", "\x01"));
    EXPECT_TRUE(fs::is_directory(path_));
    fs::remove(path_);

    // No new file can be made beside the profile.
    WriteWholeFile(path_, "[Tomelens]\nOptions = 01\n");
    // A folder now holds the name the new file needs. The save must fail before it touches the
    // profile, which stays readable.
    fs::create_directory(path_ + ".new");
    EXPECT_FALSE(Write("Tomelens", "Options", "\x02"));
    EXPECT_EQ(Read("Tomelens", "Options"), "\x01");
    fs::remove(path_ + ".new");

    // Permission bits do not hold root back, so the rest would prove nothing there.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    // A folder without write permission lets its files be read but takes no new ones.
    ASSERT_EQ(::chmod(dir_.path().c_str(), 0555), 0);
    EXPECT_FALSE(Write("Tomelens", "Options", "\x02"));
    ::chmod(dir_.path().c_str(), 0755);
    EXPECT_EQ(Read("Tomelens", "Options"), "\x01");
}

TEST_F(ProfileStoreTest, AWriteThatWouldMakeTheFileTooLargeToReadIsRefused) {
    // Twenty such values would need about 2.4 million digits, so the limit is expected to lie
    // somewhere between two values and twenty.
    const std::string big(60000, '\x5a');  // 120000 bytes of hexadecimal each
    int stored = 0;
    while (stored < 20 && Write("Big", ("k" + std::to_string(stored)).c_str(), big)) ++stored;
    EXPECT_GT(stored, 1);
    // Shows that the loop ended on a refused write and not on its own bound.
    EXPECT_LT(stored, 20);
    // Everything that was stored can still be read.
    ULONG size = 0;
    EXPECT_TRUE(PrfQueryProfileSize(hini_, "Big", ("k" + std::to_string(stored - 1)).c_str(), &size));
    EXPECT_EQ(size, big.size());
    // A refusal leaves the profile usable: an entry small enough to fit is still taken.
    EXPECT_TRUE(Write("Tomelens", "Options", "\x01"));
}

TEST_F(ProfileStoreTest, KeysAndApplicationsCanBeRemoved) {
    // A null value removes one key. A null key, further down, removes the whole application with
    // all that is left in it.
    EXPECT_TRUE(PrfWriteProfileData(hini_, "Tomelens", "Options", nullptr, 0));
    EXPECT_FALSE(fs::exists(path_)) << "removing from no file makes none";
    ASSERT_TRUE(Write("Tomelens", "Options", "\x01"));
    ASSERT_TRUE(Write("Tomelens", "Other", "\x02"));
    ASSERT_TRUE(Write("Editor", "Window", "\x03"));
    ASSERT_TRUE(PrfWriteProfileData(hini_, "Tomelens", "Options", nullptr, 0));
    EXPECT_EQ(Read("Tomelens", "Options"), "(none)");
    EXPECT_EQ(Read("Tomelens", "Other"), "\x02");
    ASSERT_TRUE(PrfWriteProfileData(hini_, "Tomelens", nullptr, nullptr, 0));
    EXPECT_EQ(Read("Tomelens", "Other"), "(none)");
    EXPECT_EQ(Read("Editor", "Window"), "\x03");
}

// Runs `check` in a child process that the alarm ends after a few seconds:
// true when it returned true there. A read or write that waits for ever
// ends the child, not the test.
bool EndsWithin(const std::function<bool()>& check) {
    const pid_t child = ::fork();
    if (child < 0) return false;
    // An alarm nobody handles ends the process, which breaks off a call that blocks. Leaving
    // through _exit skips destructors and exit handlers, so the child does not clean up what still
    // belongs to the parent.
    if (child == 0) {
        ::alarm(5);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by the alarm did not exit by itself, so it counts as false, like a check that
    // failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Tells why the last call on this handle failed. It has to be asked in the process that made the
// call, as a child's record does not reach its parent.
PRFERRINFO LastError(HINI hini) {
    PRFERRINFO info{};
    EXPECT_TRUE(PrfQueryLastError(hini, &info));
    return info;
}

// The profile may lie in a folder of guides: a link there named "MOSS.INI"
// or "MOSS.INI.new" is never read or written through, a dangling one makes
// nothing where it points, and a pipe holds nothing up.
TEST_F(ProfileStoreTest, OnlyRegularFilesThatAreNoLinksAreReadOrWritten) {
    // Where the links lead: a valid profile, so that a read through a link would show up as a
    // value and a write through it as changed bytes.
    const std::string real = dir_.File("real.ini");
    const std::string profile = "[Tomelens]\nOptions = 01\n";
    // One obstacle, made by `make`, with the expected reason. The newFile flag says whether the
    // obstacle is the file beside the profile (TRUE) or the profile itself (FALSE).
    const struct Case {
        const char* what;
        std::function<void()> make;
        ULONG reason;
        BOOL newFile;
    } cases[] = {
        {"the profile a link", [&] { ::symlink(real.c_str(), path_.c_str()); }, PRFERR_SYMBOLIC_LINK, FALSE},
        {"the profile a dangling link", [&] { ::symlink(dir_.File("made").c_str(), path_.c_str()); },
         PRFERR_SYMBOLIC_LINK, FALSE},
        {"the profile a pipe", [&] { ::mkfifo(path_.c_str(), 0644); }, PRFERR_NOT_A_FILE, FALSE},
        {"the new file a link", [&] {
             WriteWholeFile(path_, profile);
             ::symlink(real.c_str(), (path_ + ".new").c_str());
         }, PRFERR_SYMBOLIC_LINK, TRUE},
        {"the new file a dangling link", [&] {
             WriteWholeFile(path_, profile);
             ::symlink(dir_.File("made").c_str(), (path_ + ".new").c_str());
         }, PRFERR_SYMBOLIC_LINK, TRUE},
        {"the new file a pipe", [&] {
             WriteWholeFile(path_, profile);
             ::mkfifo((path_ + ".new").c_str(), 0644);
         }, PRFERR_NOT_A_FILE, TRUE},
    };
    for (const Case& c : cases) {
        // Removes a link itself and not its target, and is no error when nothing is there, as in
        // the first round.
        fs::remove(path_);
        fs::remove(path_ + ".new");
        WriteWholeFile(real, profile);
        c.make();
        // is_regular_file follows links, so a link to a real file would pass it. The link is
        // therefore ruled out first.
        const bool profileIsReal = !fs::is_symlink(path_) && fs::is_regular_file(path_);
        // An obstacle at the ".new" name concerns saving alone, and the profile must still give
        // its value.
        EXPECT_TRUE(EndsWithin([&] { return Read("Tomelens", "Options") == (profileIsReal ? "\x01" : "(none)"); }))
            << c.what;
        // The write and the question for its error run in the same child, because the error is
        // kept in that process's memory.
        EXPECT_TRUE(EndsWithin([&] {
            const bool written = Write("Tomelens", "Options", "\x02");
            const PRFERRINFO why = LastError(hini_);
            return !written && why.reason == c.reason && why.newFile == c.newFile;
        })) << c.what;
        EXPECT_EQ(ReadWholeFile(real), profile) << c.what;
        // Opening a dangling link in order to create a file would make its target.
        EXPECT_FALSE(fs::exists(dir_.File("made"))) << c.what;
        if (profileIsReal) {
            EXPECT_EQ(ReadWholeFile(path_), profile) << c.what;
        }
    }
}

// A read-only profile is read-only whoever runs the program, root too.
TEST_F(ProfileStoreTest, AReadOnlyProfileIsReadButNeverReplaced) {
    WriteWholeFile(path_, "[Tomelens]\nOptions = 01\n");
    // Putting a new file in the old one's place needs write permission on the folder, not on the
    // file. The file's own mode would not stop a save, so it has to be looked at.
    ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
    EXPECT_EQ(Read("Tomelens", "Options"), "\x01");
    EXPECT_FALSE(Write("Tomelens", "Options", "\x02"));
    EXPECT_EQ(LastError(hini_).reason, PRFERR_READ_ONLY);
    EXPECT_EQ(ReadWholeFile(path_), "[Tomelens]\nOptions = 01\n");
    EXPECT_FALSE(NewFileLeft());
    struct stat info {};
    ASSERT_EQ(::stat(path_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);
}

// Another writer that keeps the lock (stopped, or hung on a dead network
// disk) costs a save a short wait, not the window for good.
TEST_F(ProfileStoreTest, ALockHeldTooLongFailsTheWriteAfterTheWait) {
    WriteWholeFile(path_, "[Tomelens]\nOptions = 01\n");
    // Through this pipe the holder says that it has the lock. Without it the write below could
    // come first and succeed.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // The lock is on the ".new" file, not on the profile, so reading goes on while a writer
        // holds it.
        const int fd = ::open((path_ + ".new").c_str(), O_RDWR | O_CREAT, 0644);
        ::flock(fd, LOCK_EX);
        (void)!::write(ready[1], "x", 1);
        ::sleep(3);  // then the lock goes with the process
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    // The wait has to end well before the holder's three seconds do, or the write would get the
    // lock after all.
    PrfSetLockWait(200);
    EXPECT_FALSE(Write("Tomelens", "Options", "\x02"));
    EXPECT_EQ(LastError(hini_).reason, PRFERR_LOCKED);
    EXPECT_EQ(Read("Tomelens", "Options"), "\x01");
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // The lock went with the killed process, but its ".new" file is still there. The write takes
    // it over and succeeds.
    EXPECT_TRUE(Write("Tomelens", "Options", "\x02"));
    EXPECT_EQ(Read("Tomelens", "Options"), "\x02");
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(ProfileStoreTest, OnAFullDiskTheProfileStaysWhole) {
    FullDisk disk(dir_.File("disk"));
    const std::string path = disk.File("MOSS.INI");
    const std::string before = "[Tomelens]\nOptions = 01\n";
    WriteWholeFile(path, before);
    // The disk is filled after the profile is in place, so that only the save runs out of room.
    disk.Fill(0);
    // The fixture's handle belongs to the profile in the temporary folder, so the one on the full
    // disk needs its own.
    const HINI hini = PrfOpenProfile(NULLHANDLE, path.c_str());
    const std::string big(30000, 'x');
    EXPECT_FALSE(PrfWriteProfileData(hini, "Tomelens", "Big", big.data(), static_cast<ULONG>(big.size())));
    // Read before the handle is closed, as it is asked for through the handle.
    const PRFERRINFO why = LastError(hini);
    EXPECT_EQ(why.reason, PRFERR_SYSTEM);
    EXPECT_EQ(why.error, ENOSPC) << (disk.mounted() ? "tmpfs" : "write hook");
    PrfCloseProfile(hini);
    EXPECT_EQ(ReadWholeFile(path), before);
    // The part that was written before the room ran out is cleared away, so it does not go on
    // taking up the disk.
    EXPECT_FALSE(fs::exists(path + ".new"));
}

TEST_F(ProfileStoreTest, TheFileKeepsItsPermissions) {
    // An empty file counts as a profile without entries and may be written to.
    WriteWholeFile(path_, "");
    // Not the mode a new file commonly gets, so it shows that the old file's permissions were
    // carried over to the one saved.
    ASSERT_EQ(::chmod(path_.c_str(), 0640), 0);
    ASSERT_TRUE(Write("Tomelens", "Options", "\x01"));
    struct stat info {};
    ASSERT_EQ(::stat(path_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(ProfileStoreTest, WhatAnInterruptedWriteLeftIsTakenOverByTheNext) {
    WriteWholeFile(path_, "[Tomelens]\nOptions = 01\n");
    // A piece of a save with no process holding its lock. Reads pay no attention to it, and the
    // next save starts it afresh instead of adding to it or giving up.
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
    // A second handle on the same path is a handle of its own: closing it leaves the fixture's
    // open.
    const HINI other = PrfOpenProfile(NULLHANDLE, path_.c_str());
    EXPECT_NE(other, hini_);
    EXPECT_TRUE(PrfCloseProfile(other));
    // A closed handle is refused by every call that follows here: close, write and query.
    EXPECT_FALSE(PrfCloseProfile(other));
    EXPECT_FALSE(PrfWriteProfileData(other, "Tomelens", "Options", "\x01", 1));
    ULONG length = 1;
    char byte = 0;
    EXPECT_FALSE(PrfQueryProfileData(other, "Tomelens", "Options", &byte, &length));
}

// Two programs saving at the same time: each one's values survive.
TEST_F(ProfileStoreTest, WritersAtTheSameTimeLoseNoValue) {
    // Each child saves 40 times, so the two keep meeting. If both read the same old contents, the
    // later save would drop the earlier one's key, unless the lock covers reading as well as
    // writing.
    constexpr int kKeysEach = 40;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            // Each child works through a handle it opened itself, as two separate programs would.
            const HINI hini = PrfOpenProfile(NULLHANDLE, path_.c_str());
            int failures = 0;
            for (int i = 0; i < kKeysEach; ++i) {
                // Keys such as "k0-0" and "k1-0" never clash, so a key missing at the end was lost
                // and not overwritten.
                const std::string key = "k" + std::to_string(c) + "-" + std::to_string(i);
                failures += PrfWriteProfileData(hini, "Tomelens", key.c_str(), "\x07", 1) ? 0 : 1;
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
    }
    // Both writers have to be done before the values are read. The exit status also shows a write
    // that was refused.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kKeysEach; ++i) {
            const std::string key = "k" + std::to_string(c) + "-" + std::to_string(i);
            EXPECT_EQ(Read("Tomelens", key.c_str()), "\x07") << key;
        }
    EXPECT_FALSE(NewFileLeft());
}

}  // namespace
