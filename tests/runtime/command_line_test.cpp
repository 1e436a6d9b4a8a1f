#include "runtime/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "guide/guide_reader.h"
#include "runtime/code_page.h"
#include "runtime/command_line_name.h"
#include "runtime/current_directory.h"
#include "support/guide_builder.h"
#include "support/temp_file.h"

namespace {

namespace fs = std::filesystem;

TEST(CommandLineArguments, TheFirstArgumentIsKeptWholeOnce) {
    // The shell has already split and unquoted the line: a space belongs to the name.
    const char* spaced[] = {"tomelens", "my guide.ng", "other", nullptr};
    const char* second[] = {"tomelens", "OTHER", nullptr};
    InitCommandLine(3, spaced);
    InitCommandLine(2, second);
    EXPECT_EQ(FirstCommandArgument(), "my guide.ng");
}

TEST(CommandLineArguments, NoArgumentIsAnEmptyName) {
    const char* none[] = {"tomelens", nullptr};
    InitCommandLine(1, none);
    EXPECT_EQ(FirstCommandArgument(), "");
}

// "--find TEXT" anywhere: its text is the word after it, whatever it looks
// like; the name is the first other word. (The program refuses "--find"
// without a text before it gets here.) Each case is a test of its own, as
// the command line is taken once per run.
struct FindLine {
    const char* label;
    std::vector<const char*> args;
    const char* name;
    bool find;
    const char* text;
};

void PrintTo(const FindLine& c, std::ostream* os) { *os << c.label; }

// The program started with `args` after its name.
void TakeCommandLine(const std::vector<const char*>& args) {
    std::vector<const char*> argv{"tomelens"};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back(nullptr);
    InitCommandLine(static_cast<int>(argv.size() - 1), argv.data());
}

class FindOptionTest : public ::testing::TestWithParam<FindLine> {};

TEST_P(FindOptionTest, TakesTheTextAndLeavesTheName) {
    const FindLine& c = GetParam();
    TakeCommandLine(c.args);
    EXPECT_EQ(FirstCommandArgument(), c.name);
    EXPECT_EQ(FindRequested(), c.find);
    EXPECT_EQ(FindText(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FindOptionTest,
    ::testing::Values(FindLine{"TextThenGuide", {"--find", "printf", "c.ng"}, "c.ng", true, "printf"},
                      FindLine{"GuideThenText", {"c.ng", "--find", "printf"}, "c.ng", true, "printf"},
                      FindLine{"NoGuide", {"--find", "two words"}, "", true, "two words"},
                      FindLine{"TextLikeAnOption", {"--find", "--help", "c.ng"}, "c.ng", true, "--help"},
                      FindLine{"Joined", {"--find=a=b", "c.ng"}, "c.ng", true, "a=b"},
                      FindLine{"NoFind", {"c.ng", "other"}, "c.ng", false, ""},
                      FindLine{"FindLast", {"c.ng", "--find"}, "c.ng", false, ""}),
    [](const ::testing::TestParamInfo<FindLine>& info) { return std::string(info.param.label); });

// "--at OFFSET" the same way, beside "--find".
class AtOptionTest : public ::testing::TestWithParam<FindLine> {};

TEST_P(AtOptionTest, TakesTheOffsetAndLeavesTheName) {
    const FindLine& c = GetParam();
    TakeCommandLine(c.args);
    EXPECT_EQ(FirstCommandArgument(), c.name);
    EXPECT_EQ(AtRequested(), c.find);
    EXPECT_EQ(AtText(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, AtOptionTest,
    ::testing::Values(FindLine{"OffsetThenGuide", {"--at", "378", "c.ng"}, "c.ng", true, "378"},
                      FindLine{"GuideThenOffset", {"c.ng", "--at", "400"}, "c.ng", true, "400"},
                      FindLine{"Joined", {"--at=5", "c.ng"}, "c.ng", true, "5"},
                      FindLine{"WithFind", {"--find", "x", "--at", "7", "c.ng"}, "c.ng", true, "7"},
                      FindLine{"AnAddress", {"tomelens:///c.ng#9"}, "tomelens:///c.ng#9", false, ""},
                      FindLine{"AtLast", {"c.ng", "--at"}, "c.ng", false, ""},
                      FindLine{"AtPrefixOnly", {"--atx", "c.ng"}, "--atx", false, ""}),
    [](const ::testing::TestParamInfo<FindLine>& info) { return std::string(info.param.label); });

// "--code-page N" the same way, beside the others.
class CodePageOptionTest : public ::testing::TestWithParam<FindLine> {};

TEST_P(CodePageOptionTest, TakesTheNumberAndLeavesTheName) {
    const FindLine& c = GetParam();
    TakeCommandLine(c.args);
    EXPECT_EQ(FirstCommandArgument(), c.name);
    EXPECT_EQ(CodePageRequested(), c.find);
    EXPECT_EQ(CodePageText(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CodePageOptionTest,
    ::testing::Values(FindLine{"NumberThenGuide", {"--code-page", "866", "c.ng"}, "c.ng", true, "866"},
                      FindLine{"GuideThenNumber", {"c.ng", "--code-page", "850"}, "c.ng", true, "850"},
                      FindLine{"Joined", {"--code-page=737", "c.ng"}, "c.ng", true, "737"},
                      FindLine{"WithFindAndAt", {"--find", "x", "--code-page", "866", "--at", "7", "c.ng"}, "c.ng",
                               true, "866"},
                      FindLine{"Last", {"c.ng", "--code-page"}, "c.ng", false, ""}),
    [](const ::testing::TestParamInfo<FindLine>& info) { return std::string(info.param.label); });

TEST(CodePageNamed, OnlyTheNumberOfACodePageOffered) {
    const struct {
        const char* text;
        int number;  // 0: none
    } kCases[] = {{"866", 866}, {"437", 437}, {"869", 869}, {"0866", 866}, {"", 0},   {"865x", 0},
                  {"-866", 0},  {"1252", 0},  {"65536437", 0}, {"8 66", 0}, {"0", 0}};
    for (const auto& c : kCases) {
        const CodePage* page = CodePageNamed(c.text);
        EXPECT_EQ(page ? page->number : 0, c.number) << '"' << c.text << '"';
    }
}

// The start-up sequence on a command line, in a folder laid out as:
//   guide.ng      a guide            GUIDE2.TXT   a guide without .NG
//   notes.txt     no magic           bad.ng       no magic
//   short.ng      just "NG"          .secret.ng   a hidden guide
//   dir.old/guide.ng                 Guides/      a folder with a guide
//   folder.ng/    a folder           sub.ng/      a folder
//   pipe.ng       a pipe             LLL...ng     names of 253 and 254 characters
//   with space.ng a guide            some dir/    a folder with a guide
class CommandLineGuideTest : public ::testing::Test {
protected:
    struct Outcome {
        CommandLineNameKind kind;
        bool opened;
        std::string title;       // of the guide opened
        std::string directory;   // current directory afterwards, relative to the folder
    };

    void SetUp() override {
        InitGuideReader();
        before_ = fs::current_path().string();
        root_ = fs::canonical(dir_.path()).string();
        WriteGuide("guide.ng", "Guide");
        WriteGuide("GUIDE2.TXT", "Text guide");
        dir_.Write("notes.txt", Bytes{'N', 'O', 'T', 'E', 'S'});
        dir_.Write("bad.ng", Bytes{'X', 'G', 0, 0});
        dir_.Write("short.ng", Bytes{'E', 'H'});
        WriteGuide(".secret.ng", "Hidden");
        fs::create_directories(root_ + "/dir.old");
        WriteGuide("dir.old/guide.ng", "Old guide");
        fs::create_directories(root_ + "/Guides");
        WriteGuide("Guides/inner.ng", "Inner");
        fs::create_directories(root_ + "/folder.ng");
        fs::create_directories(root_ + "/sub.ng");
        ASSERT_EQ(::mkfifo((root_ + "/pipe.ng").c_str(), 0600), 0);
        WriteGuide(std::string(250, 'L') + ".ng", "Long");
        WriteGuide(std::string(251, 'L') + ".ng", "Longer");
        WriteGuide("with space.ng", "Spaced");
        fs::create_directories(root_ + "/some dir");
        WriteGuide("some dir/inner guide.ng", "Inner spaced");
        ASSERT_EQ(::chdir(root_.c_str()), 0);
    }
    void TearDown() override {
        CloseGuide(CurrentGuide);
        ASSERT_EQ(::chdir(before_.c_str()), 0);
    }

    void WriteGuide(const std::string& name, const std::string& title) {
        GuideBuilder g;
        g.Title(title);
        g.AddShort({{"choice", GuideBuilder::Ref(0)}});
        g.WriteTo(root_ + "/" + name);
    }

    // What OpenCommandLineGuide does with the first argument.
    Outcome Run(const std::string& argument) {
        CommandLineName name = ExamineCommandLineName(argument);
        bool opened = false;
        if (name.kind == CommandLineNameKind::kDirectory) RtChangeDirectory(name.path);
        if (name.kind == CommandLineNameKind::kGuideFile)
            opened = OpenGuideFile(name.path.c_str(), &CurrentGuide);
        Outcome outcome{name.kind, opened, {}, {}};
        if (opened) {
            LoadGuideHeader(CurrentGuide);
            outcome.title = std::string(GuideTitle(CurrentGuide.header));
            CloseGuide(CurrentGuide);
        }
        std::string now = RtCurrentDirectory();
        outcome.directory = now == root_ ? "." : fs::relative(now, root_).string();
        EXPECT_EQ(CurrentGuide.isOpen, false);
        ::chdir(root_.c_str());
        return outcome;
    }

    TempDir dir_;
    std::string before_;
    std::string root_;
};

using Kind = CommandLineNameKind;

TEST_F(CommandLineGuideTest, TableOfCommandLines) {
    struct Case {
        std::string argument;
        Kind kind;
        const char* title;      // null: no guide opened
        const char* directory;  // current directory afterwards
    };
    const std::string longName(250, 'L');
    // "./" as often as fits in `size` characters.
    const auto Dots = [](std::size_t size) {
        std::string dots;
        while (dots.size() + 2 <= size) dots += "./";
        return dots;
    };
    const Case cases[] = {
        // No argument, or only blanks.
        {"", Kind::kNothing, nullptr, "."},
        {" \t ", Kind::kNothing, nullptr, "."},
        // Without extension: ".NG" is added, case does not matter.
        {"guide", Kind::kGuideFile, "Guide", "."},
        {"GUIDE", Kind::kGuideFile, "Guide", "."},
        {"Guide", Kind::kGuideFile, "Guide", "."},
        // With extension: used as typed, no ".NG" added.
        {"GUIDE.NG", Kind::kGuideFile, "Guide", "."},
        {"guide2.txt", Kind::kGuideFile, "Text guide", "."},
        {"guide2", Kind::kNothing, nullptr, "."},
        {".secret.ng", Kind::kGuideFile, "Hidden", "."},
        // Found, but the magic check fails; a short file with a magic passes.
        {"notes.txt", Kind::kGuideFile, nullptr, "."},
        {"notes", Kind::kNothing, nullptr, "."},
        {"bad", Kind::kGuideFile, nullptr, "."},
        {"short", Kind::kGuideFile, "", "."},
        // Directories: "/" and "\" separate, a "." in a directory is no extension.
        {"dir.old/guide", Kind::kGuideFile, "Old guide", "."},
        {"dir.old\\guide", Kind::kGuideFile, "Old guide", "."},
        {"DIR.OLD\\GUIDE.NG", Kind::kGuideFile, "Old guide", "."},
        {"./dir.old/../guide", Kind::kGuideFile, "Guide", "."},
        {"guides", Kind::kDirectory, nullptr, "Guides"},
        {"GUIDES\\", Kind::kDirectory, nullptr, "Guides"},
        {"guides/inner", Kind::kGuideFile, "Inner", "."},
        {"dir.old", Kind::kNothing, nullptr, "."},    // has an extension: no directory test
        {"folder.ng", Kind::kNothing, nullptr, "."},  // a directory is no file
        {"sub", Kind::kNothing, nullptr, "."},        // sub.ng is a directory
        {"pipe", Kind::kNothing, nullptr, "."},       // no regular file, and no waiting for it
        // Wildcards never qualify, even where a file would match.
        {"*.NG", Kind::kNothing, nullptr, "."},
        {"guid?", Kind::kNothing, nullptr, "."},
        {"gui*", Kind::kNothing, nullptr, "."},
        {"gu?de.ng", Kind::kNothing, nullptr, "."},
        {"guid*s", Kind::kNothing, nullptr, "."},
        // Missing.
        {"missing", Kind::kNothing, nullptr, "."},
        {"missing.ng", Kind::kNothing, nullptr, "."},
        {"nowhere/guide", Kind::kNothing, nullptr, "."},
        // The argument is one name, spaces and all.
        {"with space.ng", Kind::kGuideFile, "Spaced", "."},
        {"WITH SPACE", Kind::kGuideFile, "Spaced", "."},
        {"some dir", Kind::kDirectory, nullptr, "some dir"},
        {"some dir/inner guide", Kind::kGuideFile, "Inner spaced", "."},
        {"guide bad notes", Kind::kNothing, nullptr, "."},
        {" guide", Kind::kNothing, nullptr, "."},
        {"guide ", Kind::kNothing, nullptr, "."},
        // Long names: as long as the file system takes them.
        {longName, Kind::kGuideFile, "Long", "."},
        {"./" + longName + ".ng", Kind::kGuideFile, "Long", "."},
        {longName + "L.ng", Kind::kGuideFile, "Longer", "."},
        {"./" + longName + "L.ng", Kind::kGuideFile, "Longer", "."},
        {"./././././" + longName + "L.ng", Kind::kGuideFile, "Longer", "."},
        {Dots(PATH_MAX - 1 - 8) + "guide.ng", Kind::kGuideFile, "Guide", "."},
        {Dots(PATH_MAX - 8) + "guide.ng", Kind::kNothing, nullptr, "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("argument \"" + c.argument + "\"");
        Outcome got = Run(c.argument);
        EXPECT_EQ(got.kind, c.kind);
        EXPECT_EQ(got.opened, c.title != nullptr);
        if (c.title != nullptr) {
            EXPECT_EQ(got.title, c.title);
        }
        EXPECT_EQ(got.directory, c.directory);
    }
}

TEST_F(CommandLineGuideTest, NameIsCompletedToAFullPath) {
    CommandLineName name = ExamineCommandLineName("GUIDE");
    EXPECT_EQ(name.path, root_ + "/guide.ng");
    name = ExamineCommandLineName("dir.old\\GUIDE");
    EXPECT_EQ(name.path, root_ + "/dir.old/guide.ng");
}

TEST_F(CommandLineGuideTest, NameWithExtensionStaysRelative) {
    EXPECT_EQ(ExamineCommandLineName("Guide.Ng").path, "guide.ng");
    EXPECT_EQ(ExamineCommandLineName("DIR.OLD\\guide.ng").path, "dir.old/guide.ng");
    EXPECT_EQ(ExamineCommandLineName(root_ + "/GUIDE.NG").path, root_ + "/guide.ng");
}

TEST_F(CommandLineGuideTest, AbsoluteNameWithoutExtension) {
    Outcome got = Run(root_ + "/DIR.OLD/Guide");
    EXPECT_EQ(got.title, "Old guide");
    got = Run(root_ + "/guides");
    EXPECT_EQ(got.directory, "Guides");
}

TEST_F(CommandLineGuideTest, OpenedGuideIsAtItsStart) {
    CommandLineName name = ExamineCommandLineName("guide");
    ASSERT_TRUE(OpenGuideFile(name.path.c_str(), &CurrentGuide));
    u8 first[2] = {};
    EXPECT_EQ(RtRead(CurrentGuide.file, first, 2), 2u);
    EXPECT_EQ(first[0], 'N');
    EXPECT_EQ(first[1], 'G');
}

TEST_F(CommandLineGuideTest, NameIsNeverGivenToAShell) {
    for (const char* line : {"$(touch${IFS}made)", "`touch${IFS}made`", "guide;touch${IFS}made",
                             "|touch${IFS}made", "guide&&touch${IFS}made"}) {
        Outcome got = Run(line);
        EXPECT_EQ(got.kind, Kind::kNothing) << line;
    }
    EXPECT_FALSE(fs::exists(root_ + "/made"));
}

}  // namespace
