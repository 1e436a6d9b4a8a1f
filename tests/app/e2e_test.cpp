// The built program as a user starts it, on a virtual X display: it shows
// its window, closes when the window is asked to close, and always ends
// with exit code 0.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/sample_guide.h"
#include "support/temp_file.h"

namespace {

struct ShellRun {
    std::string output;
    int status = -1;  // the shell's exit status
};

ShellRun RunShell(const std::string& command) {
    ShellRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Starts the viewer in `directory` with `args` on a fresh virtual display, closes the
// windows with these titles one after the other as a window manager's close
// button would, and prints what happened as "closed=... exit=...". The
// program uses the display, whatever the tests around it use.
ShellRun StartAndClose(const std::string& directory, const std::string& args,
                       const std::vector<std::string>& titles) {
    std::string closes;
    for (const std::string& title : titles)
        closes += "\"$X\" " + Quoted(title) + " 30000 || closed=1; ";
    const std::string script =
        "cd " + Quoted(directory) + " && X=" + Quoted(X_CLOSE_WINDOW) +
        "; QT_QPA_PLATFORM=xcb ASAN_OPTIONS=\"$ASAN_OPTIONS:strict_string_checks=0\" timeout 60 " +
        Quoted(TOMELENS_PROGRAM) + " " + args + " & pid=$!; closed=0; " + closes +
        "[ $closed -eq 0 ] || kill $pid; wait $pid; echo \"closed=$closed exit=$?\"";
    return RunShell("xvfb-run -a -s '-screen 0 1024x768x24' sh -c " + Quoted(script));
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class ProgramTest : public ::testing::Test {
protected:
    TempDir dir_;
};

TEST_F(ProgramTest, ClosingTheWindowEndsTheProgramWithExitCodeZero) {
    dir_.Write("sample.ng", MakeSampleGuide("End to end guide").builder.Build());
    const ShellRun run = StartAndClose(dir_.path(), "sample.ng", {"End to end guide"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(EndsWith(run.output, "closed=0 exit=0\n")) << run.output;
}

TEST_F(ProgramTest, AGuideWhosePathHoldsASpaceOpensFromTheCommandLine) {
    ASSERT_EQ(mkdir(dir_.File("my guides").c_str(), 0755), 0);
    dir_.Write("my guides/a guide.ng", MakeSampleGuide("Spaced guide").builder.Build());
    // Quoted as a shell or a file manager passes it: one argument.
    const ShellRun run = StartAndClose(dir_.path(), Quoted("my guides/a guide.ng"), {"Spaced guide"});
    EXPECT_TRUE(EndsWith(run.output, "closed=0 exit=0\n")) << run.output;
}

TEST_F(ProgramTest, AFileThatIsNoGuideIsNamedOnStandardErrorAndInTheDialogTitle) {
    dir_.Write("junk.NG", Bytes{'M', 'Z', 0, 0});
    const ShellRun run = StartAndClose(dir_.path(), "junk.NG",
                                       {"Open a guide \u2014 junk.NG is not a guide file", "Tomelens"});
    EXPECT_NE(run.output.find("tomelens: junk.NG is not a guide file\n"), std::string::npos) << run.output;
    EXPECT_TRUE(EndsWith(run.output, "closed=0 exit=0\n")) << run.output;
}

TEST_F(ProgramTest, WithoutAGuideTheDialogComesFirstAndClosingBothEndsIt) {
    const ShellRun run = StartAndClose(dir_.path(), "", {"Open a guide", "Tomelens"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(EndsWith(run.output, "closed=0 exit=0\n")) << run.output;
}

// A display named but not there: Qt would abort with its own messages.
struct UnreachableDisplay {
    const char* label;
    const char* environment;  // set for the run, after clearing every display variable
};

void PrintTo(const UnreachableDisplay& c, std::ostream* os) { *os << c.label; }

class UnreachableDisplayTest : public ProgramTest,
                               public ::testing::WithParamInterface<UnreachableDisplay> {};

TEST_P(UnreachableDisplayTest, EndsAtOnceSilentlyWithExitCodeZero) {
    dir_.Write("sample.ng", MakeSampleGuide("No display").builder.Build());
    // A fresh runtime directory, so no Wayland socket of the machine answers.
    const std::string runtime = dir_.path();
    const ShellRun run = RunShell("cd " + Quoted(dir_.path()) +
                                  " && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM"
                                  " -u XDG_SESSION_TYPE XDG_RUNTIME_DIR=" + Quoted(runtime) + " " +
                                  GetParam().environment + " " + Quoted(TOMELENS_PROGRAM) +
                                  " sample.ng");
    // -1 would be a signal (an abort, and a core).
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
}

INSTANTIATE_TEST_SUITE_P(
    Names, UnreachableDisplayTest,
    ::testing::Values(
        UnreachableDisplay{"XDisplay", "DISPLAY=:9876"},
        UnreachableDisplay{"XPlatformNamed", "QT_QPA_PLATFORM=xcb DISPLAY=:9876"},
        UnreachableDisplay{"XPlatformWithoutDisplay", "QT_QPA_PLATFORM=xcb"},
        UnreachableDisplay{"WaylandDisplay", "WAYLAND_DISPLAY=wayland-9876"},
        UnreachableDisplay{"WaylandSession", "XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wayland-9876"},
        UnreachableDisplay{"WaylandPlatformNamed", "QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-9876"},
        UnreachableDisplay{"FallbackList", "QT_QPA_PLATFORM='wayland;xcb' DISPLAY=:9876"},
        // Nothing to look for beforehand: Qt itself finds it cannot start.
        UnreachableDisplay{"NoSuchPlatform", "QT_QPA_PLATFORM=nosuchplatform"}),
    [](const ::testing::TestParamInfo<UnreachableDisplay>& info) {
        return std::string(info.param.label);
    });

TEST_F(ProgramTest, WhenTheXServerGoesTheProgramEndsSilentlyWithExitCodeZero) {
    dir_.Write("sample.ng", MakeSampleGuide("Server goes").builder.Build());
    // A server of its own, on a display number it chooses, so that the test
    // can end it while the viewer shows its window.
    const std::string script =
        "cd " + Quoted(dir_.path()) + " || exit 1; Xvfb -displayfd 3 -nolisten tcp -screen 0 800x600x24"
        " 3>display >/dev/null 2>&1 & xpid=$!; for i in $(seq 100); do [ -s display ] && break; sleep 0.1; done; "
        "export DISPLAY=:$(cat display); "
        // As StartAndClose: the X keyboard library trips the strict string checks.
        "XDG_RUNTIME_DIR=$PWD QT_QPA_PLATFORM=xcb ASAN_OPTIONS=\"$ASAN_OPTIONS:strict_string_checks=0\" "
        "timeout 60 " + Quoted(TOMELENS_PROGRAM) + " sample.ng >output 2>&1 & pid=$!; " +
        Quoted(X_CLOSE_WINDOW) + " 'Server goes' 30000 wait || echo 'no window'; "
        "kill $xpid; wait $pid; echo \"exit=$?\"; cat output";
    const ShellRun run = RunShell("sh -c " + Quoted(script));
    EXPECT_EQ(run.output, "exit=0\n");
}

// Options are answered before anything else; the display is cleared, so a
// program that went on would end silently instead.
struct OptionRun {
    const char* label;
    const char* args;
    int status;
    const char* out;  // what standard output begins with
    const char* err;  // standard error, whole
};

void PrintTo(const OptionRun& c, std::ostream* os) { *os << c.label; }

class OptionTest : public ProgramTest, public ::testing::WithParamInterface<OptionRun> {};

TEST_P(OptionTest, AnsweredWithoutAWindow) {
    const OptionRun& c = GetParam();
    const std::string program = "cd " + Quoted(dir_.path()) +
                                " && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 " +
                                Quoted(TOMELENS_PROGRAM) + " " + c.args;
    EXPECT_EQ(RunShell(program + " >/dev/null 2>&1; echo $?").output, std::to_string(c.status) + "\n");
    const std::string out = RunShell("{ " + program + " 2>/dev/null; }").output;
    if (c.out[0] == 0) {
        EXPECT_EQ(out, "");
    } else {
        EXPECT_EQ(out.compare(0, std::strlen(c.out), c.out), 0) << out;
    }
    EXPECT_EQ(RunShell("{ " + program + " 2>&1 >/dev/null; }").output, c.err);
}

INSTANTIATE_TEST_SUITE_P(
    Options, OptionTest,
    ::testing::Values(
        OptionRun{"Help", "--help", 0, "Usage: tomelens [GUIDE]\n", ""},
        OptionRun{"Version", "--version", 0, "tomelens " TOMELENS_VERSION "\n", ""},
        OptionRun{"AfterAName", "guide.ng --version", 0, "tomelens ", ""},
        OptionRun{"Unknown", "--verbose", 2, "", "tomelens: unknown option '--verbose'\nTry 'tomelens --help'.\n"},
        OptionRun{"UnknownFirstDecides", "--bogus --help", 2, "",
                  "tomelens: unknown option '--bogus'\nTry 'tomelens --help'.\n"},
        // One dash is no option: a guide name like any other.
        OptionRun{"OneDash", "-x", 0, "", ""}),
    [](const ::testing::TestParamInfo<OptionRun>& info) { return std::string(info.param.label); });

TEST_F(ProgramTest, WithoutADisplayItEndsAtOnceSilentlyWithExitCodeZero) {
    dir_.Write("sample.ng", MakeSampleGuide("No display").builder.Build());
    const ShellRun run = RunShell("cd " + Quoted(dir_.path()) +
                             " && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                             Quoted(TOMELENS_PROGRAM) + " sample.ng");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
}

}  // namespace
