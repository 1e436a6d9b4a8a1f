// The files the program writes: made when missing, kept or replaced whole,
// and only ever as regular files that are no links. Whatever is refused or
// fails leaves the file and everything else as it was, and says why.
#include "runtime/output_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>

#include "support/full_disk.h"
#include "support/temp_file.h"

namespace {

namespace fs = std::filesystem;

const u8* Bytes(const std::string& s) { return reinterpret_cast<const u8*>(s.data()); }

RtOutcome Replace(const std::string& path, const std::string& text) {
    return RtReplaceFile(path.c_str(), Bytes(text), text.size());
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Nothing but these names in the folder: no file left beside another.
std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(RtOpenOutput, MakesAMissingFileAndKeepsWhatAFileHolds) {
    TempDir dir;
    const std::string path = dir.File("out.tmp");
    const mode_t mask = ::umask(022);
    RtFile f = kNoFile;
    ASSERT_TRUE(RtOpenOutput(path.c_str(), &f).ok());
    EXPECT_TRUE(RtWriteAll(f, Bytes("hello"), 5).ok());
    EXPECT_TRUE(RtCloseOutput(&f).ok());
    EXPECT_EQ(ReadWholeFile(path), "hello");
    EXPECT_EQ(ModeOf(path), 0644u);

    // Kept, and written over from position 0 unless the position is moved.
    ASSERT_TRUE(RtOpenOutput(path.c_str(), &f).ok());
    EXPECT_EQ(RtFileSize(f), 5u);
    EXPECT_EQ(RtWrite(f, Bytes("J"), 1), 1u);
    ASSERT_TRUE(RtSetPosition(f, 5));
    EXPECT_EQ(RtWrite(f, Bytes("!"), 1), 1u);
    EXPECT_TRUE(RtTruncate(f, 4).ok());
    RtClose(&f);
    EXPECT_EQ(ReadWholeFile(path), "Jell");

    // Under another umask, the new file's mode follows it.
    ::umask(077);
    ASSERT_TRUE(RtOpenOutput(dir.File("private.tmp").c_str(), &f).ok());
    RtClose(&f);
    EXPECT_EQ(ModeOf(dir.File("private.tmp")), 0600u);
    ::umask(mask);
}

TEST(RtReplaceFile, PutsTheNewTextInPlaceAndKeepsThePermissions) {
    TempDir dir;
    const std::string path = dir.File("out.tmp");
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(Replace(path, "first").ok());
    EXPECT_EQ(ReadWholeFile(path), "first");
    EXPECT_EQ(ModeOf(path), 0644u);

    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(Replace(path, "second, longer").ok());
    EXPECT_EQ(ReadWholeFile(path), "second, longer");
    EXPECT_EQ(ModeOf(path), 0640u);
    ASSERT_TRUE(Replace(path, "").ok());
    EXPECT_EQ(ReadWholeFile(path), "");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"out.tmp"});

    // A name in the way of the new file beside it is left alone.
    WriteWholeFile(path + ".new", "someone else's");
    ASSERT_TRUE(Replace(path, "third").ok());
    EXPECT_EQ(ReadWholeFile(path), "third");
    EXPECT_EQ(ReadWholeFile(path + ".new"), "someone else's");
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"out.tmp", "out.tmp.new"}));
    ::umask(mask);
}

// A folder of guides may hold "Tomelens.tmp -> ../../.bashrc": the target
// is never written, and a dangling link makes no file where it points.
TEST(RtOutput, RefusesAnythingButARegularFileAndChangesNothing) {
    TempDir dir;
    const std::string target = dir.File("target");
    WriteWholeFile(target, "the user's file");
    const std::string readOnly = dir.File("ro.tmp");
    WriteWholeFile(readOnly, "kept");
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    ASSERT_EQ(::symlink(target.c_str(), dir.File("link.tmp").c_str()), 0);
    ASSERT_EQ(::symlink(dir.File("nowhere").c_str(), dir.File("dangling.tmp").c_str()), 0);
    ASSERT_EQ(::symlink(dir.File("folder").c_str(), dir.File("folder-link.tmp").c_str()), 0);
    ASSERT_EQ(::mkfifo(dir.File("fifo.tmp").c_str(), 0644), 0);
    ASSERT_EQ(::mkdir(dir.File("folder").c_str(), 0755), 0);
    struct Case {
        std::string name;
        RtRefusal why;
        int error;
    } cases[] = {
        {"link.tmp", RtRefusal::kSymbolicLink, 0},
        {"dangling.tmp", RtRefusal::kSymbolicLink, 0},
        {"folder-link.tmp", RtRefusal::kSymbolicLink, 0},
        {"fifo.tmp", RtRefusal::kNotRegularFile, 0},
        {"folder", RtRefusal::kNotRegularFile, 0},
        {"/dev/null", RtRefusal::kNotRegularFile, 0},
        {"ro.tmp", RtRefusal::kReadOnly, 0},
        {"missing/out.tmp", RtRefusal::kSystem, ENOENT},
    };
    const std::vector<std::string> before = Names(dir.path());
    for (const Case& c : cases) {
        const std::string path = c.name[0] == '/' ? c.name : dir.File(c.name);
        RtFile f = kNoFile;
        const RtOutcome opened = RtOpenOutput(path.c_str(), &f);
        EXPECT_EQ(opened.refusal, c.why) << c.name;
        EXPECT_EQ(opened.error, c.error) << c.name;
        EXPECT_EQ(f.descriptor, -1) << c.name;
        const RtOutcome replaced = Replace(path, "the guide's line");
        EXPECT_EQ(replaced.refusal, c.why) << c.name;
        EXPECT_EQ(replaced.error, c.error) << c.name;
    }
    EXPECT_EQ(ReadWholeFile(target), "the user's file");
    EXPECT_EQ(ReadWholeFile(readOnly), "kept");
    EXPECT_EQ(ModeOf(readOnly), 0444u);
    EXPECT_FALSE(fs::exists(dir.File("nowhere")));
    EXPECT_TRUE(fs::is_empty(dir.File("folder")));
    EXPECT_EQ(Names(dir.path()), before) << "nothing made beside a refused name";
}

TEST(RtReplaceFile, OnAFullDiskTheOldFileStaysWhole) {
    TempDir dir;
    FullDisk disk(dir.File("disk"));
    const std::string path = disk.File("Tomelens.tmp");
    WriteWholeFile(path, "the old text");
    disk.Fill(4096);
    const std::string big(15000, 'x');
    const RtOutcome outcome = Replace(path, big);
    EXPECT_EQ(outcome.refusal, RtRefusal::kSystem);
    EXPECT_EQ(outcome.error, ENOSPC) << (disk.mounted() ? "tmpfs" : "write hook");
    EXPECT_EQ(ReadWholeFile(path), "the old text");
    EXPECT_FALSE(fs::exists(path + ".new"));
}

TEST(RtWriteAll, TellsWhyAWriteStopped) {
    TempDir dir;
    FullDisk disk(dir.File("disk"));
    RtFile f = kNoFile;
    ASSERT_TRUE(RtOpenOutput(disk.File("out").c_str(), &f).ok());
    disk.Fill(4096);
    const std::string big(15000, 'x');
    const RtOutcome outcome = RtWriteAll(f, Bytes(big), big.size());
    EXPECT_EQ(outcome.refusal, RtRefusal::kSystem);
    EXPECT_EQ(outcome.error, ENOSPC);
    EXPECT_LT(RtFileSize(f), big.size());
    RtClose(&f);
}

// Under `ulimit -f` a write past the limit raises SIGXFSZ, whose default is
// to end the process: the writer must live on and say EFBIG. Run in a child
// so that the limit and the signal stay there.
TEST(RtReplaceFile, PastTheFileSizeLimitTheWriteFailsAndTheProgramLives) {
    TempDir dir;
    const std::string path = dir.File("Tomelens.tmp");
    WriteWholeFile(path, "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::string big(8192, 'x');
        const RtOutcome outcome = Replace(path, big);
        ::_exit(outcome.refusal == RtRefusal::kSystem && outcome.error == EFBIG ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "not told as EFBIG";
    EXPECT_EQ(ReadWholeFile(path), "old");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"Tomelens.tmp"});
}

}  // namespace
