// The built program as a user starts it, on a virtual X display: it shows
// its window, closes when the window is asked to close, and always ends
// with exit code 0.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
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

// Starts the viewer in `directory` with `args` on a fresh virtual display,
// presses `key` (if any) once the window titled like the last of `titles`
// is up, closes the windows with these titles one after the other as a
// window manager's close button would, and prints what happened as
// "closed=... exit=...". The program uses the display, whatever the tests
// around it use.
ShellRun StartAndClose(const std::string& directory, const std::string& args,
                       const std::vector<std::string>& titles, const std::string& key = "") {
    std::string closes;
    if (!key.empty() && !titles.empty())
        closes = "timeout 30 xdotool search --sync --onlyvisible --name " + Quoted(titles.back()) +
                 " >/dev/null; sleep 1; xdotool key " + Quoted(key) + "; ";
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

TEST_F(ProgramTest, WithoutAGuideTheDialogComesFirstAndClosingBothEndsIt) {
    const ShellRun run = StartAndClose(dir_.path(), "not-there", {"Open a guide", "Tomelens"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(EndsWith(run.output, "closed=0 exit=0\n")) << run.output;
}

TEST_F(ProgramTest, F1OpensTheHelpWindowBesideTheViewer) {
    dir_.Write("sample.ng", MakeSampleGuide("Guide with help").builder.Build());
    // The help library the build put beside the program is found there.
    const ShellRun run =
        StartAndClose(dir_.path(), "sample.ng", {"Tomelens Help Window", "Guide with help"}, "F1");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(EndsWith(run.output, "closed=0 exit=0\n")) << run.output;
}

TEST_F(ProgramTest, WithoutADisplayItEndsAtOnceSilentlyWithExitCodeZero) {
    dir_.Write("sample.ng", MakeSampleGuide("No display").builder.Build());
    const ShellRun run = RunShell("cd " + Quoted(dir_.path()) +
                             " && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                             Quoted(TOMELENS_PROGRAM) + " sample.ng");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
}

}  // namespace
