// Opening files by name: only existing regular files, and never a wait.
#include "runtime/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_file.h"

namespace {

TEST(RtOpenRead, TakesRegularFilesOnly) {
    TempDir dir;
    const std::string file = dir.Write("guide.ng", Bytes{'N', 'G', 1, 2});
    ASSERT_EQ(::mkdir(dir.File("folder.ng").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(dir.File("pipe.ng").c_str(), 0644), 0);

    RtFile f = kNoFile;
    ASSERT_TRUE(RtOpenRead(file.c_str(), &f));
    u8 bytes[8] = {};
    EXPECT_EQ(RtRead(f, bytes, sizeof bytes), 4u);
    EXPECT_EQ(RtFileSize(f), 4u);
    RtClose(&f);

    // A pipe with no writer would block an ordinary open for good.
    for (const char* name : {"folder.ng", "pipe.ng", "missing.ng"}) {
        EXPECT_FALSE(RtOpenRead(dir.File(name).c_str(), &f)) << name;
        EXPECT_EQ(f.descriptor, -1) << name;
    }
}

}  // namespace
