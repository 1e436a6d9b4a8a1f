// Reading like a browser, as a user does it with the built program on a
// virtual X display: Back returns to the line and the scroll position left,
// Forward crosses back to another guide, a full History keeps the newest
// entries, --at and tomelens: addresses open their entry, the address is
// copied for pasting, and the guides read last come back after a restart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/e2e_support.h"
#include "app/sample_guide.h"
#include "reading/entry_address.h"
#include "support/temp_file.h"

namespace {

using G = GuideBuilder;

// For the drives: `P` the picture tool, and `same A B` the number of bytes
// two pictures of the window ($T) differ in above its strip of buttons,
// which Back changes ("Forward" is enabled then). The blinking cursor makes
// a few.
const std::string kPictures = std::string("P=") + Quoted(X_WINDOW_PIXELS) +
    "; same() { s=$(stat -c %s \"$1\"); size=$(\"$P\" \"$T\" size); w=${size% *}; h=${size#* }; "
    "cmp -l \"$1\" \"$2\" | awk -v w=$w -v h=$h -v hd=$((s - 3 * w * h)) "
    "'{ o = $1 - 1 - hd; if (o >= 0 && int(o / (3 * w)) < h - 70) n++ } END { print n + 0 }'; }; ";
// More than the two text cursors of two pictures, less than a line moved.
constexpr int kCursorBytes = 600;

class ReadingProgramTest : public ::testing::Test {
protected:
    // The reading state stays in the test's folder.
    void SetUp() override { ::setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1); }

    // The number printed after "NAME=" in a drive's output, or -1.
    static long Printed(const ShellRun& run, const std::string& name) {
        const std::size_t at = run.output.find(name + "=");
        if (at == std::string::npos) return -1;
        return std::strtol(run.output.c_str() + at + name.size() + 1, nullptr, 10);
    }
    std::string Step(const std::string& name) const { return ReadWholeFile(dir_.File(name)); }

    // 300 choices leading to a page of 2000 lines, whose reference leads back.
    void WriteLongGuide(const std::string& name) {
        G g;
        g.Title("Long guide");
        std::vector<G::Choice> choices;
        for (int i = 0; i < 300; ++i) choices.push_back({"Choice " + std::to_string(i), G::Ref(1)});
        g.AddShort(choices);
        std::vector<std::string> lines;
        for (int i = 0; i < 2000; ++i) lines.push_back("Line " + std::to_string(i) + " of the page");
        g.AddLong(lines, {{"The list", G::Ref(0)}});
        dir_.Write(name, g.Build());
    }

    TempDir dir_;
};

TEST_F(ReadingProgramTest, BackReturnsToTheLineAndScrollOfALongListAndAPage) {
    WriteLongGuide("long.ng");
    const std::string drive = std::string(kSnapOutputFile) + kPictures + "T='Long guide'; " +
        // Down a list of 300 to choice 250, to its page, and back with Esc.
        "xdotool key --delay 5 --repeat 250 Down; \"$P\" \"$T\" dump list1.ppm; "
        "xdotool key Return; sleep 0.5; xdotool key Escape; \"$P\" \"$T\" dump list2.ppm; "
        "echo \"list=$(same list1.ppm list2.ppm)\"; "
        "xdotool key Home shift+End alt+c; snap 'Choice 250' step1; "
        // The page, eight screens down, to the list by its reference and
        // back with the pointer's back button.
        "xdotool key End Return; sleep 0.5; xdotool key --delay 50 --repeat 8 Next; \"$P\" \"$T\" dump page1.ppm; "
        "xdotool key F8 Return; sleep 0.5; xdotool mousemove --window \"$W\" 300 150 click 8; "
        "\"$P\" \"$T\" dump page2.ppm; echo \"page=$(same page1.ppm page2.ppm)\"; "
        "xdotool key Home shift+End alt+c; snap \"$(cat Tomelens.tmp)\" step2";
    const ShellRun run = StartDriveAndClose(dir_.path(), "long.ng", "Long guide", drive);
    EXPECT_TRUE(EndsWith(run.output, "exit=0\n")) << run.output;
    const long list = Printed(run, "list");
    EXPECT_GE(list, 0) << run.output;
    EXPECT_LT(list, kCursorBytes) << "the list is shown as it was left";
    const long page = Printed(run, "page");
    EXPECT_GE(page, 0) << run.output;
    EXPECT_LT(page, kCursorBytes) << "the page is shown as it was left";
    EXPECT_EQ(Step("step1"), "Choice 250");
    const std::string line = Step("step2");
    ASSERT_EQ(line.rfind("Line ", 0), 0u) << line;
    EXPECT_GT(std::atoi(line.c_str() + 5), 8 * 10) << "the cursor stayed eight screens down: " << line;
}

TEST_F(ReadingProgramTest, AFullHistoryKeepsTheNewestEntries) {
    G g;
    g.Title("Chain");
    g.AddShort({{"Start", G::Ref(1)}});
    for (int i = 0; i < 700; ++i) g.AddLong({"Page " + std::to_string(i)});
    g.ChainInOrder();
    dir_.Write("chain.ng", g.Build());
    const std::string drive = std::string(kSnapOutputFile) +
        "xdotool key Return; xdotool key --delay 2 --repeat 599 KP_Add; "
        "xdotool key Home shift+End alt+c; snap 'Page 599' step1; "
        "xdotool key Escape Escape Escape Home shift+End alt+c; snap 'Page 596' step2";
    const ShellRun run = StartDriveAndClose(dir_.path(), "chain.ng", "Chain", drive);
    EXPECT_TRUE(EndsWith(run.output, "exit=0\n")) << run.output;
    EXPECT_EQ(Step("step1"), "Page 599");
    EXPECT_EQ(Step("step2"), "Page 596");
}

TEST_F(ReadingProgramTest, AtAndAnAddressOpenTheirEntryAndABadOffsetSaysWhy) {
    SampleGuide s = MakeSampleGuide("Sample guide");
    const std::string path = dir_.Write("sample.ng", s.builder.Build());
    const std::string beta = std::to_string(s.builder.OffsetOf(s.beta));
    const std::string write = std::string(kSnapOutputFile) + "xdotool key Home shift+End alt+c; ";
    ShellRun run = StartDriveAndClose(dir_.path(), "--at " + beta + " sample.ng", "Sample guide",
                                      write + "snap 'Beta page' step1");
    EXPECT_TRUE(EndsWith(run.output, "exit=0\n")) << run.output;
    EXPECT_EQ(Step("step1"), "Beta page");

    run = StartDriveAndClose(dir_.path(), Quoted(MakeEntryAddress(path, s.builder.OffsetOf(s.list))), "Sample guide",
                             write + "snap 'Back to alpha' step2");
    EXPECT_TRUE(EndsWith(run.output, "exit=0\n")) << run.output;
    EXPECT_EQ(Step("step2"), "Back to alpha");

    // Inside the page: the first entry, and why, in the title bar for a moment.
    const std::string inside = std::to_string(s.builder.OffsetOf(s.beta) + 2);
    const std::string why = inside + " lies inside an entry; its first entry is shown";
    run = StartAndClose(dir_.path(), "--at " + inside + " sample.ng", {"Sample guide \u2014 " + why});
    EXPECT_TRUE(EndsWith(run.output, "closed=0 exit=0\n")) << run.output;
    EXPECT_NE(run.output.find("tomelens: " + path + ": " + why + "\n"), std::string::npos) << run.output;
}

TEST_F(ReadingProgramTest, CopyAddressFillsTheClipboardAndThePrimarySelection) {
    SampleGuide s = MakeSampleGuide("Sample guide");
    const std::string path = dir_.Write("sample.ng", s.builder.Build());
    // File > "Copy ~address": its letter is also "~Append to file"'s, so
    // the first press only reaches it.
    const std::string drive = std::string("S=") + Quoted(X_SELECTION) + "; " +
        "xdotool key Return alt+f a Return; sleep 1; "
        "echo \"clipboard=[$(\"$S\" CLIPBOARD)]\"; echo \"primary=[$(\"$S\" PRIMARY)]\"";
    const ShellRun run = StartDriveAndClose(dir_.path(), "sample.ng", "Sample guide", drive);
    EXPECT_TRUE(EndsWith(run.output, "exit=0\n")) << run.output;
    const std::string url = MakeEntryAddress(path, s.builder.OffsetOf(s.alpha));
    EXPECT_NE(run.output.find("clipboard=[" + url + "]\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("primary=[" + url + "]\n"), std::string::npos) << run.output;
}

// The guides read last, after a restart: the second run opens the first
// one's guide from File > "Recent guides" where it was left, Back crosses
// to the guide on show before and Forward (the pointer's button 9) returns;
// a third run without a guide reaches them with one key in the open-guide
// dialog.
TEST_F(ReadingProgramTest, RecentGuidesAfterARestartAndForwardAcrossTwoGuides) {
    WriteLongGuide("long.ng");
    dir_.Write("other.ng", MakeSampleGuide("Other guide").builder.Build());
    ShellRun run = StartDriveAndClose(dir_.path(), "long.ng", "Long guide",
                                      "xdotool key Return; sleep 0.5; xdotool key Down Down");
    EXPECT_TRUE(EndsWith(run.output, "exit=0\n")) << run.output;

    const std::string write = "xdotool key Home shift+End alt+c; ";
    run = StartDriveAndClose(dir_.path(), "other.ng", "Other guide", std::string(kSnapOutputFile) +
        "xdotool key Down alt+f r 2; sleep 1; " + write + "snap 'Line 2 of the page' step1; "
        "xdotool key Escape; sleep 0.5; " + write + "snap 'Line beta' step2; "
        "xdotool mousemove --window \"$W\" 300 150 click 9; sleep 0.5; " + write + "snap 'Line 2 of the page' step3",
        "Long guide");
    EXPECT_TRUE(EndsWith(run.output, "exit=0\n")) << run.output;
    EXPECT_EQ(Step("step1"), "Line 2 of the page");
    EXPECT_EQ(Step("step2"), "Line beta");
    EXPECT_EQ(Step("step3"), "Line 2 of the page");

    // Alt+R in the open-guide dialog, Enter on the newest: the long guide,
    // where the second run left it.
    const std::string script = "cd " + Quoted(dir_.path()) + " || exit 1; " + kSnapOutputFile +
        "QT_QPA_PLATFORM=xcb ASAN_OPTIONS=\"$ASAN_OPTIONS:strict_string_checks=0\" timeout 60 " +
        Quoted(TOMELENS_PROGRAM) + " & pid=$!; "
        "D=$(timeout 30 xdotool search --sync --onlyvisible --name '^Open a guide$' | head -n 1); "
        "xdotool windowfocus --sync \"$D\"; sleep 1; xdotool key alt+r; "
        "R=$(timeout 30 xdotool search --sync --onlyvisible --name '^Recent guides$' | head -n 1); "
        "xdotool windowfocus --sync \"$R\"; sleep 1; xdotool key Return; "
        "W=$(timeout 30 xdotool search --sync --onlyvisible --name '^Long guide$' | head -n 1); "
        "xdotool windowfocus --sync \"$W\"; sleep 1; " + write + "snap 'Line 2 of the page' step4; " +
        Quoted(X_CLOSE_WINDOW) + " 'Long guide' 30000 || kill $pid; wait $pid; echo \"exit=$?\"";
    run = RunShell("xvfb-run -a -s '-screen 0 1024x768x24' sh -c " + Quoted(script));
    EXPECT_TRUE(EndsWith(run.output, "exit=0\n")) << run.output;
    EXPECT_EQ(Step("step4"), "Line 2 of the page");
}

}  // namespace
