// The built program as a daily reader uses it, on a virtual X display,
// driven with keys (xdotool) and drops (x_drop): a bookmark added, the
// viewer started again and the bookmark chosen from the menu; a bookmarks
// file cut in half, and one that is no XBEL at all; zoom in, out and back;
// every match of a search marked; a second window; a dropped file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "app/e2e_support.h"
#include "app/sample_guide.h"
#include "options/options_profile.h"
#include "options/support_files.h"
#include "reading/bookmarks.h"
#include "support/temp_file.h"

namespace {

// Shell functions for the drives, beside `snap` (e2e_support.h): `gone
// TITLE` waits until no window has that title; `window TITLE` waits for one
// and gives it the focus.
constexpr const char* kShellHelpers =
    "gone() { i=0; while [ $i -lt 200 ] && xdotool search --onlyvisible --name \"$1\" >/dev/null; do "
    "sleep 0.05; i=$((i+1)); done; }; "
    "window() { D=$(timeout 30 xdotool search --sync --onlyvisible --name \"$1\" | head -n 1); "
    "xdotool windowfocus --sync \"$D\"; }; ";

// Starts the viewer in `directory` with `args` on a fresh virtual display,
// its reader's files in `directory`/data, waits for its window titled
// `title`, gives it the focus and runs `drive`, then closes every window of
// that title. Prints "exit=..." of the first viewer.
ShellRun Drive(const std::string& directory, const std::string& args, const std::string& title,
               const std::string& drive) {
    const std::string script =
        "cd " + Quoted(directory) + " || exit 1; export XDG_DATA_HOME=" + Quoted(directory + "/data") + "; " +
        kSnapOutputFile + kShellHelpers + "QT_QPA_PLATFORM=xcb ASAN_OPTIONS=\"$ASAN_OPTIONS:strict_string_checks=0\" timeout 60 " +
        Quoted(TOMELENS_PROGRAM) + " " + args + " & pid=$!; " +
        "W=$(timeout 30 xdotool search --sync --onlyvisible --name " + Quoted("^" + title + "$") + " | head -n 1); " +
        "[ -n \"$W\" ] && xdotool windowfocus --sync \"$W\"; sleep 1; " + drive + "; " +
        "for w in 1 2 3; do " + Quoted(X_CLOSE_WINDOW) + " " + Quoted(title) + " 3000 || break; done; " +
        // The window going is not the program ending: it still writes its
        // reading state. Give it ten seconds before it is stopped.
        "(sleep 10; kill $pid 2>/dev/null) & watchdog=$!; wait $pid; status=$?; "
        "kill $watchdog 2>/dev/null; echo \"exit=$status\"";
    return RunShell("xvfb-run -a -s '-screen 0 1024x768x24' sh -c " + Quoted(script));
}

class ReaderProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        sample_ = MakeSampleGuide("Sample guide");
        dir_.Write("sample.ng", sample_.builder.Build());
    }
    std::string BookmarksFile() const { return dir_.File("data/tomelens/bookmarks.xbel"); }

    TempDir dir_;
    SampleGuide sample_;
};

TEST_F(ReaderProgramTest, ABookmarkAddedIsThereAfterARestartAndChosenFromTheMenu) {
    // Enter shows Alpha; Ctrl+D, the name offered, OK.
    const std::string add =
        "xdotool key Return ctrl+d; window '^Add bookmark$'; xdotool key Return; gone '^Add bookmark$'";
    const ShellRun first = Drive(dir_.path(), "sample.ng", "Sample guide", add);
    EXPECT_TRUE(EndsWith(first.output, "exit=0\n")) << first.output;
    const BookmarksLoad load = LoadBookmarks(BookmarksFile());
    ASSERT_EQ(load.bookmarks.size(), 1u) << first.output;
    EXPECT_EQ(load.bookmarks[0].name, "Alpha page");
    EXPECT_EQ(load.bookmarks[0].offset, sample_.builder.OffsetOf(sample_.alpha));

    // Alt+B opens the menu on "Add bookmark"; two down is the bookmark.
    const std::string choose = std::string("xdotool key alt+b; sleep 0.5; xdotool key Down Down Return; sleep 0.5; ") +
                               "xdotool key shift+End alt+c; snap 'Alpha page' chosen";
    const ShellRun second = Drive(dir_.path(), "sample.ng", "Sample guide", choose);
    EXPECT_TRUE(EndsWith(second.output, "exit=0\n")) << second.output;
    EXPECT_EQ(ReadWholeFile(dir_.File("chosen")), "Alpha page");
}

struct DamagedFile {
    const char* name;
    std::string bytes;
    bool readable;  // a bookmark can be read of it
};

void PrintTo(const DamagedFile& c, std::ostream* os) { *os << c.name; }

class DamagedBookmarksProgram : public ReaderProgramTest, public ::testing::WithParamInterface<DamagedFile> {};

std::string TwoBookmarksOf(const std::string& guide, u32 alpha, u32 beta) {
    Bookmark a, b;
    a.id = "a";
    a.path = guide;
    a.offset = alpha;
    a.name = "The alpha page";
    a.guideTitle = "Sample guide";
    b = a;
    b.id = "b";
    b.offset = beta;
    b.name = "The beta page";
    return XbelOfBookmarks({a, b});
}

// The viewer starts, shows what it can read of the file, and the first
// bookmark added keeps the old file beside it, and says so.
TEST_P(DamagedBookmarksProgram, NeverStopsTheViewerAndIsKeptBesideTheNewFile) {
    std::string bytes = GetParam().bytes;
    if (bytes.empty()) {
        const std::string full = TwoBookmarksOf(dir_.File("sample.ng"), sample_.builder.OffsetOf(sample_.alpha),
                                                sample_.builder.OffsetOf(sample_.beta));
        bytes = full.substr(0, full.size() / 2 + 40);
    }
    RunShell("mkdir -p " + Quoted(dir_.File("data/tomelens")));
    WriteWholeFile(BookmarksFile(), bytes);
    std::string drive;
    if (GetParam().readable)
        drive = "xdotool key alt+b; sleep 0.5; xdotool key Down Down Return; sleep 0.5; "
                "xdotool key shift+End alt+c; snap 'Alpha page' chosen; ";
    drive += "xdotool key ctrl+d; window '^Add bookmark$'; xdotool key Return; gone '^Add bookmark$'; "
             "window '^Tomelens$'; xdotool key Return; gone '^Tomelens$'";
    const ShellRun run = Drive(dir_.path(), "sample.ng", "Sample guide", drive);
    EXPECT_TRUE(EndsWith(run.output, "exit=0\n")) << run.output;
    if (GetParam().readable) {
        EXPECT_EQ(ReadWholeFile(dir_.File("chosen")), "Alpha page");
    }
    EXPECT_EQ(ReadWholeFile(BookmarksFile() + ".damaged"), bytes);
    const BookmarksLoad load = LoadBookmarks(BookmarksFile());
    EXPECT_EQ(load.verdict, XbelVerdict::kOurs);
    ASSERT_EQ(load.bookmarks.size(), GetParam().readable ? 2u : 1u) << run.output;
    EXPECT_EQ(load.bookmarks.back().name, GetParam().readable ? "Alpha page" : "Sample guide");
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedBookmarksProgram,
                         ::testing::Values(DamagedFile{"CutInHalf", "", true},
                                           DamagedFile{"NotXbelAtAll", "\x89PNG\r\n\x1a\n a picture", false}),
                         [](const ::testing::TestParamInfo<DamagedFile>& info) { return std::string(info.param.name); });

TEST_F(ReaderProgramTest, ZoomInOutAndBackAndSaveOptionsKeepsTheSize) {
    dir_.Write("MOSS.INI", {});
    const std::string drive =
        "xdotool key ctrl+plus ctrl+equal ctrl+minus ctrl+v; sleep 1; cp MOSS.INI zoomed.ini; "
        "xdotool key ctrl+0 ctrl+v; sleep 1";
    const ShellRun run = Drive(dir_.path(), "sample.ng", "Sample guide", drive);
    EXPECT_TRUE(EndsWith(run.output, "exit=0\n")) << run.output;
    OptionsRecord zoomed{}, back{};
    std::snprintf(ProfilePath, sizeof ProfilePath, "%s", dir_.File("zoomed.ini").c_str());
    ReadOptions(NULLHANDLE, &zoomed);
    std::snprintf(ProfilePath, sizeof ProfilePath, "%s", dir_.File("MOSS.INI").c_str());
    ReadOptions(NULLHANDLE, &back);
    // Without saved options the smallest size is chosen: 10 points.
    EXPECT_EQ(zoomed.pointSize, 11) << run.output;
    EXPECT_EQ(back.pointSize, 10);
    EXPECT_STREQ(zoomed.faceName, back.faceName);
}

// A picture of the window (PPM, as x_window_pixels dumps it): the count of
// each colour.
std::map<unsigned, int> ColourCounts(const std::string& ppm) {
    std::map<unsigned, int> counts;
    int width = 0, height = 0, max = 0, used = 0;
    if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &max, &used) != 3) return counts;
    const std::size_t at = static_cast<std::size_t>(used) + 1;
    for (std::size_t i = at; i + 2 < ppm.size(); i += 3) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(ppm[k])); };
        ++counts[(byte(i) << 16) | (byte(i + 1) << 8) | byte(i + 2)];
    }
    return counts;
}

// The colours a search added to the window, by how many pixels it has of them.
std::vector<std::pair<int, unsigned>> NewColours(const std::map<unsigned, int>& before,
                                                 const std::map<unsigned, int>& after) {
    std::vector<std::pair<int, unsigned>> added;
    for (const auto& [colour, count] : after)
        if (!before.count(colour) && count > 50) added.emplace_back(count, colour);
    std::sort(added.rbegin(), added.rend());
    return added;
}

TEST_F(ReaderProgramTest, EveryMatchIsMarkedBesideTheOneFound) {
    GuideBuilder g;
    g.Title("Needles");
    g.AddShort({{"Hay", GuideBuilder::Ref(1)}});
    g.AddLong({"needle one and needle two", "and a needle three"});
    dir_.Write("needles.ng", g.Build());
    const std::string pixels = Quoted(X_WINDOW_PIXELS);
    const std::string drive =
        "xdotool key Return; sleep 0.5; " + pixels + " Needles dump before.ppm; "
        "xdotool key F3; window '^Search$'; xdotool type needle; xdotool key Return; gone '^Search$'; "
        "W=$(xdotool search --onlyvisible --name '^Needles$' | head -n 1); xdotool windowfocus --sync \"$W\"; " +
        pixels + " Needles dump found.ppm; xdotool key F4; sleep 0.5; " + pixels + " Needles dump next.ppm; " +
        "xdotool key Escape Return; sleep 0.5; " + pixels + " Needles dump again.ppm";
    const ShellRun run = Drive(dir_.path(), "needles.ng", "Needles", drive);
    EXPECT_TRUE(EndsWith(run.output, "exit=0\n")) << run.output;
    const auto before = ColourCounts(ReadWholeFile(dir_.File("before.ppm")));
    ASSERT_FALSE(before.empty()) << run.output;
    for (const char* name : {"found.ppm", "next.ppm"}) {
        SCOPED_TRACE(name);
        const auto added = NewColours(before, ColourCounts(ReadWholeFile(dir_.File(name))));
        // Two colours came: the marks of the other two matches and the
        // selection of the one found, twice as many pixels as it.
        ASSERT_GE(added.size(), 2u);
        const double ratio = static_cast<double>(added[0].first) / added[1].first;
        EXPECT_GT(ratio, 1.6);
        EXPECT_LT(ratio, 2.4);
    }
    // Another entry shown, and this one again: no mark is left.
    const auto again = NewColours(before, ColourCounts(ReadWholeFile(dir_.File("again.ppm"))));
    EXPECT_TRUE(again.empty()) << again.size();
}

TEST_F(ReaderProgramTest, ASecondWindowShowsTheEntryOnShowOrTheChoice) {
    // Ctrl+N on the contents; Shift+Enter on "Line beta".
    const std::string drive =
        "xdotool key ctrl+n; sleep 1; i=0; while [ $i -lt 100 ] && "
        "[ $(xdotool search --onlyvisible --name '^Sample guide$' | wc -l) -lt 2 ]; do sleep 0.1; i=$((i+1)); done; "
        "xdotool search --onlyvisible --name '^Sample guide$' | wc -l > windows; "
        "xdotool windowfocus --sync \"$W\" key Down shift+Return; sleep 1; i=0; while [ $i -lt 100 ] && "
        "[ $(xdotool search --onlyvisible --name '^Sample guide$' | wc -l) -lt 3 ]; do sleep 0.1; i=$((i+1)); done; "
        "xdotool search --onlyvisible --name '^Sample guide$' | wc -l >> windows; "
        // What each new window shows: its first line, written out.
        "for N in $(xdotool search --onlyvisible --name '^Sample guide$'); do [ \"$N\" = \"$W\" ] && continue; "
        "rm -f Tomelens.tmp; xdotool windowfocus --sync \"$N\" key ctrl+Home shift+End alt+c; i=0; "
        "while [ $i -lt 100 ] && [ ! -s Tomelens.tmp ]; do sleep 0.05; i=$((i+1)); done; "
        "cat Tomelens.tmp >> shown; echo >> shown; done";
    const ShellRun run = Drive(dir_.path(), "sample.ng", "Sample guide", drive);
    EXPECT_TRUE(EndsWith(run.output, "exit=0\n")) << run.output;
    EXPECT_EQ(ReadWholeFile(dir_.File("windows")), "2\n3\n") << run.output;
    // The entry on show, and the choice on the line the bar was moved to.
    const std::string shown = ReadWholeFile(dir_.File("shown"));
    EXPECT_NE(shown.find("Line alpha\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Beta page\n"), std::string::npos) << shown;
}

TEST_F(ReaderProgramTest, AGuideFileDroppedOnTheWindowOpensAndAnythingElseIsRefused) {
    dir_.Write("dropped.ng", MakeSampleGuide("Dropped guide").builder.Build());
    dir_.Write("notes.txt", Bytes{'h', 'i'});
    const std::string drop = Quoted(X_DROP);
    const std::string drive =
        drop + " 'Sample guide' uri " + Quoted(dir_.File("notes.txt")) + "; echo refused=$? >> drops; " +
        "window '^Tomelens$'; xdotool key Return; gone '^Tomelens$'; " + drop + " 'Sample guide' text words; " +
        "echo text=$? >> drops; window '^Tomelens$'; xdotool key Return; gone '^Tomelens$'; " + drop +
        " 'Sample guide' uri " + Quoted(dir_.File("dropped.ng")) + "; echo dropped=$? >> drops; " +
        "timeout 30 xdotool search --sync --onlyvisible --name '^Dropped guide$' >/dev/null && echo opened >> drops; "
        // Back returns to the guide it replaced.
        "D=$(xdotool search --onlyvisible --name '^Dropped guide$' | head -n 1); xdotool windowfocus --sync \"$D\" "
        "key Escape; timeout 30 xdotool search --sync --onlyvisible --name '^Sample guide$' >/dev/null && "
        "echo back >> drops";
    const ShellRun run = Drive(dir_.path(), "sample.ng", "Sample guide", drive);
    EXPECT_TRUE(EndsWith(run.output, "exit=0\n")) << run.output;
    EXPECT_EQ(ReadWholeFile(dir_.File("drops")), "refused=0\ntext=0\ndropped=0\nopened\nback\n") << run.output;
}

}  // namespace
