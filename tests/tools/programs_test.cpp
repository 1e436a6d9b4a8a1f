// The built programs, run as a user runs them: exit codes, messages, files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "tool_fixture.h"

namespace {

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
    EXPECT_EQ(ls.out, "bad.ngs\n");
}

TEST(MakeProgram, OfManyErrorsTheFirstFiftyByLineAreShownAndTheRestCounted) {
    TempDir dir;
    std::string text;
    for (int i = 0; i < 500; ++i) text += "foo" + std::to_string(i) + "\n";
    const std::string source = WriteText(dir, "bad.ngs", text);
    ProgramRun run = RunProgram(kMakeProgram, {source, "-o", dir.File("bad.ng")});
    EXPECT_EQ(run.exitCode, 1);
    // Line 1 has three: its keyword, and (found last) no title, no short entry.
    const std::string shown = source + ":1: unknown keyword \"foo0\"";
    const std::vector<std::string> lines = [&] {
        std::vector<std::string> out;
        std::size_t at = 0;
        while (at < run.err.size()) {
            const std::size_t feed = run.err.find('\n', at);
            out.push_back(run.err.substr(at, feed - at));
            at = feed == std::string::npos ? run.err.size() : feed + 1;
        }
        return out;
    }();
    ASSERT_EQ(lines.size(), 51u) << run.err;
    EXPECT_EQ(lines[0].rfind(shown, 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind(source + ":1: the guide has no title", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind(source + ":1: the guide has no short entry", 0), 0u) << lines[2];
    EXPECT_EQ(lines[49].rfind(source + ":48: unknown keyword \"foo47\"", 0), 0u) << lines[49];
    EXPECT_EQ(lines[50], source + ": 452 more errors");
}

TEST(MakeProgram, AFailedRunLeavesAnEarlierOutputAsItWas) {
    TempDir dir;
    const std::string output = WriteText(dir, "guide.ng", "earlier");
    const std::string source = WriteText(dir, "bad.ngs", "short s\n");
    ProgramRun run = RunProgram(kMakeProgram, {source, "-o", output});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(source + ":1: the guide has no title"), std::string::npos) << run.err;
    EXPECT_EQ(ReadWholeFile(output), "earlier");
}

TEST(MakeProgram, CommandLineAndFileErrors) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {{}, 2, "SOURCE is required"},
        {{dir.File("missing.ngs")}, 3, "No such file or directory"},
        {{dir.path()}, 3, "not a regular file"},
        {{WriteText(dir, "x.ngs", "title T\nshort s\n"), "-o", dir.File("no/such/dir.ng")}, 3,
         "cannot create a file beside it"},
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
    ASSERT_EQ(::mkdir(dir.File("sub").c_str(), 0755), 0);
    ASSERT_EQ(::symlink(source.c_str(), dir.File("link.ngs").c_str()), 0);
    struct Case {
        std::string source;
        std::string output;
    };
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
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Bounded: a run that waits on the pipe ends with the status of timeout (124).
    ProgramRun run = RunProgram("/usr/bin/timeout", {"10", kMakeProgram, pipe, "-o", dir.File("out.ng")});
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
}

TEST(DumpProgram, ExitCodesAndMessages) {
    TempDir dir;
    GuideBuilder g;
    g.AddMenu("Menu", {});
    g.AddShort({});
    const std::string guide = dir.Write("g.ng", g.Build());
    const std::string damaged = dir.Write("d.ng", GuideBuilder(g).Trailer({1, 2}).Build());
    const std::string text = dir.Write("t.txt", Bytes{'h', 'i'});
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* err;
    };
    const Case cases[] = {
        {{"info", guide}, 0, ""},
        {{"--json", "all", guide}, 0, ""},
        {{"all", "--json", guide}, 0, ""},
        {{"entry", guide, "378"}, 1, "is a menu entry, which shows nothing"},
        {{"entry", guide, "0x1z"}, 2, "OFFSET must be a number"},
        {{"entry", guide}, 2, "OFFSET is required"},
        {{"info"}, 2, "GUIDE is required"},
        {{"frobnicate", guide}, 2, "tomelens-dump:"},
        {{}, 2, "tomelens-dump:"},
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
        if (*c.err == 0) {
            EXPECT_EQ(run.err, "") << joined;
        } else {
            EXPECT_NE(run.err.find(c.err), std::string::npos) << joined << "\n" << run.err;
        }
    }
}

TEST(DumpProgram, JsonGoesToStandardOutputWhole) {
    TempDir dir;
    GuideBuilder g;
    g.AddShort({{"line", GuideBuilder::At(0)}});
    ProgramRun run = RunProgram(kDumpProgram, {"--json", "first", dir.Write("g.ng", g.Build())});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(ParseJson(run.out)["lines"], Json({"line"}));
}

TEST(Programs, HelpIsAManualAndVersionIsOneLine) {
    for (const std::string& program : {kDumpProgram, kMakeProgram}) {
        ProgramRun help = RunProgram(program, {"--help"});
        EXPECT_EQ(help.exitCode, 0);
        for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS"})
            EXPECT_NE(help.out.find(std::string("\n") + section + "\n"), std::string::npos) << section;
        ProgramRun version = RunProgram(program, {"--version"});
        EXPECT_EQ(version.exitCode, 0);
        EXPECT_EQ(version.out.find("tomelens-"), 0u);
        EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '\n'), 1);
    }
}

TEST(Programs, TheSampleGuideDumps) {
    ProgramRun run = RunProgram(kDumpProgram, {"--json", "menus", TOMELENS_TOUR_GUIDE});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_GE(ParseJson(run.out).size(), 2u);
}

}  // namespace
