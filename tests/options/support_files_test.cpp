/*
 * Checks the search for the profile and the help library, from its single steps up to the whole
 * search made at start-up. The FindSupportFile cases build a tree of directories under a temporary
 * root, put files, links or pipes in some of them and compare the path that comes back. The
 * LocateSupportFiles cases steer the process itself, through its current directory and environment
 * variables, and read the outcome from the globals ProfilePath and HelpLibraryPath. The variables
 * are not put back afterwards, so a case sets or clears those its checks depend on. The current
 * directory is put back before the checks.
 */
#include "options/support_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/temp_file.h"

namespace {

namespace fs = std::filesystem;

// Four folders standing for the program's directory, the current one, a
// DPATH directory and the last place, each holding what a case puts there.
struct Places {
    // Must stay the first member: members are initialized in the order they are declared, and the
    // initializers below call Make, which uses root.
    TempDir root;
    std::string program = Make("bin");
    std::string current = Make("cwd");
    std::string path1 = Make("path1");
    std::string path2 = Make("path2");
    std::string last = Make("last");

    // Makes one directory level under root and returns its full name, so it can serve as a member
    // initializer and also add further directories inside a case.
    std::string Make(const std::string& name) {
        fs::create_directory(root.File(name));
        return root.File(name);
    }
    // Puts the directories in search order. With the default separator the third place reads
    // "path1:path2", so path1 is searched before path2. A case about links sets linksOnlyInLast
    // itself on the result.
    SupportFilePlaces All(const std::string& separator = ":") const {
        return {program, current, path1 + separator + path2, last};
    }
};

// Leaves an empty file at path. fopen does not make missing directories, so the parents are made
// first; a file that is already there is emptied.
void Touch(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    std::fclose(std::fopen(path.c_str(), "w"));
}

// The rows leave out the leading places one after the other, so each place gets to win once; the
// row with path1 and path2 settles the order within the search path.
TEST(FindSupportFile, TakesTheFirstPlaceThatHoldsTheFile) {
    struct Case {
        std::vector<std::string> holders;  // of "program", "current", "path1", "path2", "last"
        std::string expected;
    };
    const Case cases[] = {
        {{"program", "current", "path1", "last"}, "program"},
        {{"current", "path1", "last"}, "current"},
        {{"path2", "last"}, "path2"},
        {{"path1", "path2"}, "path1"},
        {{"last"}, "last"},
    };
    for (const Case& c : cases) {
        // A new tree for each row: files put down for the row before would otherwise still be
        // found.
        Places p;
        // The table is written before any tree exists, so it names the places by words, which are
        // turned into this row's directories here. A word that is not listed counts as "last".
        auto dirOf = [&](const std::string& name) {
            return name == "program"   ? p.program
                   : name == "current" ? p.current
                   : name == "path1"   ? p.path1
                   : name == "path2"   ? p.path2
                                       : p.last;
        };
        for (const std::string& holder : c.holders) Touch(dirOf(holder) + "/MOSS.INI");
        std::optional<std::string> found = FindSupportFile("MOSS.INI", p.All());
        ASSERT_TRUE(found) << c.expected;
        EXPECT_EQ(*found, dirOf(c.expected) + "/MOSS.INI");
    }
}

// With "::" the search path holds an empty part between path1 and path2, with ";:;" two of them.
// Only path2 holds the file, so the search has to get past the empty parts to find it.
TEST(FindSupportFile, SearchPathTakesColonsAndSemicolonsAndSkipsEmptyParts) {
    for (const char* separator : {":", ";", "::", ";:;"}) {
        Places p;
        Touch(p.path2 + "/Tomelens.HLP");
        std::optional<std::string> found = FindSupportFile("Tomelens.HLP", p.All(separator));
        ASSERT_TRUE(found) << separator;
        EXPECT_EQ(*found, p.path2 + "/Tomelens.HLP");
    }
}

TEST(FindSupportFile, NamesMatchWithoutCaseAndOnlyRegularFilesCount) {
    Places p;
    fs::create_directory(p.program + "/MOSS.INI");  // a directory: not the profile
    Touch(p.current + "/moss.ini");
    std::optional<std::string> found = FindSupportFile("MOSS.INI", p.All());
    ASSERT_TRUE(found);
    // The name comes back as it is spelt on disk, not as it was asked for; a caller that opens it
    // on a case-sensitive file system needs that spelling.
    EXPECT_EQ(*found, p.current + "/moss.ini");
}

// The profile is written, and a folder of guides (the current directory, a
// DPATH directory) may hold a link named "MOSS.INI" to any file of the
// user: such a link does not count there. In the configuration directory,
// the last place, it stands for the file it leads to.
TEST(FindSupportFile, ForTheProfileALinkCountsOnlyInTheLastPlace) {
    Places p;
    const std::string real = p.Make("dotfiles") + "/MOSS.INI";
    Touch(real);
    // The links lead to a file that exists and is regular, so it is the rule on links alone that
    // makes the search below come back empty.
    for (const std::string& dir : {p.program, p.current, p.path1})
        ASSERT_EQ(::symlink(real.c_str(), (dir + "/MOSS.INI").c_str()), 0);
    SupportFilePlaces places = p.All();
    places.linksOnlyInLast = true;
    EXPECT_FALSE(FindSupportFile("MOSS.INI", places));

    ASSERT_EQ(::symlink(p.root.File("nowhere").c_str(), (p.last + "/MOSS.INI").c_str()), 0);
    EXPECT_FALSE(FindSupportFile("MOSS.INI", places)) << "a dangling link leads to no file";
    // symlink fails when the name is taken, so the dangling link has to go first.
    fs::remove(p.last + "/MOSS.INI");
    ASSERT_EQ(::symlink(real.c_str(), (p.last + "/MOSS.INI").c_str()), 0);
    // The result is the target with its links resolved, not the name of the link. canonical is
    // applied to the expected path too, since the temporary root may itself lie behind a link. An
    // empty optional compares unequal to a string, so no check comes before.
    EXPECT_EQ(FindSupportFile("MOSS.INI", places), fs::canonical(real).string());

    // A regular file on the way still comes first.
    Touch(p.path2 + "/moss.ini");
    EXPECT_EQ(FindSupportFile("MOSS.INI", places), p.path2 + "/moss.ini");

    // The help library is only read: a link counts wherever it lies.
    places.linksOnlyInLast = false;
    // path2 still holds its regular file, so getting the link's target shows that a link earlier
    // in the order now wins over it.
    EXPECT_EQ(FindSupportFile("MOSS.INI", places), fs::canonical(real).string());
}

// A link to /dev/null leads to a character device. The one in the last place is there because
// links are followed in that place even under the stricter rule: what counts is the kind of file
// at the end.
TEST(FindSupportFile, APipeOrADeviceDoesNotCount) {
    Places p;
    ASSERT_EQ(::mkfifo((p.program + "/MOSS.INI").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("/dev/null", (p.current + "/MOSS.INI").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/null", (p.last + "/MOSS.INI").c_str()), 0);
    EXPECT_FALSE(FindSupportFile("MOSS.INI", p.All()));
}

TEST(FindSupportFile, NothingWhenNoPlaceHoldsIt) {
    Places p;
    EXPECT_FALSE(FindSupportFile("MOSS.INI", p.All()));
    // With every place left empty there is nowhere to look, and that too gives an empty result.
    EXPECT_FALSE(FindSupportFile("MOSS.INI", SupportFilePlaces{}));
}

TEST(FindSupportFile, ARelativeDirectoryOnThePathGivesAFullName) {
    Places p;
    Touch(p.current + "/sub/MOSS.INI");
    std::string before = fs::current_path();
    fs::current_path(p.current);
    // The current directory's own place is left empty, so only "sub" can lead to the file. It is
    // resolved against the directory the process is in, which is why the case changes to it first.
    std::optional<std::string> found = FindSupportFile("MOSS.INI", {p.program, "", "sub", ""});
    // A failed ASSERT leaves the test at once, so the old directory is restored before the checks.
    fs::current_path(before);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, p.current + "/sub/MOSS.INI");
}

TEST(UserConfigDirectory, FollowsXdgConfigHomeThenHome) {
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/x/conf", "/home/u", "/x/conf/tomelens"},
        {nullptr, "/home/u", "/home/u/.config/tomelens"},
        {"relative/conf", "/home/u", "/home/u/.config/tomelens"},  // not absolute: ignored
        {"", "/home/u", "/home/u/.config/tomelens"},
    };
    for (const Case& c : cases) {
        // Unset and empty are different cases, so a null has to remove the variable; setenv with
        // "" is what the last row tests.
        if (c.xdg)
            ::setenv("XDG_CONFIG_HOME", c.xdg, 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        ::setenv("HOME", c.home, 1);
        EXPECT_EQ(UserConfigDirectory(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

// The last part of the program's directory is replaced: "/usr/bin" gives "/usr" and then
// "/usr/share/tomelens". An empty directory stays empty and does not turn into a relative
// "share/tomelens".
TEST(InstalledDataDirectory, IsShareTomelensBesideTheProgramsDirectory) {
    EXPECT_EQ(InstalledDataDirectory("/usr/bin"), "/usr/share/tomelens");
    EXPECT_EQ(InstalledDataDirectory("/opt/tome lens/bin"), "/opt/tome lens/share/tomelens");
    EXPECT_EQ(InstalledDataDirectory(""), "");
}

// A share/tomelens directory beside bin marks an installed program, and then the profile does not
// go beside it. A plain file of that name is no such mark.
TEST(KeepsProfileBesideProgram, OnlyAWritableProgramDirectoryThatIsNotInstalled) {
    struct Case {
        const char* what;
        bool dataDirectory;  // a share/tomelens directory beside bin/
        bool dataFile;       // share/tomelens is a file, not a directory
        bool beside;
    };
    const Case cases[] = {
        {"a build or a copy of its own", false, false, true},
        {"installed: the data directory is there", true, false, false},
        {"a file named like the data directory", false, true, true},
    };
    for (const Case& c : cases) {
        TempDir root;
        fs::create_directories(root.File("bin"));
        if (c.dataDirectory) fs::create_directories(root.File("share/tomelens"));
        if (c.dataFile) Touch(root.File("share/tomelens"));
        EXPECT_EQ(KeepsProfileBesideProgram(root.File("bin")), c.beside) << c.what;
    }
    EXPECT_FALSE(KeepsProfileBesideProgram(""));
}

// Root passes the permission check whatever the bits say, so the case would prove nothing there
// and is skipped.
TEST(KeepsProfileBesideProgram, NotWhenTheDirectoryCannotBeWritten) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes any directory";
    TempDir root;
    fs::create_directories(root.File("bin"));
    // Only the owner's write bit is taken away; the directory can still be read and entered, so
    // the answer turns on writing alone.
    fs::permissions(root.File("bin"), fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_FALSE(KeepsProfileBesideProgram(root.File("bin")));
    fs::permissions(root.File("bin"), fs::perms::owner_write, fs::perm_options::add);
}

// LocateSupportFiles looks at the real program directory (the test binary's).
// The test binaries' folder holds neither file, so the profile falls back
// beside the program there (it can be written) and the help library too.
TEST(LocateSupportFiles, FallsBackBesideTheProgramWhenFoundNowhere) {
    TempDir elsewhere;
    std::string before = fs::current_path();
    fs::current_path(elsewhere.path());
    ::unsetenv("DPATH");
    ::unsetenv("HELP");
    ::setenv("XDG_CONFIG_HOME", elsewhere.File("config").c_str(), 1);
    // Each earlier place is ruled out by now: the current directory is an empty one, DPATH and
    // HELP are unset, and the configuration directory does not exist.
    LocateSupportFiles();
    fs::current_path(before);
    // The link /proc/self/exe leads to the running binary, so this is the program directory
    // whatever way the test was started.
    std::string program = fs::read_symlink("/proc/self/exe").parent_path();
    EXPECT_STREQ(ProfilePath, (program + "/MOSS.INI").c_str());
    EXPECT_STREQ(HelpLibraryPath, (program + "/Tomelens.HLP").c_str());
}

// DPATH names a missing directory, so the profile can come only from the current one. HELP names
// the missing directory first, which must not end the search before the second entry.
TEST(LocateSupportFiles, FindsTheProfileInTheCurrentDirectoryAndAlongDpath) {
    TempDir places;
    Touch(places.File("cwd/MOSS.INI"));
    Touch(places.File("help/Tomelens.HLP"));
    std::string before = fs::current_path();
    fs::current_path(places.File("cwd"));
    ::setenv("DPATH", places.File("nowhere").c_str(), 1);
    ::setenv("HELP", (places.File("nowhere") + ";" + places.File("help")).c_str(), 1);
    LocateSupportFiles();
    LocateSupportFiles();  // once only
    fs::current_path(before);
    EXPECT_STREQ(ProfilePath, places.File("cwd/MOSS.INI").c_str());
    EXPECT_STREQ(HelpLibraryPath, places.File("help/Tomelens.HLP").c_str());
}

TEST(LocateSupportFiles, PassesOverAProfileLinkInTheCurrentDirectory) {
    TempDir places;
    Touch(places.File("secret"));
    Touch(places.File("dpath/MOSS.INI"));
    fs::create_directories(places.File("guides"));
    // The link leads to a regular file, so it is passed over for being a link, and the search goes
    // on to DPATH.
    ASSERT_EQ(::symlink(places.File("secret").c_str(), places.File("guides/MOSS.INI").c_str()), 0);
    std::string before = fs::current_path();
    fs::current_path(places.File("guides"));
    ::setenv("DPATH", places.File("dpath").c_str(), 1);
    LocateSupportFiles();
    fs::current_path(before);
    EXPECT_STREQ(ProfilePath, places.File("dpath/MOSS.INI").c_str());
}

TEST(PrepareProfileDirectory, MakesTheMissingDirectoriesForTheUserOnly) {
    TempDir root;
    std::string profile = root.File("a/b/tomelens/MOSS.INI");
    // PrepareProfileDirectory takes no argument: it works out the directory from the global
    // ProfilePath, which has to be set first. Here three levels are missing.
    std::snprintf(ProfilePath, sizeof ProfilePath, "%s", profile.c_str());
    ASSERT_TRUE(PrepareProfileDirectory());
    ASSERT_TRUE(fs::is_directory(root.File("a/b/tomelens")));
    struct stat info {};
    ASSERT_EQ(::stat(root.File("a/b/tomelens").c_str(), &info), 0);
    // The mask drops the file type bits. 0700 leaves group and others without access.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(PrepareProfileDirectory());  // already there
}

// A directory cannot be made below a regular file; this is reported by the return value.
TEST(PrepareProfileDirectory, FailsWhereAFileStandsInTheWay) {
    TempDir root;
    Touch(root.File("a"));
    std::string profile = root.File("a/tomelens/MOSS.INI");
    std::snprintf(ProfilePath, sizeof ProfilePath, "%s", profile.c_str());
    EXPECT_FALSE(PrepareProfileDirectory());
}

}  // namespace
