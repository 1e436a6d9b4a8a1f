// The built programs, run as a user runs them: exit codes, messages, files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "tool_fixture.h"

namespace {

// Runs the two built programs as child processes and checks their exit codes, what they print and
// which files they leave. The build supplies the paths of the programs as macros. Each test works
// in a TempDir of its own, writes its sources or guides there and passes their full names, so the
// tests do not depend on one another. Exit code 2 stands for a command line that cannot be used
// and 3 for a file that cannot be read or written; the maker gives 1 for a faulty source and the
// dumper 4 for a damaged guide.
const std::string kDumpProgram = TOMELENS_DUMP_PROGRAM;
const std::string kMakeProgram = TOMELENS_MAKE_PROGRAM;

std::string WriteText(const TempDir& dir, const std::string& name, const std::string& text) {
    return dir.Write(name, Bytes(text.begin(), text.end()));
}

TEST(MakeProgram, WritesTheGuideAndDumpReadsItBack) {
    TempDir dir;
    const std::string source = WriteText(dir, "tiny.ngs", "title Tiny\nshort s\nchoice s Self\n");
    ProgramRun make = RunProgram(kMakeProgram, {source});
    ASSERT_EQ(make.exitCode, 0) << make.err;
    EXPECT_EQ(make.err, "");
    ASSERT_TRUE(FileExists(dir.File("tiny.ng")));  // the default output name

    ProgramRun dump = RunProgram(kDumpProgram, {"first", dir.File("tiny.ng")});
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    // The guide has no menu, so its one entry starts at 378, right after the header, and the
    // choice links back to that same offset.
    EXPECT_EQ(dump.out, "[short entry 378, previous 0, next 0]\nSelf\t-> 378\n");
}

TEST(MakeProgram, ErrorsNameFileAndLineAndLeaveNoOutput) {
    TempDir dir;
    const std::string source =
        WriteText(dir, "bad.ngs", "title " + std::string(41, 'T') + "\nshort s\nchoice s x\nfoo\n");
    const std::string output = dir.File("bad.ng");
    ProgramRun run = RunProgram(kMakeProgram, {source, "-o", output});
    EXPECT_EQ(run.exitCode, 1);
    const std::size_t first = run.err.find(source + ":1: the title has 41 characters");
    const std::size_t second = run.err.find("\n" + source + ":4: unknown keyword \"foo\"");
    EXPECT_EQ(first, 0u) << run.err;
    EXPECT_NE(second, std::string::npos) << run.err;
    EXPECT_FALSE(FileExists(output));
    // Nothing else was left in the folder either (no temporary file).
    ProgramRun ls = RunProgram("/bin/ls", {"-A", dir.path()});
    // The -A option lists names that start with a dot as well, so a hidden temporary file would
    // show up here.
    EXPECT_EQ(ls.out, "bad.ngs\n");
}

// Splits standard error into its lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t feed = text.find('\n', at);
        // For a last line without a newline feed is npos, and substr cuts the huge length down to
        // what is left of the text.
        out.push_back(text.substr(at, feed - at));
        // A newline at the very end puts the position at the size, so it adds no empty line:
        // "a\nb\n" and "a\nb" both give two lines.
        at = feed == std::string::npos ? text.size() : feed + 1;
    }
    return out;
}

TEST(MakeProgram, OfManyErrorsTheFirstFiftyByLineAreShownAndTheRestCounted) {
    TempDir dir;
    // A source (a comment and a statement first) gone wrong on every line after.
    std::string text = "# many errors\nmenu Topics\n";
    for (int i = 2; i < 500; ++i) text += "foo" + std::to_string(i) + "\n";
    const std::string source = WriteText(dir, "bad.ngs", text);
    ProgramRun run = RunProgram(kMakeProgram, {source, "-o", dir.File("bad.ng")});
    EXPECT_EQ(run.exitCode, 1);
    // Line 1 has two, found last: no title, no short entry.
    const std::vector<std::string> lines = Lines(run.err);
    // 50 errors and the line with the count. No hint follows, because the first statement is a
    // proper menu line and the file passes for a guide source.
    ASSERT_EQ(lines.size(), 51u) << run.err;
    // rfind with position 0 can match at the start alone, so this asks whether the line begins
    // with the text.
    EXPECT_EQ(lines[0].rfind(source + ":1: the guide has no title", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind(source + ":1: the guide has no short entry", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind(source + ":3: unknown keyword \"foo2\"", 0), 0u) << lines[2];
    EXPECT_EQ(lines[49].rfind(source + ":50: unknown keyword \"foo49\"", 0), 0u) << lines[49];
    EXPECT_EQ(lines[50], source + ": 450 more errors");
}

// A file that is no guide source (a README given by mistake) gets ten of its
// errors, a count of the rest and a word of what it seems to be.
TEST(MakeProgram, AFileThatIsNoSourceGetsTenErrorsAndAHint) {
    TempDir dir;
    std::string text = "# Tomelens\n\nTomelens is a desktop viewer for guide files.\n\n## Tools\n";
    for (int i = 0; i < 60; ++i) text += "Line " + std::to_string(i) + " of prose.\n";
    const std::string source = WriteText(dir, "README.md", text);
    ProgramRun run = RunProgram(kMakeProgram, {source, "-o", dir.File("readme.ng")});
    EXPECT_EQ(run.exitCode, 1);
    const std::vector<std::string> lines = Lines(run.err);
    ASSERT_EQ(lines.size(), 12u) << run.err;
    EXPECT_EQ(lines[0].rfind(source + ":1: the guide has no title", 0), 0u) << lines[0];
    EXPECT_EQ(lines[2].rfind(source + ":3: unknown keyword \"Tomelens\"", 0), 0u) << lines[2];
    EXPECT_EQ(lines[9].rfind(source + ":12: unknown keyword \"Line\"", 0), 0u) << lines[9];
    EXPECT_EQ(lines[10], source + ": 53 more errors");  // no title, no short entry, 61 lines of prose
    EXPECT_EQ(lines[11].rfind(source + ": none of the first lines is a statement", 0), 0u) << lines[11];
    EXPECT_NE(lines[11].find("guide-source.md"), std::string::npos) << lines[11];
    EXPECT_FALSE(FileExists(dir.File("readme.ng")));
}

TEST(MakeProgram, AFailedRunLeavesAnEarlierOutputAsItWas) {
    TempDir dir;
    const std::string output = WriteText(dir, "guide.ng", "earlier");
    const std::string source = WriteText(dir, "bad.ngs", "short s\n");
    ProgramRun run = RunProgram(kMakeProgram, {source, "-o", output});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(source + ":1: the guide has no title"), std::string::npos) << run.err;
    // The old content must survive byte for byte, so the output may not be opened for writing
    // before the source has proved good.
    EXPECT_EQ(ReadWholeFile(output), "earlier");
}

TEST(MakeProgram, CommandLineAndFileErrors) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // The rows are built from top to bottom, and the fourth writes x.ngs, which the fifth then
    // uses both as its source and as a file standing where a folder is needed. The last row gives
    // no output name: the default made from same.ng is same.ng again, so the run is refused.
    const Case cases[] = {
        {{}, 2, "SOURCE is required"},
        {{dir.File("missing.ngs")}, 3, "No such file or directory"},
        {{dir.path()}, 3, "not a regular file"},
        {{WriteText(dir, "x.ngs", "title T\nshort s\n"), "-o", dir.File("no/such/dir.ng")}, 3,
         "the folder \"" + dir.File("no/such") + "\" does not exist"},
        {{dir.File("x.ngs"), "-o", dir.File("x.ngs/dir.ng")}, 3, "\"" + dir.File("x.ngs") + "\" is not a folder"},
        {{WriteText(dir, "same.ng", "title T\nshort s\n")}, 2, "would replace the source"},
    };
    for (const Case& c : cases) {
        ProgramRun run = RunProgram(kMakeProgram, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

// However the output is spelt, a guide never takes the place of its own
// source: the source stays as it was and nothing is written.
TEST(MakeProgram, NeverWritesOverItsSource) {
    TempDir dir;
    const std::string text = "title T\nshort s\nchoice s Self\n";
    const std::string source = WriteText(dir, "same.ng", text);
    // The folder has to exist, or the path through "sub/.." would lead nowhere and the run would
    // fail for another reason.
    ASSERT_EQ(::mkdir(dir.File("sub").c_str(), 0755), 0);
    ASSERT_EQ(::symlink(source.c_str(), dir.File("link.ngs").c_str()), 0);
    struct Case {
        std::string source;
        std::string output;
    };
    // None of these pairs is equal as text, so comparing the names as given would miss them; the
    // files they lead to have to be compared.
    const Case cases[] = {
        {source, dir.path() + "/./same.ng"},
        {source, dir.File("sub/../same.ng")},
        {dir.File("link.ngs"), source},  // the source read through a link
    };
    for (const Case& c : cases) {
        ProgramRun run = RunProgram(kMakeProgram, {c.source, "-o", c.output});
        EXPECT_EQ(run.exitCode, 2) << c.output;
        EXPECT_NE(run.err.find("would replace the source"), std::string::npos) << c.output << "\n" << run.err;
        EXPECT_EQ(ReadWholeFile(source), text) << c.output;
    }
}

// A pipe named as the source is refused at once, not waited on for a writer.
TEST(MakeProgram, RefusesAPipeAsSourceWithoutWaiting) {
    TempDir dir;
    const std::string pipe = dir.File("pipe.ngs");
    // No process opens the other end, so an ordinary open for reading would block. The kind of
    // file must be known before any wait for data.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Bounded: a run that waits on the pipe ends with the status of timeout (124).
    ProgramRun run = RunProgram("/usr/bin/timeout", {"10", kMakeProgram, pipe, "-o", dir.File("out.ng")});
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
}

TEST(DumpProgram, ExitCodesAndMessages) {
    TempDir dir;
    GuideBuilder g;
    // The menu comes first in the file, at 378, which is why asking for the entry at that offset
    // ends with code 1 below.
    g.AddMenu("Menu", {});
    g.AddShort({});
    const std::string guide = dir.Write("g.ng", g.Build());
    // The trailer is added to a copy, so g stays as it was built for the good guide. Its two bytes
    // are what makes this guide count as damaged.
    const std::string damaged = dir.Write("d.ng", GuideBuilder(g).Trailer({1, 2}).Build());
    const std::string text = dir.Write("t.txt", Bytes{'h', 'i'});
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* err;
    };
    // The command may stand before or after the options. The rows with "bogus" check that it is
    // still found behind an option that takes a value and behind "--", so that 866 or the guide's
    // name is not taken for it. An offset has to be a number to its last character, which "0x1z"
    // is not.
    const Case cases[] = {
        {{"info", guide}, 0, ""},
        {{"--json", "all", guide}, 0, ""},
        {{"all", "--json", guide}, 0, ""},
        {{"entry", guide, "378"}, 1, "is a menu entry, which shows nothing"},
        {{"entry", guide, "0x1z"}, 2, "OFFSET must be a number"},
        {{"entry", guide}, 2, "OFFSET is required"},
        {{"info"}, 2, "GUIDE is required"},
        {{"frobnicate", guide}, 2,
         "tomelens-dump: unknown command \"frobnicate\"; the commands are info, menus, first, entry or all\n"},
        {{"--code-page", "866", "bogus", guide}, 2, "unknown command \"bogus\""},
        {{"--json", "--", "bogus", guide}, 2, "unknown command \"bogus\""},
        {{}, 2, "tomelens-dump: a command is required: info, menus, first, entry or all\n"},
        {{"--json"}, 2, "a command is required"},
        {{"--json", "--raw", "all", guide}, 2, "excludes"},
        {{"info", dir.File("none.ng")}, 3, "No such file or directory"},
        {{"info", text}, 3, "not a guide file"},
        {{"all", damaged}, 4, "damaged at offset"},
    };
    for (const Case& c : cases) {
        ProgramRun run = RunProgram(kDumpProgram, c.args);
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        EXPECT_EQ(run.exitCode, c.exitCode) << joined << "\n" << run.err;
        // An empty expectation means silence on standard error. It needs its own branch, because
        // find with an empty string succeeds on any text.
        if (*c.err == 0) {
            EXPECT_EQ(run.err, "") << joined;
        } else {
            EXPECT_NE(run.err.find(c.err), std::string::npos) << joined << "\n" << run.err;
        }
    }
}

// A guide is named as the viewer takes it: without an extension it gets
// ".NG", and names are found without regard to case.
TEST(DumpProgram, FindsTheGuideAsTheViewerDoes) {
    TempDir dir;
    GuideBuilder g;
    g.AddShort({});
    const Bytes bytes = g.Build();
    dir.Write("SMALL.NG", bytes);
    dir.Write("lower.ng", bytes);
    dir.Write("plain", bytes);  // a file named exactly, with no extension
    ::mkdir(dir.File("folder").c_str(), 0755);
    dir.Write("folder.ng", bytes);  // beside a folder of that name
    ::mkdir(dir.File("alone").c_str(), 0755);
    struct Case {
        std::string name;
        int exitCode;
        std::string err;
    };
    // An exact name wins if it is a file, as with "plain". A folder of that name is passed over
    // for "folder.ng", and is reported as a directory when no such guide stands beside it, as with
    // "alone". The messages show which name was tried last: "none" has gained ".NG", while
    // "none.txt" has an extension already and stays as given.
    const Case cases[] = {
        {dir.File("SMALL"), 0, ""},
        {dir.File("small"), 0, ""},
        {dir.File("Small.ng"), 0, ""},
        {dir.File("LOWER"), 0, ""},
        {dir.File("plain"), 0, ""},
        {dir.File("folder"), 0, ""},
        {dir.File("none"), 3, "tomelens-dump: " + dir.File("none") + ".NG: No such file or directory\n"},
        {dir.File("none.txt"), 3, "tomelens-dump: " + dir.File("none.txt") + ": No such file or directory\n"},
        {dir.File("alone"), 3, "tomelens-dump: " + dir.File("alone") + ": is a directory\n"},
    };
    for (const Case& c : cases) {
        ProgramRun run = RunProgram(kDumpProgram, {"info", c.name});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << "\n" << run.err;
        EXPECT_EQ(run.err, c.err) << c.name;
        if (c.exitCode == 0) {
            EXPECT_EQ(run.out.rfind("magic: NG\n", 0), 0u) << c.name;
        }
    }
    // A relative name stays relative in what is said of it.
    ProgramRun run = RunProgram("/bin/sh", {"-c", "cd '" + dir.path() + "' && '" + kDumpProgram + "' info nowhere"});
    // The shell changes folder for the child process alone, so the test program keeps its own
    // working directory. The message must not have the folder put in front of the name.
    EXPECT_EQ(run.err, "tomelens-dump: nowhere.NG: No such file or directory\n");
}

TEST(DumpProgram, JsonGoesToStandardOutputWhole) {
    TempDir dir;
    GuideBuilder g;
    g.AddShort({{"line", GuideBuilder::At(0)}});
    ProgramRun run = RunProgram(kDumpProgram, {"--json", "first", dir.Write("g.ng", g.Build())});
    EXPECT_EQ(run.exitCode, 0);
    // Standard output goes to the parser as it is, with no line taken off first, so it has to hold
    // the JSON and nothing else.
    EXPECT_EQ(ParseJson(run.out)["lines"], Json({"line"}));
}

TEST(Programs, HelpIsAManualAndVersionIsOneLine) {
    for (const std::string& program : {kDumpProgram, kMakeProgram}) {
        ProgramRun help = RunProgram(program, {"--help"});
        EXPECT_EQ(help.exitCode, 0);
        // The heading must fill a whole line. The newline before it also means that NAME may not
        // be the very first thing printed.
        for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS"})
            EXPECT_NE(help.out.find(std::string("\n") + section + "\n"), std::string::npos) << section;
        ProgramRun version = RunProgram(program, {"--version"});
        EXPECT_EQ(version.exitCode, 0);
        EXPECT_EQ(version.out.find("tomelens-"), 0u);
        // One newline in all, so the version is a single finished line that a script can take as
        // it is.
        EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '\n'), 1);
    }
}

TEST(Programs, TheSampleGuideDumps) {
    ProgramRun run = RunProgram(kDumpProgram, {"--json", "menus", TOMELENS_TOUR_GUIDE});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // A lower bound, so the sample guide may gain menus without a change here.
    EXPECT_GE(ParseJson(run.out).size(), 2u);
}

}  // namespace
