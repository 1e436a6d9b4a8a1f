// The main window's layout and the messages its procedure answers itself.
#include "app/app_fixture.h"
#include "app/client_window.h"
#include "app/sample_guide.h"
#include "resources/resource_ids.h"
#include "view/viewer_handles.h"

namespace {

using ClientWindowTest = AppFixture;

// The part of an SWP that the layout tests compare: its flags and other fields are dropped, so two
// windows match when place and size match. The origin is the bottom left corner, with y upwards.
struct Box {
    LONG x, y, cx, cy;
    bool operator==(const Box&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Box;
// without it a failed comparison would not print readable coordinates.
void PrintTo(const Box& b, std::ostream* os) {
    *os << "(" << b.x << ", " << b.y << ") " << b.cx << " x " << b.cy;
}

Box BoxOf(const SWP& swp) { return Box{swp.x, swp.y, swp.cx, swp.cy}; }

class ClientLayoutTest : public AppFixture {
protected:
    // The strip keeps its buttons and list whatever the window's size.
    void ExpectStripLayout() {
        // Buttons are 60 by 31. Columns start 61 apart (0, 61, 122, 183, 244), which leaves one
        // pixel between them; rows start at 0 and 33, which leaves two. As y grows upwards, the
        // row at 33 is the upper one.
        const struct {
            USHORT id;
            const char* label;
            Box box;
        } kButtons[] = {
            {kCmdExpand, "Expand", {0, 0, 60, 31}},  {kCmdBack, "Back", {61, 0, 60, 31}},
            {kCmdForward, "Forward", {122, 0, 60, 31}},
            {kCmdPreviousEntry, "<", {183, 0, 60, 31}}, {kCmdNextEntry, ">", {244, 0, 60, 31}},
            {kCmdSearch, "Search", {0, 33, 60, 31}}, {kCmdSearchNext, "Next", {61, 33, 60, 31}},
            {kCmdFonts, "Fonts", {122, 33, 60, 31}}, {kCmdColors, "Colors", {183, 33, 60, 31}},
        };
        for (const auto& b : kButtons) {
            // A failed ASSERT leaves only this helper, not the test that called it.
            const HWND button = WinWindowFromID(client_, b.id);
            ASSERT_NE(button, NULLHANDLE) << b.label;
            EXPECT_EQ(probe::WindowText(button), b.label);
            EXPECT_EQ(BoxOf(PositionOf(button)), b.box) << b.label;
        }
        // The list takes the sixth column, 5 * 61 = 305, and its height of 65 spans both rows of
        // buttons, whose top is at 33 + 31 = 64.
        EXPECT_EQ(BoxOf(PositionOf(WinWindowFromID(client_, kLinkListId))), (Box{305, 0, 242, 65}));
    }
    void ExpectPaneAboveStrip() {
        const RECTL client = ClientRect();
        // The pane starts at 66, just above the list's 65, and takes the rest of the client: a
        // client 300 high gives it 234. The clamp covers a client lower than the strip.
        EXPECT_EQ(BoxOf(PositionOf(WinWindowFromID(client_, kTextPaneId))),
                  (Box{0, 66, client.xRight, std::max<LONG>(0, client.yTop - 66)}));
    }
};

TEST_F(ClientLayoutTest, PaneAboveTheStripOfButtonsAndLinks) {
    WriteGuide("sample.ng", MakeSampleGuide("Sample guide").builder);
    Start({"sample.ng"});
    EXPECT_EQ(WinWindowFromID(client_, kTextPaneId), TextPaneWindow);
    EXPECT_EQ(WinWindowFromID(client_, kLinkListId), LinkListWindow);
    ExpectStripLayout();
    ExpectPaneAboveStrip();
    // The pane is read-only and scrolls sideways rather than wrap.
    const ULONG style = WinQueryWindowULong(TextPaneWindow, QWL_STYLE);
    // MLS_WORDWRAP is in the mask but not in the expected value, so the check fails if wrapping is
    // on.
    EXPECT_EQ(style & (MLS_READONLY | MLS_HSCROLL | MLS_VSCROLL | MLS_BORDER | MLS_WORDWRAP),
              MLS_READONLY | MLS_HSCROLL | MLS_VSCROLL | MLS_BORDER);
}

TEST_F(ClientLayoutTest, ResizingMovesOnlyThePane) {
    WriteGuide("sample.ng", MakeSampleGuide("Sample guide").builder);
    Start({"sample.ng"});
    for (const auto& [width, height] : {std::pair{900, 700}, std::pair{500, 300}, std::pair{700, 90}}) {
        ResizeFrame(width, height);
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        ExpectPaneAboveStrip();
        ExpectStripLayout();
    }
}

TEST_F(ClientLayoutTest, WindowLowerThanTheStripLeavesThePaneNoHeight) {
    WriteGuide("sample.ng", MakeSampleGuide("Sample guide").builder);
    Start({"sample.ng"});
    // Sent straight to the procedure with old and new sizes, so the window itself keeps its size
    // and the expected values are literals, not ClientRect(). Here 40 - 66 would be -26, which has
    // to become 0.
    WinSendMsg(client_, WM_SIZE, MPFROM2SHORT(640, 480), MPFROM2SHORT(640, 40));
    const SWP pane = PositionOf(WinWindowFromID(client_, kTextPaneId));
    EXPECT_EQ(pane.cx, 640);
    EXPECT_EQ(pane.cy, 0);
}

TEST_F(ClientWindowTest, KeysHelpPanelForGuideMenusOrTheProgram) {
    // Queued before Start, because with no guide named the open-guide dialog comes up while Start
    // runs its loop.
    WhenDialogShows([](HWND dialog) { ClickDialogButton(dialog, kOpenGuideCancel); });
    Start();
    // The pairs sit on both sides of each edge: 1300 to 1999 answer panel 1300, while 1299 and
    // 2000 answer 30003.
    const struct {
        MPARAM mp1;
        MRESULT panel;
    } kCases[] = {
        {0, 30003},          {1299, 30003}, {1300, 1300}, {1509, 1300}, {1999, 1300},
        {2000, 30003},       {65535, 30003},
        // Only the low 16 bits count.
        {MPFROM2SHORT(1300, 7), 1300}, {MPFROM2SHORT(100, 1300), 30003},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(WinSendMsg(client_, HM_QUERY_KEYS_HELP, c.mp1, 0), c.panel) << c.mp1;
}

TEST_F(ClientWindowTest, SingleClickInTheLinkListSelectsTheLineAndFollowsNothing) {
    WriteGuide("sample.ng", MakeSampleGuide("Sample guide").builder);
    Start({"sample.ng"});
    PutCursorOnLine(0);
    PressKey(Qt::Key_Return);
    const std::string pane = PaneText();
    ASSERT_EQ(pane, "Alpha page\nsecond line\n");
    const struct {
        LONG line;
        LONG anchor;  // the end of the selection: the next line's start, or the text's end
        LONG cursor;
    } kCases[] = {{0, 11, 0}, {1, 23, 11}};
    for (const auto& c : kCases) {
        PutCursorOnLine(c.line);
        WinSendMsg(client_, WM_CONTROL, MPFROM2SHORT(kLinkListId, LN_SELECT), MPFROMHWND(LinkListWindow));
        RunUntilIdle();
        EXPECT_EQ(PaneText(), pane);
        const probe::Selection selection = PaneSelection();
        EXPECT_EQ(selection.anchor, c.anchor) << "line " << c.line;
        EXPECT_EQ(selection.cursor, c.cursor) << "line " << c.line;
    }
}

// A last line without a line end has no next line start to select to.
TEST_F(ClientWindowTest, CursorOnTheLastLineSelectsToTheEndOfTheText) {
    WriteGuide("sample.ng", MakeSampleGuide("Sample guide").builder);
    Start({"sample.ng"});
    const LONG all = LONGFROMMR(WinSendMsg(TextPaneWindow, MLM_QUERYTEXTLENGTH, 0, 0));
    // Everything is selected first so that the insert replaces the guide's text instead of adding
    // to it.
    WinSendMsg(TextPaneWindow, MLM_SETSEL, 0, MPFROMLONG(all));
    WinSendMsg(TextPaneWindow, MLM_INSERT, MPFROMP("first\nlast"), 0);
    ASSERT_EQ(PaneText(), "first\nlast");
    PutCursorOnLine(1);
    WinSendMsg(client_, WM_CONTROL, MPFROM2SHORT(kLinkListId, LN_SELECT), MPFROMHWND(LinkListWindow));
    // "first" and its line end take 6 characters and "last" 4 more, so the selection runs from 6
    // to the text's end at 10.
    EXPECT_EQ(PaneSelection().anchor, 10);
    EXPECT_EQ(PaneSelection().cursor, 6);
}

TEST_F(ClientWindowTest, OtherControlsAndMenusGoToTheDefaultProcessing) {
    WriteGuide("sample.ng", MakeSampleGuide("Sample guide").builder);
    Start({"sample.ng"});
    PutCursorOnLine(1);
    // Selecting the line would move the anchor to the line's end, so an unchanged anchor shows
    // that the notification was not taken for the list's.
    const LONG before = PaneSelection().anchor;
    // A notification from another control selects nothing in the pane.
    WinSendMsg(client_, WM_CONTROL, MPFROM2SHORT(kCmdExpand, BN_CLICKED), 0);
    EXPECT_EQ(PaneSelection().anchor, before);
    EXPECT_EQ(WinSendMsg(client_, WM_MENUSELECT, MPFROM2SHORT(kHelpMenu, 0), 0), 0u);
}

}  // namespace
