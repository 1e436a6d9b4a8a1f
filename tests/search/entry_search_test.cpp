// Searching the entry on show: the search text taken from the marked block,
// the search dialog, and the searches it and "Search next" make.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <cstring>

#include "app/app_fixture.h"
#include "resources/resource_ids.h"
#include "search/entry_search.h"
#include "view/viewer_handles.h"

namespace {

// "alpha" in any case stands at 0, 10, 20 and 32; in lower case at 10 and 32.
const std::vector<std::string> kWords{"Alpha one alpha", "two ALPHA three", "alpha four"};
const std::vector<std::string> kOther{"other page", "with alpha too"};

class EntrySearchTest : public AppFixture {
protected:
    // A guide whose first entry leads to the word page and to another page;
    // the word page is shown.
    void StartOnWords() {
        GuideBuilder g;
        g.Title("Search guide");
        const int words = 1, other = 2;
        g.AddShort({{"Words", GuideBuilder::Ref(words)}, {"Other", GuideBuilder::Ref(other)}});
        g.AddLong(kWords);
        g.AddLong(kOther);
        WriteGuide("search.ng", g);
        Start({"search.ng"});
        PressKey(Qt::Key_Return);
        ASSERT_EQ(PaneLines(), kWords);
    }

    // Minimum and maximum of the selection.
    std::pair<LONG, LONG> Marked() const {
        const probe::Selection s = PaneSelection();
        return {std::min(s.anchor, s.cursor), std::max(s.anchor, s.cursor)};
    }

    // Answers the next search dialog: the text and the three boxes, then "Search".
    void SearchFor(const std::string& text, bool fromTop, bool markedBlock, bool caseSensitive) {
        WhenDialogShows([=](HWND dialog) {
            WinSetDlgItemText(dialog, kSearchText, text.c_str());
            WinSendDlgItemMsg(dialog, kSearchFromTop, BM_SETCHECK, MPFROMSHORT(fromTop), 0);
            WinSendDlgItemMsg(dialog, kSearchMarkedBlock, BM_SETCHECK, MPFROMSHORT(markedBlock), 0);
            WinSendDlgItemMsg(dialog, kSearchCaseSensitive, BM_SETCHECK, MPFROMSHORT(caseSensitive), 0);
            ClickDialogButton(dialog, kSearchStart);
        });
        PressKey(Qt::Key_F3);
    }
    // Opens the search dialog, notes what it shows, and cancels it.
    std::string FieldShownThenCancel() {
        std::string shown = "(no dialog)";
        WhenDialogShows([&shown](HWND dialog) {
            shown = DialogItemText(dialog, kSearchText);
            ClickDialogButton(dialog, kSearchCancel);
        });
        PressKey(Qt::Key_F3);
        return shown;
    }
    bool SearchNextDisabled() const { return MenuItemDisabled(kCmdSearchNext); }

    // The text of the dialog's entry field as the user sees it.
    static std::string FieldUtf8(HWND dialog) {
        char text[512] = {};
        WinQueryWindowTextUtf8(WinWindowFromID(dialog, kSearchText), sizeof text, text);
        return text;
    }
    // Opens the search dialog, notes what it shows (in UTF-8), and cancels it.
    std::string FieldUtf8ShownThenCancel() {
        std::string shown = "(no dialog)";
        WhenDialogShows([&shown](HWND dialog) {
            shown = FieldUtf8(dialog);
            ClickDialogButton(dialog, kSearchCancel);
        });
        PressKey(Qt::Key_F3);
        return shown;
    }

    // A page with real question marks where a text the code page lacks
    // would turn into one, and characters beyond ASCII that it has.
    void StartOnMarks() {
        GuideBuilder g;
        g.Title("Marks");
        g.AddShort({{"Marks", GuideBuilder::Ref(1)}});
        g.AddLong(kMarks);
        WriteGuide("marks.ng", g);
        Start({"marks.ng"});
        PressKey(Qt::Key_Return);
        ASSERT_EQ(PaneLines(), kMarks);
    }
    static inline const std::vector<std::string> kMarks{"who? don?t", "caf\x82 \xEA"};
};

TEST_F(EntrySearchTest, MarkedWordIsOfferedAsTheSearchText) {
    StartOnWords();
    SetPaneSelection(10, 15);
    EXPECT_EQ(FieldShownThenCancel(), "alpha");
    EXPECT_STREQ(SearchText, "alpha");
    EXPECT_EQ(dialogsShown_, std::vector<std::string>{"Search"});
    EXPECT_TRUE(unexpectedDialogs_.empty());
}

// The measure counts the marked text and the character after it, a line end
// as two bytes; only a measure of 1 to 64 is taken.
TEST_F(EntrySearchTest, SelectionIsTakenOnlyWhenItsMeasureFits) {
    GuideBuilder g;
    g.Title("Long line");
    g.AddShort({{"Page", GuideBuilder::Ref(1)}});
    g.AddLong({std::string(70, 'x'), "abc", "de"});
    WriteGuide("long.ng", g);
    Start({"long.ng"});
    PressKey(Qt::Key_Return);
    ASSERT_EQ(PaneLines().size(), 3u);
    struct Case {
        LONG anchor, cursor;
        std::string taken;  // "" when the old text stays
        const char* why;
    } cases[] = {
        {0, 63, std::string(63, 'x'), "63 characters and the one after: 64"},
        {0, 64, "", "64 characters and the one after: 65"},
        {8, 70, std::string(62, 'x'), "up to the line end, which counts two: 64"},
        {7, 70, "", "63 up to the line end: 65"},
        {71, 77, "abc\r\nde", "across a line end, in clipboard text form"},
        {5, 5, "", "nothing marked"},
    };
    for (const Case& c : cases) {
        std::strcpy(SearchText, "old");
        SetPaneSelection(c.anchor, c.cursor);
        TakeSelectionAsSearchText(PaneWindow());
        EXPECT_EQ(std::string(SearchText), c.taken.empty() ? "old" : c.taken) << c.why;
    }
}

TEST_F(EntrySearchTest, WithNothingMarkedTheLastTextIsOfferedTrimmed) {
    StartOnWords();
    std::strcpy(SearchText, " \t two words \x01 ");
    SetPaneSelection(3, 3);
    EXPECT_EQ(FieldShownThenCancel(), "two words");
    EXPECT_STREQ(SearchText, "two words") << "the trimming stays after Cancel";
}

TEST_F(EntrySearchTest, BlanksTypedAroundTheTextAreNotSearchedFor) {
    StartOnWords();
    SetPaneSelection(0, 0);
    SearchFor("   one  ", false, false, false);
    EXPECT_STREQ(SearchText, "one");
    EXPECT_EQ(Marked(), std::make_pair(6, 9));
}

TEST_F(EntrySearchTest, TypingTheTextAndEnterSearches) {
    StartOnWords();
    SetPaneSelection(0, 0);
    WhenDialogShows([](HWND) {
        QTest::keyClicks(QApplication::focusWidget(), "four");
        SendKeyToFocus(Qt::Key_Return);
    });
    PressKey(Qt::Key_F3);
    EXPECT_STREQ(SearchText, "four");
    EXPECT_EQ(Marked(), std::make_pair(38, 42));
    EXPECT_FALSE(SearchNextDisabled());
}

// What the code page has is looked for as its own byte; a text holding a
// character it lacks is in no entry, so it finds nothing (never the "?" it
// would turn into), and the dialog shows the text again as it was typed.
TEST_F(EntrySearchTest, TextIsLookedForExactlyInTheCodePage) {
    struct Case {
        const char* typed;  // UTF-8
        std::pair<LONG, LONG> marked;
        const char* kept = nullptr;  // what the dialog shows next, when not `typed`
    } cases[] = {
        {"\u20AC", {1, 1}},           // the euro sign: not in code page 437
        {"don\u2019t", {1, 1}},       // a typographic apostrophe
        {"who? don\u2019t", {1, 1}},  // one such character in a text otherwise there
        {"caf\u00E9", {11, 15}},      // e acute is 0x82
        {"\u03A9", {16, 17}},         // Omega is 0xEA
        {"?", {3, 4}},                 // a question mark typed is one
        // Trimmed by the character's byte: a smiley is 0x01, as a blank.
        {" \u263A\u20AC\t ", {1, 1}, "\u20AC"},
        {"\u263A\u03A9 ", {16, 17}, "\u03A9"},
    };
    StartOnMarks();
    for (const Case& c : cases) {
        SetPaneSelection(1, 1);
        WhenDialogShows([&c](HWND dialog) {
            WinSetWindowTextUtf8(WinWindowFromID(dialog, kSearchText), c.typed);
            WinSendDlgItemMsg(dialog, kSearchFromTop, BM_SETCHECK, MPFROMSHORT(1), 0);
            ClickDialogButton(dialog, kSearchStart);
        });
        PressKey(Qt::Key_F3);
        EXPECT_EQ(Marked(), c.marked) << c.typed;
        PressKey(Qt::Key_F4);
        EXPECT_EQ(Marked(), c.marked) << c.typed << ", searched again";
        EXPECT_FALSE(SearchNextDisabled()) << c.typed << ": a text was accepted";
        SetPaneSelection(1, 1);
        EXPECT_EQ(FieldUtf8ShownThenCancel(), c.kept ? c.kept : c.typed)
            << "the dialog keeps what was typed";
    }
}

TEST_F(EntrySearchTest, PastedTextTheCodePageLacksFindsNothing) {
    StartOnMarks();
    SetPaneSelection(1, 1);
    QApplication::clipboard()->setText(QStringLiteral(u"don\u2019t"));
    WhenDialogShows([](HWND) {
        SendKeyToFocus(Qt::Key_V, Qt::ControlModifier);
        SendKeyToFocus(Qt::Key_Return);
    });
    PressKey(Qt::Key_F3);
    EXPECT_EQ(Marked(), std::make_pair(1, 1)) << "\"don?t\" is not what was pasted";
    EXPECT_EQ(FieldUtf8ShownThenCancel(), "don\u2019t");
    // A text taken from the pane is the pane's own again.
    SetPaneSelection(5, 10);
    EXPECT_EQ(FieldUtf8ShownThenCancel(), "don?t");
    SetPaneSelection(0, 0);
    PressKey(Qt::Key_F4);
    EXPECT_EQ(Marked(), std::make_pair(5, 10));
}

// The old text is selected when the dialog opens, so that typing replaces it.
TEST_F(EntrySearchTest, TypingReplacesTheOfferedText) {
    StartOnWords();
    SetPaneSelection(0, 0);
    SearchFor("alpha", false, false, false);
    ASSERT_EQ(Marked(), std::make_pair(0, 5));
    QString selected;
    WhenDialogShows([&selected](HWND) {
        if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            selected = field->selectedText();
        QTest::keyClicks(QApplication::focusWidget(), "four");
        SendKeyToFocus(Qt::Key_Return);
    });
    PressKey(Qt::Key_F3);
    EXPECT_EQ(selected.toStdString(), "Alpha") << "the marked match is offered, all of it selected";
    EXPECT_STREQ(SearchText, "four");
    EXPECT_EQ(Marked(), std::make_pair(38, 42));
}

TEST_F(EntrySearchTest, CaseSensitivityBothWays) {
    struct Case {
        const char* text;
        bool caseSensitive;
        LONG from;  // where the match found from the top starts
    } cases[] = {
        {"alpha", false, 0},
        {"alpha", true, 10},
        {"ALPHA", true, 20},
        {"aLpHa", false, 0},
    };
    StartOnWords();
    for (const Case& c : cases) {
        SetPaneSelection(30, 30);
        SearchFor(c.text, true, false, c.caseSensitive);
        EXPECT_EQ(Marked(), std::make_pair(c.from, c.from + 5)) << c.text << " " << c.caseSensitive;
    }
}

TEST_F(EntrySearchTest, FromTheTopFindsTheFirstMatchEachTime) {
    StartOnWords();
    SetPaneSelection(33, 33);
    SearchFor("alpha", true, false, false);
    EXPECT_EQ(Marked(), std::make_pair(0, 5));
    PressKey(Qt::Key_F4);
    EXPECT_EQ(Marked(), std::make_pair(0, 5));
}

TEST_F(EntrySearchTest, FromTheCursorSearchNextWalksTheMatchesAndStopsAtTheLast) {
    StartOnWords();
    SetPaneSelection(1, 1);
    SearchFor("alpha", false, false, false);
    EXPECT_EQ(Marked(), std::make_pair(10, 15));
    const std::pair<LONG, LONG> walk[] = {{20, 25}, {32, 37}, {32, 37}, {32, 37}};
    for (const auto& expected : walk) {
        PressKey(Qt::Key_F4);
        EXPECT_EQ(Marked(), expected);
        EXPECT_EQ(PaneSelection().cursor, expected.second) << "the cursor stays at the match's end";
    }
    // The button "Next" does the same.
    SetPaneSelection(0, 0);
    WinSendMsg(WinWindowFromID(client_, kCmdSearchNext), BM_CLICK, MPFROMSHORT(TRUE), 0);
    RunUntilIdle();
    EXPECT_EQ(Marked(), std::make_pair(0, 5));
}

TEST_F(EntrySearchTest, MarkedBlockLimitsTheSearchUntilAMatchIsSelected) {
    StartOnWords();
    // Inside 11..31 only the match at 20 lies whole; the one at 10 starts before.
    SetPaneSelection(11, 31);
    SearchFor("alpha", false, true, false);
    EXPECT_EQ(Marked(), std::make_pair(20, 25));
    // The selection is now as long as the text: the next search goes on from
    // the cursor.
    PressKey(Qt::Key_F4);
    EXPECT_EQ(Marked(), std::make_pair(32, 37));

    // A block without a whole match keeps its selection.
    SetPaneSelection(5, 14);
    PressKey(Qt::Key_F4);
    EXPECT_EQ(Marked(), std::make_pair(5, 14));
    // A block no longer than the text is no block: the search starts at the cursor.
    SetPaneSelection(30, 28);
    PressKey(Qt::Key_F4);
    EXPECT_EQ(Marked(), std::make_pair(32, 37));
}

TEST_F(EntrySearchTest, CancelKeepsSearchNextAsItWas) {
    StartOnWords();
    ASSERT_TRUE(SearchNextDisabled());
    FieldShownThenCancel();
    EXPECT_TRUE(SearchNextDisabled());

    SetPaneSelection(0, 0);
    SearchFor("three", false, false, false);
    ASSERT_FALSE(SearchNextDisabled());
    ASSERT_EQ(Marked(), std::make_pair(26, 31));
    // Cancel: neither the text, the options nor the menu item change.
    WhenDialogShows([](HWND dialog) {
        WinSetDlgItemText(dialog, kSearchText, "four");
        WinSendDlgItemMsg(dialog, kSearchFromTop, BM_SETCHECK, MPFROMSHORT(1), 0);
        ClickDialogButton(dialog, kSearchCancel);
    });
    PressKey(Qt::Key_F3);
    EXPECT_FALSE(SearchNextDisabled());
    EXPECT_STREQ(SearchText, "three");
    EXPECT_FALSE(SearchFromTop);
    EXPECT_EQ(Marked(), std::make_pair(26, 31)) << "no search after Cancel";
}

TEST_F(EntrySearchTest, EmptyTextSearchesNothingAndDisablesSearchNext) {
    StartOnWords();
    SetPaneSelection(0, 0);
    SearchFor("two", false, false, false);
    ASSERT_FALSE(SearchNextDisabled());
    SetPaneSelection(1, 1);
    SearchFor(" \t ", true, false, false);
    EXPECT_STREQ(SearchText, "");
    EXPECT_TRUE(SearchNextDisabled());
    EXPECT_EQ(Marked(), std::make_pair(1, 1));
    // The button "Next" stays enabled; with nothing to look for it does nothing.
    ASSERT_TRUE(ButtonEnabled(kCmdSearchNext));
    WinSendMsg(WinWindowFromID(client_, kCmdSearchNext), BM_CLICK, MPFROMSHORT(TRUE), 0);
    RunUntilIdle();
    EXPECT_EQ(Marked(), std::make_pair(1, 1));
}

TEST_F(EntrySearchTest, SearchNextSearchesTheEntryNowOnShow) {
    StartOnWords();
    SetPaneSelection(0, 0);
    SearchFor("alpha", true, false, true);
    ASSERT_EQ(Marked(), std::make_pair(10, 15));
    PressKey(Qt::Key_Escape);
    PutCursorOnLine(1);
    PressKey(Qt::Key_Return);
    ASSERT_EQ(PaneLines(), kOther);
    PressKey(Qt::Key_F4);
    EXPECT_EQ(Marked(), std::make_pair(16, 21));
}

TEST_F(EntrySearchTest, AltSOpensTheDialogEvenWithoutAGuideWhileF3DoesNot) {
    WhenDialogShows([](HWND dialog) { ClickDialogButton(dialog, kOpenGuideCancel); });
    // No guide named: a name that does not open would be named in the title.
    Start();
    ASSERT_EQ(dialogsShown_, std::vector<std::string>{"Open a guide"});
    PressKey(Qt::Key_F3);
    EXPECT_EQ(dialogsShown_.size(), 1u) << "F3's menu item is disabled";
    std::string shown;
    WhenDialogShows([&shown](HWND dialog) {
        shown = probe::WindowText(dialog);
        ClickDialogButton(dialog, kSearchCancel);
    });
    PressKey(Qt::Key_S, Qt::AltModifier, QStringLiteral("s"));
    EXPECT_EQ(shown, "Search");
    EXPECT_TRUE(unexpectedDialogs_.empty());
}

TEST_F(EntrySearchTest, DialogShowsTheOptionsAsTheyWere) {
    StartOnWords();
    SearchFromTop = true;
    SearchCaseSensitive = true;
    std::vector<USHORT> checks;
    WhenDialogShows([&checks](HWND dialog) {
        for (USHORT id : {kSearchFromTop, kSearchMarkedBlock, kSearchCaseSensitive})
            checks.push_back(SHORT1FROMMR(WinSendDlgItemMsg(dialog, id, BM_QUERYCHECK, 0, 0)));
        ClickDialogButton(dialog, kSearchCancel);
    });
    PressKey(Qt::Key_F3);
    EXPECT_EQ(checks, (std::vector<USHORT>{1, 0, 1}));
}

}  // namespace
