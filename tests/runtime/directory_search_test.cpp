/*
 * Checks directory listing, file kinds, name lookup that ignores case and path tidying against
 * real entries on disk. Tests built on the fixture get a folder of their own, fill it with files,
 * folders, links and pipes, then compare what the lookups return with exact names in exact order.
 * The parameterised lookup cases inherit that fixture, so the same tree is built afresh for every
 * case. Two tests also move the process into the folder and must move it back, because the current
 * directory is shared by the whole process.
 */
#include "runtime/directory_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/name_resolution.h"
#include "support/temp_file.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

class DirectorySearchTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test builds its names on an
    // empty folder path.
    void SetUp() override { ASSERT_FALSE(dir.path().empty()); }
    void Touch(const std::string& name) { dir.Write(name, Bytes{'N', 'G'}); }
    // Missing parents are made too, so "Dir.Old/Sub" needs a single call.
    void MakeDir(const std::string& name) { fs::create_directories(dir.File(name)); }
    TempDir dir;
};

TEST_F(DirectorySearchTest, KindOfPathTellsFilesDirectoriesAndTheRest) {
    Touch("f.ng");
    MakeDir("d.ng");
    ASSERT_EQ(::mkfifo(dir.File("p.ng").c_str(), 0600), 0);
    fs::create_symlink(dir.File("f.ng"), dir.File("link.ng"));
    fs::create_symlink(dir.File("gone"), dir.File("broken.ng"));
    EXPECT_EQ(KindOfPath(dir.File("f.ng")), FileKind::kFile);
    EXPECT_EQ(KindOfPath(dir.File("d.ng")), FileKind::kDirectory);
    EXPECT_EQ(KindOfPath(dir.File("p.ng")), FileKind::kOther);
    EXPECT_EQ(KindOfPath(dir.File("link.ng")), FileKind::kFile);
    // A link is judged by what it points to, so one with no target counts as missing although its
    // own entry exists.
    EXPECT_EQ(KindOfPath(dir.File("broken.ng")), FileKind::kMissing);
    EXPECT_EQ(KindOfPath(dir.File("nothing")), FileKind::kMissing);
    EXPECT_EQ(KindOfPath(""), FileKind::kMissing);
}

TEST_F(DirectorySearchTest, GuideFilesAreEveryRegularFileMatchingDotNgInAnyCase) {
    // The ending must be a dot and "ng" at the very end: ".ng" alone qualifies, while "ng",
    // "x.ngx" and "guide.ng.bak" do not.
    for (const char* name : {"b.NG", "a.ng", "C.Ng", ".hidden.ng", ".ng", "notes.txt", "x.ngx",
                             "ng", "guide.ng.bak"})
        Touch(name);
    MakeDir("folder.ng");
    ASSERT_EQ(::mkfifo(dir.File("pipe.ng").c_str(), 0600), 0);  // would block an open
    fs::create_symlink(dir.File("a.ng"), dir.File("linked.ng"));
    fs::create_symlink(dir.File("nowhere.ng"), dir.File("dangling.ng"));
    // Byte order puts '.' (0x2E) before 'C' (0x43) and 'a' (0x61); ".hidden.ng" precedes ".ng"
    // because 'h' is below 'n'.
    EXPECT_EQ(FindGuideFiles(dir.path()),
              (Names{".hidden.ng", ".ng", "C.Ng", "a.ng", "b.NG", "linked.ng"}));
}

TEST_F(DirectorySearchTest, LongNamesAreFoundWhole) {
    std::string longName = std::string(200, 'L') + ".Ng";
    Touch(longName);
    Touch("a name with spaces.ng");
    EXPECT_EQ(FindGuideFiles(dir.path()), (Names{"LLL" + longName.substr(3), "a name with spaces.ng"}));
}

TEST_F(DirectorySearchTest, EmptyOrUnreadableDirectoryGivesNothing) {
    EXPECT_TRUE(FindGuideFiles(dir.path()).empty());
    // A missing folder and a plain file give the same empty list as an empty folder, so a caller
    // cannot tell these apart by the result.
    EXPECT_TRUE(FindGuideFiles(dir.File("missing")).empty());
    Touch("plain.ng");
    EXPECT_TRUE(FindGuideFiles(dir.File("plain.ng")).empty());
}

TEST_F(DirectorySearchTest, EmptyDirectoryNameMeansTheCurrentOne) {
    Touch("here.ng");
    std::string before = fs::current_path().string();
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    Names found = FindGuideFiles("");
    // Moved back before the result is checked, so later tests in this process do not start inside
    // this folder.
    ASSERT_EQ(::chdir(before.c_str()), 0);
    EXPECT_EQ(found, Names{"here.ng"});
}

TEST_F(DirectorySearchTest, ListingIsInByteOrderWithoutDotEntries) {
    // The byte 0xC4 has to sort as 196, after 'b' (98); compared as a signed char it would be -60
    // and come first.
    for (const char* name : {"b", "B", "a", "\xC4"}) Touch(name);
    EXPECT_EQ(ListDirectory(dir.path()), (Names{"B", "a", "b", "\xC4"}));
}

// ResolveNameIgnoringCase

struct ResolveCase {
    const char* name;      // relative to the fixture's folder
    // The kind the last part of the name must have; an entry of another kind is passed over even
    // when its spelling matches exactly.
    FileKind wanted;
    const char* expected;  // relative to the folder; null: nothing found
};

class ResolveTest : public DirectorySearchTest, public ::testing::WithParamInterface<ResolveCase> {};

TEST_P(ResolveTest, FindsTheRealNameWhateverTheCase) {
    Touch("guide.ng");
    Touch("GUIDE.TXT");
    MakeDir("Dir.Old/Sub");
    Touch("Dir.Old/Sub/Deep.ng");
    Touch("Dir.Old/guide.ng");
    MakeDir("both");
    Touch("BOTH");       // the same name as a file and as a directory
    // These pairs differ only in case, so the temporary folder must be on a case-sensitive file
    // system.
    Touch("Twice.ng");
    Touch("twice.NG");   // the first in byte order wins
    const ResolveCase& c = GetParam();
    std::optional<std::string> got = ResolveNameIgnoringCase(dir.path() + "/" + c.name, c.wanted);
    if (c.expected == nullptr) {
        EXPECT_FALSE(got.has_value()) << c.name << " -> " << got.value_or("");
    } else {
        // Stops here when nothing was found, since the next line dereferences the result.
        ASSERT_TRUE(got.has_value()) << c.name;
        EXPECT_EQ(*got, dir.path() + "/" + c.expected) << c.name;
    }
}

// Backslashes separate like slashes and come back as slashes; doubled and trailing separators
// vanish, while "." and ".." stay. An exact spelling beats byte order: "twice.NG" finds itself,
// but "TWICE.NG" matches neither file exactly and gets "Twice.ng", as 'T' (0x54) is below 't'
// (0x74). For "both" wanted as a file, the directory of that exact name is skipped and "BOTH" is
// returned.
INSTANTIATE_TEST_SUITE_P(
    Names, ResolveTest,
    ::testing::Values(ResolveCase{"guide.ng", FileKind::kFile, "guide.ng"},
                      ResolveCase{"GUIDE.NG", FileKind::kFile, "guide.ng"},
                      ResolveCase{"guide.txt", FileKind::kFile, "GUIDE.TXT"},
                      ResolveCase{"dir.old/GUIDE.ng", FileKind::kFile, "Dir.Old/guide.ng"},
                      ResolveCase{"DIR.OLD\\SUB\\deep.NG", FileKind::kFile, "Dir.Old/Sub/Deep.ng"},
                      ResolveCase{"dir.old//sub/./DEEP.NG", FileKind::kFile, "Dir.Old/Sub/./Deep.ng"},
                      ResolveCase{"dir.old/sub/../GUIDE.NG", FileKind::kFile, "Dir.Old/Sub/../guide.ng"},
                      ResolveCase{"DIR.OLD", FileKind::kDirectory, "Dir.Old"},
                      ResolveCase{"dir.old\\sub\\", FileKind::kDirectory, "Dir.Old/Sub"},
                      ResolveCase{"DIR.OLD", FileKind::kFile, nullptr},
                      ResolveCase{"guide.ng", FileKind::kDirectory, nullptr},
                      ResolveCase{"guide.ng/x", FileKind::kFile, nullptr},
                      ResolveCase{"both", FileKind::kFile, "BOTH"},
                      ResolveCase{"both", FileKind::kDirectory, "both"},
                      ResolveCase{"TWICE.NG", FileKind::kFile, "Twice.ng"},
                      ResolveCase{"twice.NG", FileKind::kFile, "twice.NG"},
                      ResolveCase{"guide", FileKind::kFile, nullptr},
                      ResolveCase{"missing/guide.ng", FileKind::kFile, nullptr}));

TEST_F(DirectorySearchTest, RelativeNamesStayRelative) {
    Touch("Rel.NG");
    MakeDir("Sub");
    std::string before = fs::current_path().string();
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    std::optional<std::string> file = ResolveNameIgnoringCase("rel.ng", FileKind::kFile);
    std::optional<std::string> sub = ResolveNameIgnoringCase("sub", FileKind::kDirectory);
    // A lone backslash is the root directory, so this result does not depend on the current one.
    std::optional<std::string> root = ResolveNameIgnoringCase("\\", FileKind::kDirectory);
    ASSERT_EQ(::chdir(before.c_str()), 0);
    EXPECT_EQ(file.value_or("-"), "Rel.NG");
    EXPECT_EQ(sub.value_or("-"), "Sub");
    EXPECT_EQ(root.value_or("-"), "/");
}

TEST_F(DirectorySearchTest, EmptyNamesAndZeroBytesNameNothing) {
    // Without this file the lookup of the cut name would fail anyway, and the zero byte check
    // below would prove nothing.
    Touch("a");
    EXPECT_FALSE(ResolveNameIgnoringCase("", FileKind::kFile));
    // Cut at its zero byte the name would name "a".
    EXPECT_FALSE(ResolveNameIgnoringCase(dir.path() + std::string("/a\0b", 4), FileKind::kFile));
}

}  // namespace

namespace {

TEST_F(DirectorySearchTest, SubfoldersAreTheFoldersAReaderLooksInto) {
    MakeDir("b guides");
    MakeDir("a");
    MakeDir(".hidden");
    Touch("file.ng");
    fs::create_symlink(dir.File("a"), dir.File("link to a"));
    fs::create_symlink(dir.File("file.ng"), dir.File("link to a file"));
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
    // Hidden folders are left out here, though FindGuideFiles does list hidden files. A link
    // counts when it leads to a folder, and is listed under its own name.
    EXPECT_EQ(FindSubfolders(dir.path()), (Names{"a", "b guides", "link to a"}));
    EXPECT_TRUE(FindSubfolders(dir.File("file.ng")).empty());
    EXPECT_TRUE(FindSubfolders(dir.File("nothing")).empty());
}

TEST(PlainAbsolutePath, NoDotsNoDoubledOrTrailingSlashes) {
    // The ".." removes "b" and the "." adds nothing, which leaves a, c and d. At the root, ".."
    // has nothing to remove and stays at "/".
    EXPECT_EQ(PlainAbsolutePath("/a/b/../c/./d/"), "/a/c/d");
    EXPECT_EQ(PlainAbsolutePath("//a//b"), "/a/b");
    EXPECT_EQ(PlainAbsolutePath("/.."), "/");
    EXPECT_EQ(PlainAbsolutePath("/a/../.."), "/");
    EXPECT_EQ(PlainAbsolutePath("/"), "/");
    char here[4096];
    ASSERT_NE(::getcwd(here, sizeof here), nullptr);
    // A relative path is taken from the current directory, and an empty one means that directory
    // itself. Both sides pass through the function, so the form getcwd returns does not matter.
    EXPECT_EQ(PlainAbsolutePath("x/../y"), PlainAbsolutePath(std::string(here) + "/y"));
    EXPECT_EQ(PlainAbsolutePath(""), PlainAbsolutePath(here));
}

}  // namespace
