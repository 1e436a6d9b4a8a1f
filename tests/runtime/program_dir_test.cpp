/*
 * Checks that ProgramDirectory gives the absolute folder of the running executable whatever the
 * current directory is, and how DirectoryOfPath cuts a path at its last slash.
 */
#include "runtime/program_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_file.h"

namespace {

namespace fs = std::filesystem;

TEST(ProgramDirectory, IsTheFolderOfTheRunningTestBinary) {
    std::string directory = ProgramDirectory();
    ASSERT_FALSE(directory.empty());
    EXPECT_TRUE(fs::path(directory).is_absolute());
    EXPECT_TRUE(fs::exists(fs::path(directory) / "runtime_tests")) << directory;
}

TEST(ProgramDirectory, DoesNotFollowTheCurrentDirectory) {
    std::string atStart = ProgramDirectory();
    TempDir elsewhere;
    std::string before = fs::current_path().string();
    ASSERT_EQ(::chdir(elsewhere.path().c_str()), 0);
    std::string there = ProgramDirectory();
    // The current directory belongs to the whole process, so it is put back before the comparison,
    // whose failure then cannot leave later tests elsewhere.
    ASSERT_EQ(::chdir(before.c_str()), 0);
    EXPECT_EQ(there, atStart);
}

TEST(ProgramDirectory, DirectoryPartOfAPath) {
    EXPECT_EQ(DirectoryOfPath("/usr/bin/tomelens"), "/usr/bin");
    EXPECT_EQ(DirectoryOfPath("/tomelens"), "/");
    EXPECT_EQ(DirectoryOfPath("tomelens"), "");
    EXPECT_EQ(DirectoryOfPath("/opt/tome lens/bin/x (deleted)"), "/opt/tome lens/bin");
}

}  // namespace
