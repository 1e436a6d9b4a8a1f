// Another program started as a process of its own: it runs with the words
// given (no shell reads them), in this directory, with none of this
// process's files, and is no child of this process; a program that cannot
// be started says why.
#include "runtime/start_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "support/temp_file.h"

namespace {

// Waits for the file to hold a line end, at most ten seconds.
std::string WaitForLine(const std::string& path) {
    for (int i = 0; i < 1000; ++i) {
        const std::string text = ReadWholeFile(path);
        if (text.find('\n') != std::string::npos) return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

TEST(StartDetached, RunsTheProgramWithItsWordsAsTheyAre) {
    TempDir dir;
    const std::string out = dir.File("out");
    // The words reach the program as they are: no shell splits or expands them.
    EXPECT_EQ(RtStartDetached("/bin/sh", {"-c", "printf '%s|%s\\n' \"$0\" \"$1\" > \"$2\"", "a b", "$HOME;*", out}), 0);
    EXPECT_EQ(WaitForLine(out), "a b|$HOME;*\n");
}

TEST(StartDetached, ItIsNoChildOfThisProcess) {
    TempDir dir;
    const std::string out = dir.File("out");
    ASSERT_EQ(RtStartDetached("/bin/sh", {"-c", "sleep 0.2; echo $PPID > \"$0\"", out}), 0);
    // Nothing of this process waits for it: no child is left to reap.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    const std::string parent = WaitForLine(out);
    ASSERT_FALSE(parent.empty());
    EXPECT_NE(std::stol(parent), static_cast<long>(::getpid()));
}

TEST(StartDetached, ItGetsNoneOfThisProcesssFiles) {
    TempDir dir;
    const std::string out = dir.File("out");
    const int held = ::open(dir.File("held").c_str(), O_CREAT | O_WRONLY, 0600);  // no O_CLOEXEC
    ASSERT_GE(held, 3);
    ASSERT_EQ(RtStartDetached("/bin/sh", {"-c", "ls /proc/self/fd > \"$0\"", out}), 0);
    const std::string fds = WaitForLine(out);
    ::close(held);
    EXPECT_EQ(fds.find(std::to_string(held) + "\n"), std::string::npos) << fds;
}

TEST(StartDetached, AProgramThatCannotStartSaysWhy) {
    TempDir dir;
    EXPECT_EQ(RtStartDetached(dir.File("nothing"), {}), ENOENT);
    const std::string plain = dir.File("plain");
    WriteWholeFile(plain, "#!/bin/sh\n");
    ASSERT_EQ(::chmod(plain.c_str(), 0644), 0);
    EXPECT_EQ(RtStartDetached(plain, {}), EACCES);
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "nothing left behind";
}

}  // namespace
