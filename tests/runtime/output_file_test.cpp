// Opening the files the program writes: created when missing, emptied only
// when asked and only when writable, read-only files left alone.
#include "runtime/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>


#include "support/temp_file.h"

namespace {

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

TEST(RtOpenOutput, CreatesKeepsOrEmptiesAsAsked) {
    TempDir dir;
    const std::string path = dir.File("out.tmp");
    RtFile f = kNoFile;
    ASSERT_TRUE(RtOpenOutput(path.c_str(), RtOutputMode::OpenOrCreate, &f));
    EXPECT_EQ(RtWrite(f, reinterpret_cast<const u8*>("hello"), 5), 5u);
    RtClose(&f);
    EXPECT_EQ(ReadWholeFile(path), "hello");

    // Kept, and written over from position 0 unless the position is moved.
    ASSERT_TRUE(RtOpenOutput(path.c_str(), RtOutputMode::OpenOrCreate, &f));
    EXPECT_EQ(RtFileSize(f), 5u);
    EXPECT_EQ(RtWrite(f, reinterpret_cast<const u8*>("J"), 1), 1u);
    // The one-byte write left the position at 1, so without this move the "!" would replace the
    // "e". From 5, the file's end, it lengthens "Jello" to "Jello!".
    ASSERT_TRUE(RtSetPosition(f, 5));
    EXPECT_EQ(RtWrite(f, reinterpret_cast<const u8*>("!"), 1), 1u);
    RtClose(&f);
    EXPECT_EQ(ReadWholeFile(path), "Jello!");

    ASSERT_TRUE(RtOpenOutput(path.c_str(), RtOutputMode::Replace, &f));
    EXPECT_EQ(RtFileSize(f), 0u);
    RtClose(&f);
    EXPECT_EQ(ReadWholeFile(path), "");
}

TEST(RtOpenOutput, RefusesWhatCannotBeWrittenAndChangesNothing) {
    TempDir dir;
    const std::string readOnly = dir.Write("ro.tmp", Bytes{'k', 'e', 'p', 't'});
    // Mode 0444 does not by itself stop the superuser from opening the file for writing, so under
    // root this case passes only if RtOpenOutput refuses on the mode.
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    ASSERT_EQ(::mkdir(dir.File("folder").c_str(), 0755), 0);
    struct Case {
        std::string path;
        const char* why;
    } cases[] = {
        {readOnly, "a read-only file, whoever runs the program"},
        {dir.File("folder"), "a directory"},
        {dir.File("missing/out.tmp"), "a missing directory"},
    };
    for (const Case& c : cases) {
        for (RtOutputMode mode : {RtOutputMode::OpenOrCreate, RtOutputMode::Replace}) {
            // Starts afresh for each attempt, so a descriptor left by an earlier case cannot pass
            // for this one's.
            RtFile f = kNoFile;
            EXPECT_FALSE(RtOpenOutput(c.path.c_str(), mode, &f)) << c.why;
            EXPECT_EQ(f.descriptor, -1) << c.why;
        }
    }
    // Read after both modes have been tried: a Replace that emptied the file before refusing would
    // show here.
    EXPECT_EQ(ReadWholeFile(readOnly), "kept");
    // Refusing must not create the missing parent on the way.
    EXPECT_FALSE(Exists(dir.File("missing")));
}

}  // namespace
