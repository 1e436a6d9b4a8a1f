// The window "Search the guide" in the real program offscreen: Shift+F3,
// the list that fills while the viewer stays in use, a place shown (in
// another guide too) with its match marked, Back, Stop, the patterns that
// cannot be searched, and tomelens --find.
#include <QApplication>
#include <QTest>
#include <functional>
#include <set>

#include "app/app_fixture.h"
#include "app/sample_guide.h"
#include "guide/guide_reader.h"
#include "resources/resource_ids.h"
#include "search/guide_search_window.h"
#include "view/history.h"
#include "view/viewer_handles.h"

namespace {

// Each test writes its guides to the folder, starts the program on them, drives it with keys and
// clicks, and checks what the controls and the pane then show. The program works through its event
// queue and timers, so a test has to wait with RunUntil or RunUntilListed between starting a
// search and reading its outcome. Rows, count line and check boxes are read from the window anew
// at each call, so the helpers keep no state that could go stale. SearchFor and Choose set the
// focus themselves first, because a key goes to whatever has it.
class GuideSearchWindowTest : public AppFixture {
protected:
    // Lets the program run (its timers too) until `done` or a few seconds pass.
    bool RunUntil(const std::function<bool()>& done) {
        // The test comes before the wait, so a condition that already holds costs no delay. A
        // thousand waits of 5 ms give about five seconds, plus the time the program itself takes.
        for (int i = 0; i < 1000; ++i) {
            RunUntilIdle();
            if (done()) return true;
            QTest::qWait(5);
        }
        // The last round ends with a wait, and this catches a condition that came true during it.
        return done();
    }
    bool RunUntilListed() {
        // Both halves matter: not being busy says nothing of results while the window is still to
        // come, as it is for a moment after a start with --find.
        return RunUntil([] { return GuideSearchWindow() && !GuideSearchBusy(); });
    }

    // Asked for at each use, since Esc destroys the window and Shift+F3 makes another; a handle
    // kept from before would be stale.
    static HWND Window() { return GuideSearchWindow(); }
    static HWND Item(USHORT id) { return WinWindowFromID(Window(), id); }
    std::vector<ListItem> Rows() const { return DialogListItems(Window(), kGuideSearchResults); }
    std::vector<std::string> RowTexts() const {
        std::vector<std::string> texts;
        for (const ListItem& item : Rows()) texts.push_back(item.text);
        return texts;
    }
    std::string CountLine() const { return DialogItemText(Window(), kGuideSearchCount); }
    // BM_QUERYCHECK answers 0 for unchecked, 1 for checked and 2 for indeterminate, so anything
    // but 0 counts as checked.
    bool Checked(USHORT id) const { return WinSendMsg(Item(id), BM_QUERYCHECK, 0, 0) != 0; }
    void Click(USHORT id) {
        ClickDialogButton(Window(), id);
        // Lets the effects of the click settle. A search it starts may still be running
        // afterwards, so callers wait for that on their own.
        RunUntilIdle();
    }

    // As a click into the text pane: the main window active, the pane focused.
    void FocusPane() {
        const HWND pane = WinWindowFromID(client_, kTextPaneId);
        WinSetFocus(HWND_DESKTOP, pane);
        // A failed ASSERT leaves only this helper, not the test that called it; the same holds in
        // SearchFor.
        ASSERT_TRUE(RunUntil([pane] { return WinQueryFocus(HWND_DESKTOP) == pane; }));
    }

    // Shift+F3 in the main window, the text typed, Enter.
    void SearchFor(const char* text, bool allGuides = false) {
        // Shift+F3 is a key of the main window, so the pane needs the focus even if the search
        // window is already open.
        FocusPane();
        PressKey(Qt::Key_F3, Qt::ShiftModifier);
        ASSERT_NE(Window(), NULLHANDLE);
        if (allGuides) Click(kGuideSearchAllGuides);
        // A click on the scope button may have moved the focus, and keyClicks types into whichever
        // widget holds it.
        WinSetFocus(HWND_DESKTOP, Item(kGuideSearchText));
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
        // Returns as soon as the search is started; the caller picks whether to wait for the first
        // rows or for the whole list.
        PressKey(Qt::Key_Return);
    }

    // Enter on row `index` of the list, as a user picks a place.
    void Choose(LONG index) {
        // Enter has to reach the list itself, so the focus goes there before the row is selected.
        WinSetFocus(HWND_DESKTOP, Item(kGuideSearchResults));
        SelectDialogListItem(Window(), kGuideSearchResults, index);
        PressKey(Qt::Key_Return);
    }
};

// A guide of `pages` long entries, each with the word "needle" on its
// second line, behind one list of choices.
GuideBuilder Haystack(const std::string& title, int pages) {
    // Entry 0 is the list of choices and entries 1 to `pages` are the long ones, so there are
    // `pages` + 1 entries and `pages` matches: 10,050 pages give 10,051 entries.
    GuideBuilder g;
    g.Title(title);
    g.AddShort({{"First page", GuideBuilder::Ref(1)}});
    for (int i = 0; i < pages; ++i)
        g.AddLong({"Page " + std::to_string(i), "a needle in page " + std::to_string(i)});
    // The chain is what lets keypad + step from one page to the next.
    g.ChainInOrder();
    return g;
}

TEST_F(GuideSearchWindowTest, ShiftF3OpensItAndListsTheLinesThatHoldTheText) {
    WriteGuide("sample.ng", MakeSampleGuide("Sample guide").builder);
    Start({"sample.ng"});
    EXPECT_FALSE(MenuItemDisabled(kCmdSearchGuide));
    PressKey(Qt::Key_F3, Qt::ShiftModifier);
    ASSERT_NE(Window(), NULLHANDLE);
    EXPECT_TRUE(WinIsWindowVisible(Window()));
    EXPECT_EQ(probe::WindowText(Window()), "Search the guide");
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), Item(kGuideSearchText));
    EXPECT_TRUE(Checked(kGuideSearchThisGuide));
    EXPECT_TRUE(unexpectedDialogs_.empty());

    // Capitals typed against "Alpha page" show that case is ignored unless the option is set.
    QTest::keyClicks(QApplication::focusWidget(), "PAGE");
    PressKey(Qt::Key_Return);
    ASSERT_TRUE(RunUntilListed());
    // A row is guide title, first line of the entry, then line number from 1 and the line, parted
    // by the code page 437 bar B3. The space after each \xB3 also ends the hex escape; a letter
    // from A to F there would be read as part of it.
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"Sample guide \xB3 Alpha page \xB3 1: Alpha page",
                                                    "Sample guide \xB3 Beta page \xB3 1: Beta page"}));
    // Four short and long entries; the menus are not searched.
    EXPECT_EQ(CountLine(), "4 of 4 entries, 2 matches");
    EXPECT_FALSE(WinIsWindowEnabled(Item(kGuideSearchStop)));
    EXPECT_EQ(probe::ListSelection(Item(kGuideSearchResults)), 0) << "the first place is ready for Enter";
}

TEST_F(GuideSearchWindowTest, OptionsAndScopeNarrowAndWidenIt) {
    WriteGuide("a.ng", Haystack("Guide A", 1));
    GuideBuilder b;
    b.Title("Guide B");
    b.AddLong({"Needles and pins", "needle_case", "the needle's eye"});
    WriteGuide("b.ng", b);
    Start({"a.ng"});
    SearchFor("needle");
    ASSERT_TRUE(RunUntilListed());
    EXPECT_EQ(Rows().size(), 1u) << "this guide only";

    Click(kGuideSearchAllGuides);
    Click(kGuideSearchStart);
    ASSERT_TRUE(RunUntilListed());
    std::multiset<std::string> titles;
    // Seven characters are just the title, "Guide A" or "Guide B". A multiset keeps the number of
    // rows for each guide but not their order.
    for (const std::string& row : RowTexts()) titles.insert(row.substr(0, 7));
    EXPECT_EQ(titles, (std::multiset<std::string>{"Guide A", "Guide B", "Guide B", "Guide B"})) << "both guides";

    Click(kGuideSearchWholeWords);
    Click(kGuideSearchStart);
    ASSERT_TRUE(RunUntilListed());
    // Left are "a needle in page 0" and "the needle's eye": an apostrophe ends a word, while an
    // underscore or a further letter does not.
    EXPECT_EQ(Rows().size(), 2u) << "not Needles, not needle_case";

    Click(kGuideSearchCaseSensitive);
    // Clicks toggle, so this one turns whole words off again, while the scope stays on all guides
    // from before.
    Click(kGuideSearchWholeWords);
    Click(kGuideSearchRegularExpression);
    // The anchors bind to a single line: "Needles and pins" starts with N and ends with s, and no
    // other line in the two guides does both.
    WinSetDlgItemText(Window(), kGuideSearchText, "^N.*s$");
    Click(kGuideSearchStart);
    ASSERT_TRUE(RunUntilListed());
    EXPECT_EQ(RowTexts(), std::vector<std::string>{"Guide B \xB3 Needles and pins \xB3 1: Needles and pins"});
}

// Rows are added at most a thousand a tick, so the list of 10,000 places
// fills over many ticks, and the viewer takes keys between them. The list
// holds no more; the count line counts the rest.
TEST_F(GuideSearchWindowTest, TheListFillsWhileThePaneStaysUsable) {
    // Fifty places more than the list holds, so that the count line has unlisted ones to report.
    WriteGuide("hay.ng", Haystack("Haystack", 10050));
    Start({"hay.ng"});
    SearchFor("needle");
    ASSERT_TRUE(RunUntil([this] { return !Rows().empty(); }));
    // Were the search already over, the keys below would prove nothing about using the viewer
    // meanwhile.
    ASSERT_TRUE(GuideSearchBusy());
    EXPECT_LT(Rows().size(), 10000u);

    // The viewer, while the list fills: Enter follows the first choice,
    // keypad + steps on.
    FocusPane();
    PressKey(Qt::Key_Return);
    EXPECT_EQ(PaneLines(), (std::vector<std::string>{"Page 0", "a needle in page 0"}));
    PressKey(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(PaneLines(), (std::vector<std::string>{"Page 1", "a needle in page 1"}));
    // Asked again after the keys, to show that they were handled during the filling and not after
    // it.
    EXPECT_TRUE(GuideSearchBusy()) << "the list was still filling";
    EXPECT_LT(Rows().size(), 10000u);

    ASSERT_TRUE(RunUntilListed());
    EXPECT_EQ(Rows().size(), 10000u);
    EXPECT_EQ(CountLine(), "10,051 of 10,051 entries, 10,050 matches (the first 10,000 lines listed)");
}

TEST_F(GuideSearchWindowTest, StopEndsTheListWhereItIs) {
    // As many places as the list can hold, so a shorter list can only come from Stop and not from
    // the limit.
    WriteGuide("hay.ng", Haystack("Haystack", 10000));
    Start({"hay.ng"});
    SearchFor("needle");
    ASSERT_TRUE(RunUntil([this] { return !Rows().empty(); }));
    EXPECT_TRUE(WinIsWindowEnabled(Item(kGuideSearchStop)));
    Click(kGuideSearchStop);
    EXPECT_FALSE(GuideSearchBusy());
    const std::size_t listed = Rows().size();
    // Time for ticks still pending to add rows, if Stop had left one running.
    QTest::qWait(100);
    RunUntilIdle();
    EXPECT_EQ(Rows().size(), listed) << "nothing comes after Stop";
    EXPECT_LT(listed, 10000u);
    // Only the nine characters of the ending are compared, as the counts before it depend on how
    // far the search got.
    EXPECT_EQ(CountLine().substr(CountLine().size() - 9), ", stopped") << CountLine();
    EXPECT_FALSE(WinIsWindowEnabled(Item(kGuideSearchStop)));
}

// The other guide is opened at the place found; Back then opens the guide
// before again, at the entry it showed.
TEST_F(GuideSearchWindowTest, APlaceInAnotherGuideLoadsItAndMarksTheMatch) {
    WriteGuide("a.ng", MakeSampleGuide("Guide A").builder);
    GuideBuilder b;
    b.Title("Guide B");
    b.AddShort({{"Start here", GuideBuilder::Ref(1)}});
    b.AddLong({"First line", "the zebra line", "last"});
    WriteGuide("b.ng", b);
    Start({"a.ng"});
    SearchFor("ZEBRA", true);
    ASSERT_TRUE(RunUntilListed());
    ASSERT_EQ(RowTexts(), std::vector<std::string>{"Guide B \xB3 First line \xB3 2: the zebra line"});
    Choose(0);

    EXPECT_EQ(FrameTitle(), "Guide B");
    EXPECT_EQ(PaneLines(), (std::vector<std::string>{"First line", "the zebra line", "last"}));
    // "First line" and its line end, then "the " before the match.
    EXPECT_EQ(PaneSelection().anchor, 11 + 4);
    EXPECT_EQ(PaneSelection().cursor, 11 + 4 + 5);
    EXPECT_TRUE(PaneHasFocus());
    EXPECT_TRUE(WinIsWindowVisible(Window())) << "it stays open for the next place";
    EXPECT_TRUE(ButtonEnabled(kCmdBack));

    PressKey(Qt::Key_Escape);
    EXPECT_EQ(FrameTitle(), "Guide A");
    EXPECT_EQ(PaneLines(), kContentsLines);
    // And Forward goes to the place found again.
    PressKey(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(FrameTitle(), "Guide B");
    EXPECT_EQ(PaneLines(), (std::vector<std::string>{"First line", "the zebra line", "last"}));
}

// A place chosen while another dialog runs is still shown: the window's
// command to the viewer is the program's own, which the dialog's loop
// delivers (only input is kept from the windows under a modal dialog).
TEST_F(GuideSearchWindowTest, APlaceChosenWhileADialogRunsIsShown) {
    WriteGuide("sample.ng", MakeSampleGuide("Sample guide").builder);
    Start({"sample.ng"});
    SearchFor("second");
    ASSERT_TRUE(RunUntilListed());
    ASSERT_EQ(Rows().size(), 1u);
    SelectDialogListItem(Window(), kGuideSearchResults, 0);
    FocusPane();
    std::vector<std::string> underTheDialog;
    WhenDialogShows([this, &underTheDialog](HWND) {
        WinSendMsg(Window(), WM_CONTROL, MPFROM2SHORT(kGuideSearchResults, LN_ENTER),
                   MPFROMHWND(Item(kGuideSearchResults)));
        // The command is dispatched by the dialog's own loop, then Cancel.
        WhenDialogShows([this, &underTheDialog](HWND dialog) {
            underTheDialog = PaneLines();
            ClickDialogButton(dialog, kColorCancel);
        });
    });
    PressKey(Qt::Key_F6);
    EXPECT_EQ(dialogsShown_, std::vector<std::string>{"Colors available"});
    EXPECT_EQ(underTheDialog, (std::vector<std::string>{"Alpha page", "second line"}));
    EXPECT_EQ(PaneLines(), (std::vector<std::string>{"Alpha page", "second line"}));
    EXPECT_EQ(PaneSelection().anchor, 11);
    EXPECT_EQ(PaneSelection().cursor, 17);
    EXPECT_TRUE(PaneHasFocus()) << "the focus it was given waited for the dialog's end";
}

TEST_F(GuideSearchWindowTest, APlaceInTheGuideOnShowIsFollowedAsALinkAndBackReturns) {
    const SampleGuide sample = MakeSampleGuide("Sample guide");
    WriteGuide("sample.ng", sample.builder);
    Start({"sample.ng"});
    PutCursorOnLine(2);
    PressKey(Qt::Key_Return);  // "Line list"
    ASSERT_EQ(PaneLines(), std::vector<std::string>{"Back to alpha"});
    // Taken before the search, so that the check below sees just the one step which following the
    // place adds.
    const u16 depth = HistoryDepth();

    SearchFor("second");
    ASSERT_TRUE(RunUntilListed());
    ASSERT_EQ(Rows().size(), 1u);
    Choose(0);
    EXPECT_EQ(PaneLines(), (std::vector<std::string>{"Alpha page", "second line"}));
    EXPECT_EQ(PaneSelection().anchor, 11);
    // "Alpha page" and its line end take 11 positions, and "second" takes six more: 11 to 17.
    EXPECT_EQ(PaneSelection().cursor, 17);
    EXPECT_EQ(HistoryDepth(), depth + 1);
    EXPECT_EQ(LinkItems().size(), 3u) << "its see-also references, as after a link";

    PressKey(Qt::Key_Escape);
    EXPECT_EQ(PaneLines(), std::vector<std::string>{"Back to alpha"});
}

TEST_F(GuideSearchWindowTest, APatternThatCannotBeSearchedIsNamed) {
    WriteGuide("sample.ng", MakeSampleGuide("Sample guide").builder);
    Start({"sample.ng"});
    PressKey(Qt::Key_F3, Qt::ShiftModifier);
    // The reason appears on the count line in place of the counts. The euro sign fails by itself,
    // since "5 " is in the code page.
    const struct {
        const char* utf8;
        bool regularExpression;
        const char* count;
    } kCases[] = {
        {"5 \u20AC", false, "The character U+20AC is not in code page 437, so no guide shows it."},
        {"page(", true, "The regular expression is not sound: missing ): page(."},
        {"", false, "Type the text to look for."},
    };
    for (const auto& c : kCases) {
        // Replaces the whole text, so nothing of the case before is left in the field.
        WinSetWindowTextUtf8(Item(kGuideSearchText), c.utf8);
        // A click toggles, so the box is clicked only where it differs from the case: on for the
        // second, off again for the third.
        if (Checked(kGuideSearchRegularExpression) != c.regularExpression) Click(kGuideSearchRegularExpression);
        Click(kGuideSearchStart);
        ASSERT_TRUE(RunUntilListed());
        EXPECT_EQ(CountLine(), c.count) << c.utf8;
        EXPECT_TRUE(Rows().empty()) << c.utf8;
    }
}

TEST_F(GuideSearchWindowTest, EscClosesItAndTheNextOneKeepsTheTextAndOptions) {
    WriteGuide("sample.ng", MakeSampleGuide("Sample guide").builder);
    Start({"sample.ng"});
    SearchFor("page");
    ASSERT_TRUE(RunUntilListed());
    // Changed after the search and with no new one started, so this setting must not be kept.
    Click(kGuideSearchWholeWords);
    // With the focus in the search window, Esc closes it; in the pane it would have gone Back.
    WinSetFocus(HWND_DESKTOP, Item(kGuideSearchText));
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(Window(), NULLHANDLE);
    EXPECT_TRUE(PaneHasFocus()) << "the main window takes the keys again";
    EXPECT_EQ(PaneLines().front(), "Line alpha") << "Esc was the window's, not Back";

    PressKey(Qt::Key_F3, Qt::ShiftModifier);
    ASSERT_NE(Window(), NULLHANDLE);
    EXPECT_EQ(DialogItemText(Window(), kGuideSearchText), "page");
    EXPECT_FALSE(Checked(kGuideSearchWholeWords)) << "the options of the last search, not of the last clicks";
    // The text and options carry over to the new window, the places found do not.
    EXPECT_TRUE(Rows().empty());
}

TEST_F(GuideSearchWindowTest, WithoutAGuideItLooksInEveryGuideOfTheFolder) {
    WriteGuide("sample.ng", MakeSampleGuide("Sample guide").builder);
    // Set before Start, because starting without a guide brings up a dialog, and this cancels it
    // so that no guide is open.
    WhenDialogShows([](HWND dialog) { WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0); });
    Start();
    ASSERT_FALSE(CurrentGuide.isOpen);
    PressKey(Qt::Key_F3, Qt::ShiftModifier);
    ASSERT_NE(Window(), NULLHANDLE);
    EXPECT_FALSE(WinIsWindowEnabled(Item(kGuideSearchThisGuide)));
    EXPECT_TRUE(Checked(kGuideSearchAllGuides));
    QTest::keyClicks(QApplication::focusWidget(), "beta page");
    PressKey(Qt::Key_Return);
    ASSERT_TRUE(RunUntilListed());
    ASSERT_EQ(Rows().size(), 1u);
    Choose(0);
    EXPECT_EQ(FrameTitle(), "Sample guide");
    EXPECT_EQ(PaneLines(), std::vector<std::string>{"Beta page"});
    EXPECT_TRUE(ButtonEnabled(kCmdExpand)) << "the guide buttons follow the guide loaded";
}

TEST_F(GuideSearchWindowTest, ClosingTheViewerWhileASearchRunsEndsBoth) {
    // At no more than a thousand rows a tick, 3,000 places take at least three ticks, which leaves
    // work to do when the first rows show.
    WriteGuide("hay.ng", Haystack("Haystack", 3000));
    Start({"hay.ng"});
    SearchFor("needle");
    ASSERT_TRUE(RunUntil([this] { return !Rows().empty(); }));
    CloseFrame();
    EXPECT_TRUE(quit_);
    EXPECT_EQ(Window(), NULLHANDLE);
}

// tomelens --find: one entry behind the choices that read the text is
// shown at once; anything else brings the window with the places.
TEST_F(GuideSearchWindowTest, FindShowsTheOneEntryItsChoicesLeadTo) {
    // "Beta" is a choice of both menus, leading to the same page.
    WriteGuide("sample.ng", MakeSampleGuide("Sample guide").builder);
    // Blanks around the text and its case do not count, so this reads as the choice "Beta". Two
    // choices with one target make one entry, which is why no window is needed.
    Start({"--find", "  BETA ", "sample.ng"});
    ASSERT_TRUE(RunUntil([this] { return PaneLines() == std::vector<std::string>{"Beta page"}; }));
    EXPECT_EQ(Window(), NULLHANDLE);
    EXPECT_TRUE(dialogsShown_.empty());
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(PaneLines().front(), "Line alpha") << "Back to the guide's first entry";
}

TEST_F(GuideSearchWindowTest, FindOpensTheWindowWhenNoChoiceReadsTheText) {
    WriteGuide("sample.ng", MakeSampleGuide("Sample guide").builder);
    // The guide's name may stand before --find as well as after it. Both "Alpha page" and "Beta
    // page" hold the word, but no choice reads just "page", so the text is searched for instead.
    Start({"sample.ng", "--find", "page"});
    ASSERT_TRUE(RunUntil([] { return GuideSearchWindow() && WinIsWindowVisible(GuideSearchWindow()); }));
    ASSERT_TRUE(RunUntilListed());
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_EQ(DialogItemText(Window(), kGuideSearchText), "page");
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), Item(kGuideSearchResults)) << "Enter shows the first place";
    EXPECT_EQ(PaneLines().front(), "Line alpha");
}

TEST_F(GuideSearchWindowTest, FindWithoutAGuideLooksInEveryGuideOfTheFolder) {
    WriteGuide("one.ng", MakeSampleGuide("First guide", 0).builder);
    WriteGuide("two.ng", MakeSampleGuide("Second guide", 0).builder);
    // In both guides "Line list" leads to a list: two entries, so the window.
    Start({"--find", "line list"});
    // The lookup goes on after Start returns, so the window has to be waited for before its list
    // is.
    ASSERT_TRUE(RunUntil([] { return GuideSearchWindow() && WinIsWindowVisible(GuideSearchWindow()); }));
    ASSERT_TRUE(RunUntilListed());
    EXPECT_TRUE(dialogsShown_.empty()) << "no open-guide dialog";
    EXPECT_TRUE(Checked(kGuideSearchAllGuides));
    EXPECT_EQ(Rows().size(), 2u);
}

TEST_F(GuideSearchWindowTest, FindWithoutAGuideLoadsTheGuideOfTheOneChoice) {
    WriteGuide("one.ng", MakeSampleGuide("First guide", 0).builder);
    GuideBuilder other;
    other.Title("Other guide");
    other.AddLong({"nothing of the sort"});
    WriteGuide("other.ng", other);
    Start({"--find", "Line list"});
    // Only one.ng has such a choice, so there is a single target over all the guides, and its
    // guide is loaded without asking.
    ASSERT_TRUE(RunUntil([this] { return PaneLines() == std::vector<std::string>{"Back to alpha"}; }));
    EXPECT_EQ(FrameTitle(), "First guide");
    EXPECT_EQ(Window(), NULLHANDLE);
    EXPECT_TRUE(dialogsShown_.empty());
}

}  // namespace
