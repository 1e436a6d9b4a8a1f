// The built program as a user starts it, on a virtual X display: it shows
// its window, closes when the window is asked to close, and always ends
// with exit code 0.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "app/sample_guide.h"
#include "options/options_profile.h"
#include "options/support_files.h"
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

// Runs `body` in `directory` on a fresh virtual display, with $P the viewer
// (started as StartAndClose starts it, by "start ARGS"), $X the closer and
// $D the window driver of the tests.
ShellRun OnDisplay(const std::string& directory, const std::string& body) {
    const std::string script =
        "cd " + Quoted(directory) + " && P=" + Quoted(TOMELENS_PROGRAM) + " X=" +
        Quoted(X_CLOSE_WINDOW) + " D=" + Quoted(X_DRIVE_WINDOW) +
        "; start() { QT_QPA_PLATFORM=xcb ASAN_OPTIONS=\"$ASAN_OPTIONS:strict_string_checks=0\" "
        "timeout 60 \"$P\" \"$@\" & pid=$!; }; " + body;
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

TEST_F(ProgramTest, WithoutADisplayItEndsAtOnceSilentlyWithExitCodeZero) {
    dir_.Write("sample.ng", MakeSampleGuide("No display").builder.Build());
    const ShellRun run = RunShell("cd " + Quoted(dir_.path()) +
                             " && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                             Quoted(TOMELENS_PROGRAM) + " sample.ng");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
}

// F6, the colours picked with the keys, Set, Ctrl+V, and the next start
// shows them: yellow text on dark blue, read from the screen.
TEST_F(ProgramTest, ColoursPickedWithTheKeysAndSavedComeBackAtTheNextStart) {
    dir_.Write("sample.ng", MakeSampleGuide("Colour guide").builder.Build());
    // The profile is the one in the current directory, not one beside the program.
    dir_.Write("MOSS.INI", {});
    const std::string down5 = "Down Down Down Down Down";
    const ShellRun run = OnDisplay(
        dir_.path(),
        "W='Colour guide'; start sample.ng; "
        "\"$D\" \"$W\" keys F6; "
        // Foreground from "Neutral" 5 down to "Yellow", background from
        // "Background" 5 down to "Dark Blue", then Tab to "Set" and Enter.
        "\"$D\" 'Colors available' keys " + down5 + " Tab " + down5 + " Tab Return; "
        "\"$D\" \"$W\" keys ctrl+v; "
        "\"$X\" \"$W\" 30000; wait $pid; echo \"first=$?\"; "
        "start sample.ng; "
        "size=$(\"$D\" \"$W\" size); w=${size% *}; h=${size#* }; "
        "echo \"background=$(\"$D\" \"$W\" pixel $((w - 60)) $((h / 2)))\"; "
        "\"$D\" \"$W\" has 255 255 0 0 0 300 120; echo \"yellow=$?\"; "
        "\"$X\" \"$W\" 30000; wait $pid; echo \"second=$?\"");
    EXPECT_NE(run.output.find("first=0\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("background=0 0 128\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("yellow=0\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("second=0\n"), std::string::npos) << run.output;

    std::snprintf(ProfilePath, sizeof ProfilePath, "%s", dir_.File("MOSS.INI").c_str());
    OptionsRecord stored{};
    ReadOptions(NULLHANDLE, &stored);
    EXPECT_EQ(stored.foreground, 6);  // "Yellow"
    EXPECT_EQ(stored.background, 9);  // "Dark Blue"
}

}  // namespace
