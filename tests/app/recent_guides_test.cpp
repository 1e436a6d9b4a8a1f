// The reading state as the viewer keeps it: written at each change of guide
// and at the end, read at the next start, where File > "Recent guides" and
// the open-guide dialog's "Recent..." list the guides read last and open
// them where the reader left them, in a window of the size it was left at.
#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <filesystem>
#include <sstream>

#include "app/app_fixture.h"
#include "app/open_place.h"
#include "app/sample_guide.h"
#include "reading/reading_store.h"
#include "resources/resource_ids.h"

namespace {

namespace fs = std::filesystem;

using G = GuideBuilder;

// Keeps only the viewer's own messages, so that other output on stderr cannot upset a comparison.
// rfind with position 0 can match only at the start of the line, which makes it a test for the
// prefix.
std::vector<std::string> ProgramLines(const std::string& err) {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("tomelens:", 0) == 0) lines.push_back(line);
    return lines;
}

// SetUp only writes three guides. A test that needs an earlier reading state puts it on disk with
// Store and then calls Start, because the viewer reads the file as it starts; Stored reads the
// file afresh at each call.
class RecentGuidesTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        a_ = MakeSampleGuide("Guide A");
        b_ = MakeSampleGuide("Guide B");
        pathA_ = WriteGuide("a.ng", a_.builder);
        pathB_ = WriteGuide("b.ng", b_.builder);
        G list;
        list.Title("Long list");
        std::vector<G::Choice> choices;
        // All 200 choices lead to entry 1, the page added after the list. Only the length matters:
        // it lets a test put the cursor and the top line far from the start.
        for (int i = 0; i < 200; ++i) choices.push_back({"Choice " + std::to_string(i), G::Ref(1)});
        list.AddShort(choices);
        list.AddLong({"The page"});
        pathList_ = WriteGuide("list.ng", list);
    }
    std::string StatePath() const { return dir_.File("data/tomelens/reading-state"); }
    ReadingState Stored() const { return LoadReadingState(StatePath()).state; }
    void Store(const ReadingState& state) const {
        fs::create_directories(dir_.File("data/tomelens"));
        WriteWholeFile(StatePath(), FormatReadingState(state));
    }
    // `entry` is the entry's offset in the guide file, `cursor` a character offset in its text and
    // `top` a line number. Left out, the last two mean the start of the entry.
    static RecentGuide Record(const std::string& path, const std::string& title, u32 entry, u32 cursor = 0,
                              u32 top = 0) {
        RecentGuide g;
        g.path = path;
        g.title = title;
        g.entry = entry;
        g.cursor = cursor;
        g.topLine = top;
        return g;
    }
    // The items of File > "Recent guides".
    std::vector<MenuEntry> RecentItems() const {
        const HWND file = probe::SubmenuOf(WinWindowFromID(frame_, FID_MENU), kFileMenu);
        return probe::MenuItems(probe::SubmenuOf(file, kRecentGuidesMenu));
    }
    QPlainTextEdit* Pane() const { return ClientWidget()->findChild<QPlainTextEdit*>(); }
    int CursorLine() const { return Pane()->textCursor().blockNumber(); }
    int TopLine() const { return Pane()->verticalScrollBar()->value(); }

    SampleGuide a_, b_;
    std::string pathA_, pathB_, pathList_;
};

TEST_F(RecentGuidesTest, EachChangeOfGuideAndTheEndAreWritten) {
    Start({"a.ng"});
    ReadingState state = Stored();
    ASSERT_EQ(state.guides.size(), 1u);
    EXPECT_EQ(state.guides[0].path, pathA_);
    EXPECT_EQ(state.guides[0].title, "Guide A");
    EXPECT_EQ(state.guides[0].entry, a_.builder.OffsetOf(a_.contents));

    PutCursorOnLine(2);
    PressKey(Qt::Key_Return);  // the list
    ASSERT_EQ(PaneLines(), kListLines);
    // Changing to another guide is what writes the state. The record of the guide being left must
    // then hold the list, the entry shown last, and not the contents it was opened at.
    ASSERT_EQ(OpenPlace(client_, pathB_, b_.builder.OffsetOf(b_.beta)), PlaceOpened::kShown);
    state = Stored();
    ASSERT_EQ(state.guides.size(), 2u);
    EXPECT_EQ(state.guides[0].path, pathB_) << "the newest first";
    EXPECT_EQ(state.guides[0].entry, b_.builder.OffsetOf(b_.beta));
    EXPECT_EQ(state.guides[1].path, pathA_);
    EXPECT_EQ(state.guides[1].entry, a_.builder.OffsetOf(a_.list)) << "the place it was left at";

    ResizeFrame(520, 430);
    // Taken before the frame closes, since afterwards there is no window left to ask. The resize
    // makes the size one that this test has set.
    const SWP before = PositionOf(frame_);
    CloseFrame();
    EXPECT_TRUE(quit_);
    state = Stored();
    EXPECT_EQ(state.window, (WindowPlace{true, before.x, before.y, static_cast<u32>(before.cx),
                                         static_cast<u32>(before.cy)}));
    EXPECT_EQ(state.guides[0].path, pathB_);
}

TEST_F(RecentGuidesTest, TheMenuListsTheGuidesReadLastAndOpensOneWhereItWasLeft) {
    // The list's place: the cursor on its choice 150, line 120 at the top.
    u32 cursor = 0;
    // Adds up the lengths of the lines before choice 150, each with one character for its line
    // break: 10 of 9, 90 of 10 and 50 of 11 characters, 1540 in all.
    for (int i = 0; i < 150; ++i) cursor += static_cast<u32>(("Choice " + std::to_string(i) + "\n").size());
    Store(ReadingState{{}, {Record(pathA_, "Guide A", a_.builder.OffsetOf(a_.alpha)),
                            Record(pathList_, "Long list", 378, cursor, 120)},
                       {}});
    Start({"b.ng"});
    const std::vector<MenuEntry> items = RecentItems();
    ASSERT_EQ(items.size(), 3u);
    // The ids count up from kCmdFirstRecentGuide by place in the list, not by guide. Opening b.ng
    // puts it first, so the two stored guides move to places 2 and 3.
    EXPECT_EQ(items[0], (MenuEntry{kCmdFirstRecentGuide, "~1 Guide B\t" + pathB_})) << "the guide just opened";
    EXPECT_EQ(items[1], (MenuEntry{kCmdFirstRecentGuide + 1, "~2 Guide A\t" + pathA_}));
    EXPECT_EQ(items[2], (MenuEntry{kCmdFirstRecentGuide + 2, "~3 Long list\t" + pathList_}));

    // Posts the command the third item would send. It is only queued, so RunUntilIdle has to run
    // before the title and the place are checked.
    WinPostMsg(client_, WM_COMMAND, MPFROMSHORT(kCmdFirstRecentGuide + 2), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    RunUntilIdle();
    EXPECT_EQ(FrameTitle(), "Long list");
    EXPECT_EQ(CursorLine(), 150);
    EXPECT_EQ(TopLine(), 120);
    EXPECT_EQ(Pane()->textCursor().block().text().toStdString(), "Choice 150");
    // Opened at a place: Back returns to Guide B.
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(FrameTitle(), "Guide B");
    // The list follows the changes: the long list is the newest now.
    EXPECT_EQ(RecentItems()[0].text, "~1 Guide B\t" + pathB_);
    EXPECT_EQ(RecentItems()[1].text, "~2 Long list\t" + pathList_);
}

TEST_F(RecentGuidesTest, AtTheStartTheyAreOneKeyAwayFromTheOpenGuideDialog) {
    Store(ReadingState{{}, {Record(pathB_, "Guide B", b_.builder.OffsetOf(b_.beta)),
                            Record(pathA_, "Guide A", a_.builder.OffsetOf(a_.list))},
                       {}});
    std::vector<ListItem> listed;
    // The handlers answer the dialogs in the order they were set: this one the open-guide dialog,
    // the next one the list of recent guides. Both are set before Start, which does not return
    // while a dialog waits.
    WhenDialogShows([&](HWND) {
        // Alt+R, the button's mnemonic, in the open-guide dialog; the
        // button shows itself pressed for a moment before it acts.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
        QTest::qWait(300);
    });
    WhenDialogShows([&](HWND dialog) {
        listed = DialogListItems(dialog, kRecentGuidesList);
        SelectDialogListItem(dialog, kRecentGuidesList, 1);
        ClickDialogButton(dialog, kRecentGuidesOpen);
    });
    Start();
    EXPECT_EQ(dialogsShown_, (std::vector<std::string>{"Open a guide", "Recent guides"}));
    EXPECT_EQ(listed, (std::vector<ListItem>{{"Guide B (" + pathB_ + ")", 0}, {"Guide A (" + pathA_ + ")", 1}}));
    EXPECT_EQ(FrameTitle(), "Guide A");
    EXPECT_EQ(PaneLines(), kListLines);
    // Back can be chosen although no other guide was open before this one.
    EXPECT_TRUE(ButtonEnabled(kCmdBack));
    EXPECT_FALSE(MenuItemDisabled(kCmdCopy));
}

TEST_F(RecentGuidesTest, WithNoGuideReadYetTheListsAreEmpty) {
    WhenDialogShows([](HWND dialog) { ClickDialogButton(dialog, kOpenGuideRecent); });
    // Both start with the opposite of what is expected, so the test fails if the second dialog
    // never shows and its handler does not run.
    bool openEnabled = true;
    std::vector<ListItem> listed{{"not looked at", 0}};
    WhenDialogShows([&](HWND dialog) {
        listed = DialogListItems(dialog, kRecentGuidesList);
        openEnabled = WinIsWindowEnabled(WinWindowFromID(dialog, kRecentGuidesOpen)) != FALSE;
        ClickDialogButton(dialog, kRecentGuidesCancel);
    });
    Start();
    EXPECT_TRUE(listed.empty());
    EXPECT_FALSE(openEnabled);
    EXPECT_EQ(RecentItems(), (std::vector<MenuEntry>{{kCmdNoRecentGuide, "(none)"}}));
    EXPECT_TRUE(MenuItemDisabled(kCmdNoRecentGuide));
    EXPECT_FALSE(fs::exists(StatePath())) << "nothing to keep yet";
}

TEST_F(RecentGuidesTest, AGuideThatHasGoneIsToldWhenChosen) {
    Store(ReadingState{{}, {Record(dir_.File("gone.ng"), "Gone guide", 400)}, {}});
    Start({"a.ng"});
    // Capture begins after the start, so only what choosing the missing guide prints is compared.
    // a.ng, just opened, takes the first place, which leaves the missing guide at
    // kCmdFirstRecentGuide + 1.
    testing::internal::CaptureStderr();
    WinPostMsg(client_, WM_COMMAND, MPFROMSHORT(kCmdFirstRecentGuide + 1), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    RunUntilIdle();
    const std::vector<std::string> said = ProgramLines(testing::internal::GetCapturedStderr());
    EXPECT_EQ(said, std::vector<std::string>{"tomelens: " + dir_.File("gone.ng") + " was not found"});
    EXPECT_EQ(AppFixture::MainWindowTitle(), "Guide A \u2014 " + dir_.File("gone.ng") + " was not found");
    EXPECT_EQ(PaneLines(), kContentsLines);
}

TEST_F(RecentGuidesTest, ADamagedStateIsKeptBesideAndReadAsEmpty) {
    fs::create_directories(dir_.File("data/tomelens"));
    const std::string damaged = "tomelens-reading-state 1\nguide /half.ng\nentry 12";
    // The "x" turns the last line into "entry 12x", which is no number, and that makes the file
    // unreadable as a state. The header and the lines before it are left in their usual form.
    WriteWholeFile(StatePath(), damaged + "x\n");
    testing::internal::CaptureStderr();
    // Both messages come within the start: one when the file is read, the other when opening a.ng
    // saves the state for the first time and the damaged file is put aside.
    Start({"a.ng"});
    const std::vector<std::string> said = ProgramLines(testing::internal::GetCapturedStderr());
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0], "tomelens: " + StatePath() + " is no reading state; a copy is kept beside it when it is next saved");
    EXPECT_EQ(said[1], "tomelens: " + StatePath() + " was no reading state; it is kept as " + StatePath() + ".damaged");
    EXPECT_EQ(ReadWholeFile(StatePath() + ".damaged"), damaged + "x\n");
    const ReadingStateLoad load = LoadReadingState(StatePath());
    EXPECT_FALSE(load.damaged);
    // Only the guide just opened is listed: nothing of /half.ng is taken over from the damaged
    // file, not even the path that could still be read.
    ASSERT_EQ(load.state.guides.size(), 1u);
    EXPECT_EQ(load.state.guides[0].path, pathA_);
}

TEST_F(RecentGuidesTest, TheWindowComesBackAtItsSizeAndPosition) {
    Store(ReadingState{WindowPlace{true, 40, 30, 530, 410}, {}, {}});
    Start({"a.ng"});
    const SWP swp = PositionOf(frame_);
    EXPECT_EQ(swp.x, 40);
    EXPECT_EQ(swp.y, 30);
    EXPECT_EQ(swp.cx, 530);
    EXPECT_EQ(swp.cy, 410);
}

TEST_F(RecentGuidesTest, AWindowThatWouldNotFitTheScreenIsNotGivenBackAsItWas) {
    // Both the position and the size are far beyond a screen. The checks ask for limits and not
    // for exact values, so they hold whatever screen the test runs on.
    Store(ReadingState{WindowPlace{true, 90000, -90000, 100000, 100000}, {}, {}});
    Start({"a.ng"});
    const SWP swp = PositionOf(frame_);
    const LONG width = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG height = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    EXPECT_LE(swp.cx, width);
    EXPECT_LE(swp.cy, height);
    EXPECT_LT(swp.x, width) << "within reach on the screen";
    // y counts upwards from the bottom of the screen, so a value below 0 would put the lower edge
    // of the window out of sight.
    EXPECT_GE(swp.y, 0);
}

}  // namespace
