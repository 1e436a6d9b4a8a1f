// The built program as a user starts it, on a virtual X display: it shows
// its window, answers keys typed at it (xdotool), closes when the window is
// asked to close, and always ends with exit code 0.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/e2e_support.h"
#include "app/sample_guide.h"
#include "options/options_profile.h"
#include "options/support_files.h"
#include "support/temp_file.h"

namespace {

class ProgramTest : public ::testing::Test {
protected:
    // The program keeps its reading state in the test's folder, never in
    // the home folder of whoever runs the tests.
    void SetUp() override { ::setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1); }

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

TEST_F(ProgramTest, F1OpensTheHelpWindowBesideTheViewer) {
    dir_.Write("sample.ng", MakeSampleGuide("Guide with help").builder.Build());
    // The help library the build put beside the program is found there.
    const ShellRun run =
        StartAndClose(dir_.path(), "sample.ng", {"Tomelens Help Window", "Guide with help"}, "F1");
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
        // The manual page, as man shows it.
        OptionRun{"Help", "--help", 0, "TOMELENS(1) ", ""},
        OptionRun{"Version", "--version", 0, "tomelens " TOMELENS_VERSION "\n", ""},
        OptionRun{"AfterAName", "guide.ng --version", 0, "tomelens ", ""},
        OptionRun{"Unknown", "--verbose", 2, "", "tomelens: unknown option '--verbose'\nTry 'tomelens --help'.\n"},
        OptionRun{"UnknownFirstDecides", "--bogus --help", 2, "",
                  "tomelens: unknown option '--bogus'\nTry 'tomelens --help'.\n"},
        // One dash is no option: a guide name like any other.
        OptionRun{"OneDash", "-x", 0, "", ""},
        OptionRun{"FindWithoutText", "guide.ng --find", 2, "",
                  "tomelens: option '--find' needs a text\nTry 'tomelens --help'.\n"},
        OptionRun{"FindWithAnEmptyText", "--find=", 2, "",
                  "tomelens: option '--find' needs a text\nTry 'tomelens --help'.\n"},
        // Its text is the next word, whatever it looks like: the viewer starts.
        OptionRun{"FindTakesTheNextWord", "--find --version", 0, "", ""},
        OptionRun{"FindBeforeAnUnknownOption", "--find x --bogus", 2, "",
                  "tomelens: unknown option '--bogus'\nTry 'tomelens --help'.\n"},
        // --at takes an entry's offset, in decimal, and nothing else.
        OptionRun{"AtWithAnOffset", "--at 378 guide.ng", 0, "", ""},
        OptionRun{"AtJoined", "--at=378 guide.ng", 0, "", ""},
        OptionRun{"AtWithoutOffset", "guide.ng --at", 2, "",
                  "tomelens: option '--at' needs an entry's offset (a decimal number)\nTry 'tomelens --help'.\n"},
        OptionRun{"AtWithABadOffset", "--at 0x17a guide.ng", 2, "",
                  "tomelens: option '--at' needs an entry's offset (a decimal number)\nTry 'tomelens --help'.\n"},
        OptionRun{"AtPastFourGiB", "--at=4294967296 guide.ng", 2, "",
                  "tomelens: option '--at' needs an entry's offset (a decimal number)\nTry 'tomelens --help'.\n"},
        // --code-page takes the number of a code page offered.
        OptionRun{"CodePage", "--code-page 866 guide.ng", 0, "", ""},
        OptionRun{"CodePageJoined", "--code-page=850 guide.ng", 0, "", ""},
        OptionRun{"CodePageNotOffered", "--code-page 1252 guide.ng", 2, "",
                  "tomelens: option '--code-page' must be one of 437, 737, 775, 850, 852, 855, 857, 860, 861, 862, "
                  "863, 865, 866, 869, not \"1252\"\nTry 'tomelens --help'.\n"},
        OptionRun{"CodePageWithoutNumber", "guide.ng --code-page", 2, "",
                  "tomelens: option '--code-page' must be one of 437, 737, 775, 850, 852, 855, 857, 860, 861, 862, "
                  "863, 865, 866, 869\nTry 'tomelens --help'.\n"}),
    [](const ::testing::TestParamInfo<OptionRun>& info) { return std::string(info.param.label); });

TEST_F(ProgramTest, WithoutADisplayItEndsAtOnceSilentlyWithExitCodeZero) {
    dir_.Write("sample.ng", MakeSampleGuide("No display").builder.Build());
    const ShellRun run = RunShell("cd " + Quoted(dir_.path()) +
                             " && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                             Quoted(TOMELENS_PROGRAM) + " sample.ng");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
}


// The whole-guide search from the keyboard: Shift+F3, a word, Enter, then
// Tab to the list of places and Enter on the first. The pane shows that
// entry with the word marked (written out with Alt+C), and Esc goes back.
TEST_F(ProgramTest, ShiftF3FindsAWordInTheGuideAndShowsItsEntry) {
    GuideBuilder g;
    g.Title("Zoo guide");
    g.AddShort({{"Start here", GuideBuilder::Ref(1)}});
    g.AddLong({"First line", "the zebra line"});
    dir_.Write("zoo.ng", g.Build());
    const std::string drive = std::string(kSnapOutputFile) +
        "xdotool key shift+F3; "
        "D=$(timeout 30 xdotool search --sync --onlyvisible --name '^Search the guide$' | head -n 1); "
        "xdotool windowfocus --sync \"$D\" type zebra; xdotool key Return; sleep 2; "
        "xdotool key Tab Return; sleep 1; "
        "xdotool windowfocus --sync \"$W\" key alt+c; snap zebra step1; "
        "xdotool key Escape shift+End alt+c; snap 'Start here' step2";
    const ShellRun run = StartDriveAndClose(dir_.path(), "zoo.ng", "Zoo guide", drive);
    EXPECT_TRUE(EndsWith(run.output, "exit=0\n")) << run.output;
    EXPECT_EQ(ReadWholeFile(dir_.File("step1")), "zebra");
    EXPECT_EQ(ReadWholeFile(dir_.File("step2")), "Start here");
}

// Keys only, as a user at the keyboard: mark a line, write it to
// "Tomelens.tmp", step to the next entry and append its line, then search a
// word and find its second occurrence, which is written out in turn.
TEST_F(ProgramTest, KeysMarkSearchAndWriteTheOutputFile) {
    GuideBuilder g;
    g.Title("Keys guide");
    g.AddShort({{"Page", GuideBuilder::Ref(1)}});
    g.AddLong({"Line one of A", "Needle x needle y"});
    g.AddLong({"Line of B"});
    g.Next(1, GuideBuilder::Ref(2)).Previous(2, GuideBuilder::Ref(1));
    dir_.Write("keys.ng", g.Build());
    // Each step waits until the file holds what it should (or gives up) and
    // keeps a copy; the keys after it queue behind it in the program anyway.
    const std::string drive = std::string(kSnapOutputFile) +
        "xdotool key Return shift+End alt+c; snap 'Line one of A' step1; "
        "xdotool key KP_Add shift+End alt+a; snap \"$(printf 'Line one of A\\r\\nLine of B')\" step2; "
        "xdotool key KP_Subtract F3; "
        "D=$(timeout 30 xdotool search --sync --onlyvisible --name '^Search$' | head -n 1); "
        "xdotool windowfocus --sync \"$D\" type needle; xdotool key Return; "
        "i=0; while [ $i -lt 200 ] && xdotool search --onlyvisible --name '^Search$' >/dev/null; do "
        "sleep 0.05; i=$((i+1)); done; "
        "xdotool windowfocus --sync \"$W\" key F4 alt+c; snap needle step3";
    const ShellRun run = StartDriveAndClose(dir_.path(), "keys.ng", "Keys guide", drive);
    EXPECT_TRUE(EndsWith(run.output, "exit=0\n")) << run.output;
    EXPECT_EQ(ReadWholeFile(dir_.File("step1")), "Line one of A");
    // Append puts the added piece on a line of its own.
    EXPECT_EQ(ReadWholeFile(dir_.File("step2")), "Line one of A\r\nLine of B");
    // "Needle" is the first occurrence, found by the search itself.
    EXPECT_EQ(ReadWholeFile(dir_.File("step3")), "needle");
}

// F6, the colours picked with the keys, Set, Ctrl+V, and the next start
// shows them: yellow text on dark blue, read from the screen.
TEST_F(ProgramTest, ColoursPickedWithTheKeysAndSavedComeBackAtTheNextStart) {
    dir_.Write("sample.ng", MakeSampleGuide("Colour guide").builder.Build());
    // The profile is the one in the current directory, not one beside the program.
    dir_.Write("MOSS.INI", {});
    const std::string down5 = "Down Down Down Down Down";
    // Foreground from "Neutral" 5 down to "Yellow", background from
    // "Background" 5 down to "Dark Blue", then Tab to "Set" and Enter.
    const std::string pick =
        "xdotool key F6; "
        "C=$(timeout 30 xdotool search --sync --onlyvisible --name '^Colors available$' | head -n 1); "
        "xdotool windowfocus --sync \"$C\" key " + down5 + " Tab " + down5 + " Tab Return; "
        "i=0; while [ $i -lt 200 ] && xdotool search --onlyvisible --name '^Colors available$' >/dev/null; do "
        "sleep 0.05; i=$((i+1)); done; "
        "xdotool windowfocus --sync \"$W\" key ctrl+v";
    const ShellRun first = StartDriveAndClose(dir_.path(), "sample.ng", "Colour guide", pick);
    EXPECT_TRUE(EndsWith(first.output, "exit=0\n")) << first.output;

    const std::string look =
        "P=" + Quoted(X_WINDOW_PIXELS) + "; T='Colour guide'; "
        "size=$(\"$P\" \"$T\" size); w=${size% *}; h=${size#* }; "
        "echo \"background=$(\"$P\" \"$T\" pixel $((w - 60)) $((h / 2)))\"; "
        "\"$P\" \"$T\" has 255 255 0 0 0 300 120; echo \"yellow=$?\"";
    const ShellRun second = StartDriveAndClose(dir_.path(), "sample.ng", "Colour guide", look);
    EXPECT_TRUE(EndsWith(second.output, "exit=0\n")) << second.output;
    EXPECT_NE(second.output.find("background=0 0 128\n"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("yellow=0\n"), std::string::npos) << second.output;

    std::snprintf(ProfilePath, sizeof ProfilePath, "%s", dir_.File("MOSS.INI").c_str());
    OptionsRecord stored{};
    ReadOptions(NULLHANDLE, &stored);
    EXPECT_EQ(stored.foreground, 6);  // "Yellow"
    EXPECT_EQ(stored.background, 9);  // "Dark Blue"
}

}  // namespace
