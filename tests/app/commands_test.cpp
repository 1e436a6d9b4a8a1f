// The commands of the main window as a user gives them: keys of the
// accelerator table, the mouse, the link list and the File menu's Open.
#include "app/app_fixture.h"
#include "app/client_window.h"
#include "app/sample_guide.h"
#include "dialogs/guide_name_table.h"
#include "guide/guide_reader.h"
#include "resources/resource_ids.h"
#include "view/entry_render.h"
#include "view/history.h"
#include "view/viewer_handles.h"

namespace {

class CommandsTest : public AppFixture {
protected:
    void StartWithSample(int menus = 2) {
        sample_ = MakeSampleGuide("Sample guide", menus);
        WriteGuide("sample.ng", sample_.builder);
        Start({"sample.ng"});
        ASSERT_EQ(PaneLines(), kContentsLines);
    }
    // Expand on line `line` of the contents, with the Enter key.
    void ExpandLine(LONG line) {
        PutCursorOnLine(line);
        PressKey(Qt::Key_Return);
    }
    u32 OffsetOf(int entry) const { return sample_.builder.OffsetOf(entry); }

    SampleGuide sample_;
};

TEST_F(CommandsTest, BothEnterKeysExpandTheCursorLine) {
    StartWithSample();
    ExpandLine(1);
    EXPECT_EQ(PaneLines(), kBetaLines);

    PressKey(Qt::Key_Escape);
    ASSERT_EQ(PaneLines(), kContentsLines);
    PutCursorOnLine(0);
    PressKey(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(PaneLines(), kAlphaLines);
}

TEST_F(CommandsTest, EnterRightAfterLoadingExpandsTheFirstChoice) {
    // The cursor starts on the first line of the entry shown, as a user sees it.
    StartWithSample();
    PressKey(Qt::Key_Return);
    EXPECT_EQ(PaneLines(), kAlphaLines);
}

TEST_F(CommandsTest, EscAndMouseButtonTwoGoBack) {
    StartWithSample();
    ExpandLine(0);
    ASSERT_EQ(PaneLines(), kAlphaLines);
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(PaneLines(), kContentsLines);

    ExpandLine(2);
    ASSERT_EQ(PaneLines(), kListLines);
    // Over the strip, right of the link list: the client window's own area.
    ClickClient(Qt::RightButton, kLinkListX + kLinkListWidth + 20, 30);
    EXPECT_EQ(PaneLines(), kContentsLines);
}

// The keypad's + and -, the main keyboard's (laptops have no keypad), and
// Ctrl+PgDn and Ctrl+PgUp all step along the chain.
TEST_F(CommandsTest, KeysStepAlongTheChain) {
    struct Keys {
        const char* name;
        Qt::Key next, previous;
        Qt::KeyboardModifiers nextMods, previousMods;
        const char* nextText;
        const char* previousText;
    };
    const Keys kKeys[] = {
        {"keypad", Qt::Key_Plus, Qt::Key_Minus, Qt::KeypadModifier, Qt::KeypadModifier, "+", "-"},
        {"main keyboard", Qt::Key_Plus, Qt::Key_Minus, Qt::ShiftModifier, Qt::NoModifier, "+", "-"},
        {"Ctrl+PgDn, Ctrl+PgUp", Qt::Key_PageDown, Qt::Key_PageUp, Qt::ControlModifier, Qt::ControlModifier, "", ""},
    };
    StartWithSample();
    ExpandLine(0);
    ASSERT_EQ(PaneLines(), kAlphaLines);
    for (const Keys& k : kKeys) {
        SCOPED_TRACE(k.name);
        PressKey(k.next, k.nextMods, QString::fromLatin1(k.nextText));
        EXPECT_EQ(PaneLines(), kBetaLines);
        // Beta has no next entry: nothing happens.
        PressKey(k.next, k.nextMods, QString::fromLatin1(k.nextText));
        EXPECT_EQ(PaneLines(), kBetaLines);
        PressKey(k.previous, k.previousMods, QString::fromLatin1(k.previousText));
        EXPECT_EQ(PaneLines(), kAlphaLines);
    }
}

TEST_F(CommandsTest, ButtonsSendTheirCommands) {
    StartWithSample();
    PutCursorOnLine(1);
    WinSendMsg(WinWindowFromID(client_, kCmdExpand), BM_CLICK, MPFROMSHORT(TRUE), 0);
    RunUntilIdle();
    ASSERT_EQ(PaneLines(), kBetaLines);
    WinSendMsg(WinWindowFromID(client_, kCmdPreviousEntry), BM_CLICK, MPFROMSHORT(TRUE), 0);
    RunUntilIdle();
    ASSERT_EQ(PaneLines(), kAlphaLines);
    WinSendMsg(WinWindowFromID(client_, kCmdNextEntry), BM_CLICK, MPFROMSHORT(TRUE), 0);
    RunUntilIdle();
    ASSERT_EQ(PaneLines(), kBetaLines);
    WinSendMsg(WinWindowFromID(client_, kCmdBack), BM_CLICK, MPFROMSHORT(TRUE), 0);
    RunUntilIdle();
    EXPECT_EQ(PaneLines(), kAlphaLines);
}

TEST_F(CommandsTest, DoubleClickInTheLinkListFollowsTheReference) {
    StartWithSample();
    ExpandLine(0);
    ASSERT_EQ(LinkItems(), (std::vector<ListItem>{{"Beta", OffsetOf(sample_.beta)},
                                                  {"List", OffsetOf(sample_.list)},
                                                  {"Nowhere", OffsetOf(0)}}));
    DoubleClickLink(1);
    EXPECT_EQ(PaneLines(), kListLines);
    EXPECT_TRUE(LinkItems().empty());
}

// A reference to an entry that is not shown (a menu entry) leaves the text,
// so what the click selected first is still to be seen.
TEST_F(CommandsTest, LinkListSelectsTheCursorLineBeforeFollowing) {
    StartWithSample();
    ExpandLine(0);
    ASSERT_EQ(PaneLines(), kAlphaLines);
    PutCursorOnLine(0);
    DoubleClickLink(2);
    EXPECT_EQ(PaneLines(), kAlphaLines);
    const probe::Selection selection = PaneSelection();
    // "Alpha page" and its line end, the cursor at the line's start.
    EXPECT_EQ(selection.cursor, 0);
    EXPECT_EQ(selection.anchor, 11);
}

TEST_F(CommandsTest, GuideMenuChoiceShowsItsEntry) {
    StartWithSample();
    // The second choice of the first guide menu, as the menu sends it.
    WinSendMsg(client_, WM_COMMAND, MPFROM2SHORT(kGuideMenu1 + 2, 0), MPFROM2SHORT(CMDSRC_MENU, 0));
    RunUntilIdle();
    EXPECT_EQ(PaneLines(), kBetaLines);
}

TEST_F(CommandsTest, OpenCancelledKeepsTheGuideShown) {
    StartWithSample();
    ExpandLine(0);
    const std::string pane = PaneText();
    const std::vector<ListItem> links = LinkItems();
    const std::vector<MenuEntry> bar = ActionBar();
    const u16 depth = HistoryDepth();
    WhenDialogShows([](HWND dialog) { ClickDialogButton(dialog, kOpenGuideCancel); });
    PressKey(Qt::Key_F2);

    EXPECT_EQ(dialogsShown_, std::vector<std::string>{"Open a guide"});
    EXPECT_TRUE(CurrentGuide.isOpen);
    EXPECT_EQ(FrameTitle(), "Sample guide");
    EXPECT_EQ(PaneText(), pane);
    EXPECT_EQ(LinkItems(), links);
    EXPECT_EQ(ActionBar(), bar);
    EXPECT_EQ(HistoryDepth(), depth);
    for (USHORT id : {kCmdExpand, kCmdBack, kCmdPreviousEntry, kCmdNextEntry, kCmdSearch,
                      kCmdSearchNext})
        EXPECT_TRUE(ButtonEnabled(id)) << id;
    // The guide is still open and readable: Back still works.
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(PaneLines(), kContentsLines);
}

// Chooses the entry with this title in the open-guide dialog and opens it.
AppFixture::DialogAction OpenByTitle(const std::string& title) {
    return [title](HWND dialog) {
        const std::vector<ListItem> items = AppFixture::DialogListItems(dialog, kOpenGuideList);
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].handle >= GuideNameTable.slots.size() || GuideNameTable.slots[items[i].handle].title != title)
                continue;
            AppFixture::SelectDialogListItem(dialog, kOpenGuideList, static_cast<LONG>(i));
            AppFixture::ClickDialogButton(dialog, kOpenGuideOpen);
            return;
        }
        ADD_FAILURE() << "no guide titled " << title;
        AppFixture::ClickDialogButton(dialog, kOpenGuideCancel);
    };
}

// The title says where the entry on show is damaged, and the next guide
// loaded starts afresh with its own title alone.
TEST_F(CommandsTest, ADamagedGuideSaysSoInTheTitleUntilAnotherGuideReplacesIt) {
    SampleGuide cut = MakeSampleGuide("Cut guide");
    const std::size_t size = cut.builder.OffsetOf(cut.beta) + 4;
    cut.builder.TruncateTo(size);
    WriteGuide("cut.ng", cut.builder);
    WriteGuide("whole.ng", MakeSampleGuide("Whole guide").builder);
    Start({"cut.ng"});
    EXPECT_EQ(FrameTitle(), "Cut guide - damaged at offset " + std::to_string(cut.builder.OffsetOf(cut.contents)) +
                                ": 2 choices lead past the end of the file (" + std::to_string(size) +
                                " bytes), the first on line 2 to offset " +
                                std::to_string(cut.builder.OffsetOf(cut.beta)));
    WhenDialogShows(OpenByTitle("Whole guide"));
    PressKey(Qt::Key_F2);
    EXPECT_EQ(FrameTitle(), "Whole guide");
}

TEST_F(CommandsTest, SecondGuideWithFewerMenusReplacesEveryMenu) {
    StartWithSample(3);
    ASSERT_EQ(ActionBar(), (std::vector<MenuEntry>{{kFileMenu, "~File"},
                                                   {kGuideMenu1, "~Topics"},
                                                   {kGuideMenu2, "~More"},
                                                   {kGuideMenu3, "~Extra"},
                                                   {kBookmarksMenu, "~Bookmarks"},
                                                   {kHelpMenu, "~Help"}}));
    ExpandLine(0);
    ASSERT_FALSE(LinkItems().empty());
    SampleGuide second = MakeSampleGuide("Second guide", 1);
    WriteGuide("second.ng", second.builder);

    WhenDialogShows(OpenByTitle("Second guide"));
    PressKey(Qt::Key_F2);

    EXPECT_EQ(FrameTitle(), "Second guide");
    EXPECT_EQ(ActionBar(), (std::vector<MenuEntry>{{kFileMenu, "~File"},
                                                   {kGuideMenu1, "~Topics"},
                                                   {kBookmarksMenu, "~Bookmarks"},
                                                   {kHelpMenu, "~Help"}}));
    EXPECT_EQ(PaneLines(), kContentsLines);
    EXPECT_TRUE(LinkItems().empty());
    // The first guide's entries are forgotten: Back has nowhere to go.
    EXPECT_EQ(HistoryDepth(), 1);
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(PaneLines(), kContentsLines);
    // The new guide's links lead into the new file.
    ExpandLine(1);
    EXPECT_EQ(PaneLines(), kBetaLines);
}

TEST_F(CommandsTest, GuideWithoutShortEntryShowsNothingOfTheGuideBefore) {
    StartWithSample();
    ExpandLine(0);
    ASSERT_EQ(PaneLines(), kAlphaLines);
    GuideBuilder pages;
    pages.Title("Only pages");
    pages.AddLong({"a page"});
    WriteGuide("pages.ng", pages);

    WhenDialogShows(OpenByTitle("Only pages"));
    PressKey(Qt::Key_F2);

    EXPECT_EQ(FrameTitle(), "Only pages");
    EXPECT_EQ(PaneText(), "");
    EXPECT_EQ(CurrentEntry.header.nextEntry, 0u);
    EXPECT_EQ(CurrentEntry.header.previousEntry, 0u);
    // Neither the old entry's next entry nor its history is followed in the new file.
    PressKey(Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"));
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(PaneText(), "");
}

}  // namespace
