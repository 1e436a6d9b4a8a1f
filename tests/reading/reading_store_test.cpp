// The reading state's file: where it is, read once, changed under the lock,
// and a damaged or foreign file kept beside it before anything replaces it.
#include "reading/reading_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/temp_file.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the test, and puts it back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The value is copied into old_ before the change, since the pointer from getenv need not
        // stay valid after setenv or unsetenv. A variable that was not set leaves old_ empty, and
        // the destructor then unsets it again.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Just the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

RecentGuide Guide(const std::string& path, u32 entry) {
    RecentGuide g;
    g.path = path;
    g.entry = entry;
    return g;
}

class ReadingStoreTest : public ::testing::Test {
protected:
    // Notes `guide` as the newest; the outcome of the change.
    RtStoreOutcome Note(const RecentGuide& guide, ReadingState* written = nullptr, std::string* copy = nullptr) {
        // The change goes in as a function, so it is applied to what the file holds at that moment
        // and not to a state loaded earlier.
        return ChangeReadingState(path_, [&](ReadingState& s) { NoteRecentGuide(s, guide, true); }, written, copy);
    }

    // Must stay declared before path_, whose initializer calls dir_.File; members are initialized
    // in the order of declaration.
    TempDir dir_;
    std::string path_ = dir_.File("data/tomelens/reading-state");
};

TEST_F(ReadingStoreTest, TheFolderFollowsXdgDataHomeElseTheHomeFolder) {
    {
        // The inner scope puts XDG_DATA_HOME back before the cases that fall back to HOME.
        ScopedEnv data("XDG_DATA_HOME", "/data/here");
        EXPECT_EQ(ReaderDataDirectory(), "/data/here/tomelens");
    }
    ScopedEnv home("HOME", "/home/ann");
    // An empty value and a relative one both count as if the variable were not set.
    for (const char* ignored : {"", "relative/data"}) {
        ScopedEnv data("XDG_DATA_HOME", ignored);
        EXPECT_EQ(ReaderDataDirectory(), "/home/ann/.local/share/tomelens") << ignored;
    }
    // A null value makes ScopedEnv unset the variable, the third way to reach the fallback.
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(ReaderDataDirectory(), "/home/ann/.local/share/tomelens");
}

TEST_F(ReadingStoreTest, AChangeMakesTheFolderAndTheFileAndReadsBack) {
    ReadingStateLoad load = LoadReadingState(path_);
    EXPECT_EQ(load.file, RtStoreFileState::kMissing);
    EXPECT_TRUE(load.state.guides.empty());
    ReadingState written;
    ASSERT_TRUE(Note(Guide("/a.ng", 400), &written).ok());
    ASSERT_EQ(written.guides.size(), 1u);
    struct stat info {};
    ASSERT_EQ(::stat(dir_.File("data/tomelens").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "the reader's own files";
    load = LoadReadingState(path_);
    EXPECT_EQ(load.file, RtStoreFileState::kRead);
    EXPECT_FALSE(load.damaged);
    EXPECT_EQ(load.state, written);
    // Nothing may be left under the ".new" name once a change has succeeded.
    EXPECT_FALSE(fs::exists(path_ + ".new"));
}

TEST_F(ReadingStoreTest, EachChangeIsMadeToTheFileAsItIsNow) {
    ASSERT_TRUE(Note(Guide("/a.ng", 400)).ok());
    // Another viewer's change meanwhile: neither is lost.
    ASSERT_TRUE(Note(Guide("/b.ng", 500)).ok());
    ReadingState written;
    // This change touches the window alone, so the two guides expected below can come from nowhere
    // but the file.
    ASSERT_TRUE(ChangeReadingState(path_, [](ReadingState& s) { s.window = WindowPlace{true, 1, 2, 3, 4}; },
                                   &written, nullptr)
                    .ok());
    ASSERT_EQ(written.guides.size(), 2u);
    // The newest guide stands first: /b.ng was noted after /a.ng.
    EXPECT_EQ(written.guides[0].path, "/b.ng");
    EXPECT_EQ(written.guides[1].path, "/a.ng");
    EXPECT_EQ(LoadReadingState(path_).state, written);
}

TEST_F(ReadingStoreTest, ADamagedOrForeignFileIsKeptBesideBeforeItIsReplaced) {
    ASSERT_TRUE(Note(Guide("/a.ng", 400)).ok());
    const std::string good = ReadWholeFile(path_);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut in half", good.substr(0, good.size() / 2) + "%"},
        {"another program's", "[Editor]\nWindow = 00\n"},
        {"binary", std::string("\x7F" "ELF\0\0\x01", 7)},
    };
    // Counts the copies made so far, which gives the expected name: ".damaged" for the first, then
    // ".damaged-2" and ".damaged-3".
    int copies = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Overwrites the good file that the change in the round before left, so each round starts
        // from a damaged one.
        WriteWholeFile(path_, c.bytes);
        const ReadingStateLoad load = LoadReadingState(path_);
        EXPECT_TRUE(load.damaged);
        EXPECT_TRUE(load.state.guides.empty()) << "it reads as an empty state";
        std::string copy;
        ASSERT_TRUE(Note(Guide("/b.ng", 500), nullptr, &copy).ok());
        ++copies;
        // The first copy has the plain name; later ones never replace it.
        EXPECT_EQ(copy, path_ + ".damaged" + (copies > 1 ? "-" + std::to_string(copies) : std::string()));
        EXPECT_EQ(ReadWholeFile(copy), c.bytes);
        const ReadingStateLoad after = LoadReadingState(path_);
        ASSERT_FALSE(after.damaged);
        // One guide, not two: the damaged file read as empty, so the change started from an empty
        // state.
        ASSERT_EQ(after.state.guides.size(), 1u);
        EXPECT_EQ(after.state.guides[0].path, "/b.ng");
    }
}

TEST_F(ReadingStoreTest, WithoutRoomForTheCopyADamagedFileStaysAsItIs) {
    ASSERT_TRUE(Note(Guide("/a.ng", 400)).ok());
    WriteWholeFile(path_, "damaged");
    // Takes the plain name for 1 and "-2" to "-100" for the rest, a hundred names in all, after
    // which the change has to fail.
    for (int i = 1; i <= 100; ++i)
        WriteWholeFile(path_ + ".damaged" + (i > 1 ? "-" + std::to_string(i) : std::string()), "older");
    const RtStoreOutcome outcome = Note(Guide("/b.ng", 500));
    EXPECT_FALSE(outcome.ok());
    // With no copy made, the damaged bytes must still be in place, and an older copy must not have
    // been overwritten.
    EXPECT_EQ(ReadWholeFile(path_), "damaged");
    EXPECT_EQ(ReadWholeFile(path_ + ".damaged"), "older");
}

TEST_F(ReadingStoreTest, OnlyARegularFileThatIsNoLinkIsReadOrReplaced) {
    fs::create_directories(dir_.File("data/tomelens"));
    const std::string elsewhere = dir_.Write("elsewhere", Bytes{'x'});
    ASSERT_EQ(::symlink(elsewhere.c_str(), path_.c_str()), 0);
    EXPECT_EQ(LoadReadingState(path_).file, RtStoreFileState::kUnreadable);
    EXPECT_EQ(Note(Guide("/a.ng", 1)).failure, RtStoreFailure::kSymbolicLink);
    // The link's target keeps its one byte, so the refused change did not write through the link.
    EXPECT_EQ(ReadWholeFile(elsewhere), "x");
    // The link has to go first, as mkfifo fails on a name that exists.
    ASSERT_EQ(::unlink(path_.c_str()), 0);
    ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
    // A plain blocking open of a pipe for reading waits until a writer comes; here there is none,
    // so the test would hang.
    EXPECT_EQ(LoadReadingState(path_).file, RtStoreFileState::kUnreadable) << "never waited for";
    EXPECT_EQ(Note(Guide("/a.ng", 1)).failure, RtStoreFailure::kNotRegularFile);
}

TEST_F(ReadingStoreTest, AFolderThatCannotBeMadeFailsTheChange) {
    // A regular file takes the name "data", so "data/tomelens" cannot be made below it and the
    // system answers ENOTDIR.
    WriteWholeFile(dir_.File("data"), "a file where the folder would be");
    const RtStoreOutcome outcome = Note(Guide("/a.ng", 1));
    EXPECT_EQ(outcome.failure, RtStoreFailure::kSystem);
    EXPECT_EQ(outcome.error, ENOTDIR);
}

}  // namespace
