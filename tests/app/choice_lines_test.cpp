// The lines of a short entry as choices: a bar on the cursor line, which
// Enter follows, and a double click that follows a line. A long entry is
// text: no bar, and a double click marks a word.
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

#include "app/app_fixture.h"
#include "app/sample_guide.h"
#include "app/search_place.h"
#include "platform/controls/cell_text_edit.h"
#include "resources/resource_ids.h"
#include "view/navigation.h"
#include "view/viewer_handles.h"

namespace {

class ChoiceLinesTest : public AppFixture {
protected:
    void StartWithSample() {
        WriteGuide("sample.ng", MakeSampleGuide("Sample guide").builder);
        Start({"sample.ng"});
        ASSERT_EQ(PaneLines(), kContentsLines);
        ASSERT_NE(Pane(), nullptr);
    }

    static QPlainTextEdit* Pane() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* pane = top->findChild<QPlainTextEdit*>()) return pane;
        return nullptr;
    }

    // The line that carries the bar, or -1.
    static int BarLine() {
        int line = -1;
        for (const QTextEdit::ExtraSelection& s : Pane()->extraSelections())
            if (s.format.boolProperty(QTextFormat::FullWidthSelection)) line = s.cursor.blockNumber();
        return line;
    }

    static bool CaretShown() { return dynamic_cast<pmlayer::CellTextEdit&>(*Pane()).CaretShown(); }

    // The line the cursor stands on, as the program reads it.
    static LONG CursorLine() {
        return LONGFROMMR(WinSendMsg(TextPaneWindow, MLM_LINEFROMCHAR, MPFROMLONG(-1), 0));
    }

    // A point inside line `line` of the pane, a few characters in.
    static QPoint PointOnLine(int line, int characters = 2) {
        QTextCursor c(Pane()->document()->findBlockByNumber(line));
        c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, characters);
        return Pane()->cursorRect(c).center();
    }

    void DoubleClickPane(QPoint at) {
        QTest::mouseClick(Pane()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(Pane()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        RunUntilIdle();
    }
};

TEST_F(ChoiceLinesTest, TheBarFollowsTheCursorAndSelectsNothing) {
    StartWithSample();
    EXPECT_EQ(BarLine(), 0);
    PutCursorOnLine(2);
    RunUntilIdle();
    EXPECT_EQ(BarLine(), 2);
    PressKey(Qt::Key_Up);
    EXPECT_EQ(BarLine(), 1);
    // Not a selection: what the selection commands read is unchanged.
    const LONG min = LONGFROMMR(WinSendMsg(TextPaneWindow, MLM_QUERYSEL, MPFROMULONG(MLFQS_MINSEL), 0));
    const LONG max = LONGFROMMR(WinSendMsg(TextPaneWindow, MLM_QUERYSEL, MPFROMULONG(MLFQS_MAXSEL), 0));
    EXPECT_EQ(min, max);
    char text[16] = {};
    EXPECT_EQ(LONGFROMMR(WinSendMsg(TextPaneWindow, MLM_QUERYSELTEXT, MPFROMP(text), MPFROMULONG(sizeof text))),
              0);
    // Enter follows the line with the bar.
    PressKey(Qt::Key_Return);
    EXPECT_EQ(PaneLines(), kBetaLines);
}

TEST_F(ChoiceLinesTest, ALongEntryHasNoBarAndAShortOneHasItAgain) {
    StartWithSample();
    PutCursorOnLine(0);
    PressKey(Qt::Key_Return);
    ASSERT_EQ(PaneLines(), kAlphaLines);
    EXPECT_EQ(BarLine(), -1);
    PressKey(Qt::Key_Down);
    EXPECT_EQ(BarLine(), -1);
    PressKey(Qt::Key_Escape);
    ASSERT_EQ(PaneLines(), kContentsLines);
    EXPECT_NE(BarLine(), -1);
}

// A list often opens with lines that lead nowhere (a box's edges, a
// heading): the bar starts on the first choice that does, as it does again
// after Back.
TEST_F(ChoiceLinesTest, TheBarStartsOnTheFirstChoiceThatLeadsSomewhere) {
    using G = GuideBuilder;
    // Entries 0 to 4 are the lists of the cases, 5 the page they lead to.
    constexpr int kPage = 5;
    const struct {
        const char* name;
        std::vector<G::Target> targets;
        int line;
    } kCases[] = {
        {"a box's edges first", {G::At(0), G::At(0), G::Ref(kPage), G::Ref(kPage)}, 2},
        {"the first line leads somewhere", {G::Ref(kPage), G::At(0)}, 0},
        {"none leads anywhere", {G::At(0), G::At(0)}, 0},
        {"past the end of the file", {G::At(0x7FFFFFF0u), G::At(0), G::Ref(kPage)}, 2},
        {"into the guide's header", {G::At(5), G::Ref(kPage)}, 1},
    };
    G g;
    for (const auto& c : kCases) {
        std::vector<G::Choice> choices;
        for (std::size_t i = 0; i < c.targets.size(); ++i)
            choices.push_back({"line " + std::to_string(i), c.targets[i]});
        g.AddShort(choices);
    }
    ASSERT_EQ(g.AddLong({"page"}), kPage);
    WriteGuide("lines.ng", g);
    Start({"lines.ng"});
    for (std::size_t k = 0; k < std::size(kCases); ++k) {
        const auto& c = kCases[k];
        SCOPED_TRACE(c.name);
        if (k > 0) ShowEntry(g.OffsetOf(static_cast<int>(k)));
        RunUntilIdle();
        ASSERT_EQ(PaneLines().at(0), "line 0");
        EXPECT_EQ(BarLine(), c.line);
        EXPECT_EQ(CursorLine(), c.line);
        if (c.targets[static_cast<std::size_t>(c.line)].isIndex) {
            PressKey(Qt::Key_Return);
            ASSERT_EQ(PaneLines(), std::vector<std::string>{"page"});
            PressKey(Qt::Key_Escape);
            EXPECT_EQ(BarLine(), c.line) << "after Back";
        }
    }
}

// The bar stays on the lines of the list: never on the empty place after
// the last line end, wherever the keys or the mouse take the cursor; Enter
// then follows the choice the bar is on.
TEST_F(ChoiceLinesTest, TheBarStaysOnTheLinesThatExist) {
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int presses;
        int line;
    } kCases[] = {
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, 1, 2},
        {"Down past the last line", Qt::Key_Down, Qt::NoModifier, 5, 2},
        {"Page Down", Qt::Key_PageDown, Qt::NoModifier, 1, 2},
        {"End stays on its line", Qt::Key_End, Qt::NoModifier, 1, 0},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 1, 0},
    };
    StartWithSample();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        PutCursorOnLine(0);
        RunUntilIdle();
        for (int i = 0; i < c.presses; ++i) PressKey(c.key, c.mods);
        EXPECT_EQ(BarLine(), c.line);
        EXPECT_EQ(CursorLine(), c.line);
    }
    PressKey(Qt::Key_End, Qt::ControlModifier);
    PressKey(Qt::Key_Return);
    EXPECT_EQ(PaneLines(), kListLines) << "the last choice, Line list";
}

TEST_F(ChoiceLinesTest, AClickBelowTheLastLinePutsTheBarOnIt) {
    StartWithSample();
    const QPoint below(PointOnLine(2).x(), PointOnLine(2).y() + 4 * Pane()->fontMetrics().height());
    ASSERT_LT(below.y(), Pane()->viewport()->height());
    QTest::mouseClick(Pane()->viewport(), Qt::LeftButton, Qt::NoModifier, below);
    RunUntilIdle();
    EXPECT_EQ(BarLine(), 2);
    EXPECT_EQ(CursorLine(), 2);
}

// The bar marks the line; a blinking caret inside it (at the line's end
// after End) would be a second mark. It comes back with marked text and in
// a page of text.
TEST_F(ChoiceLinesTest, TheCaretHidesWhileTheBarShows) {
    StartWithSample();
    PressKey(Qt::Key_End);
    ASSERT_EQ(BarLine(), 0);
    EXPECT_FALSE(CaretShown());
    PressKey(Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_EQ(BarLine(), -1);
    EXPECT_TRUE(CaretShown()) << "marked text";
    PressKey(Qt::Key_Right);
    EXPECT_FALSE(CaretShown());
    PutCursorOnLine(0);
    PressKey(Qt::Key_Return);
    ASSERT_EQ(PaneLines(), kAlphaLines);
    EXPECT_TRUE(CaretShown()) << "a page";
}

// A place that "Search the guide" found deep in an entry is shown in the
// middle of the pane, in a list as in a page.
TEST_F(ChoiceLinesTest, AFoundPlaceIsCentredInAListAsInAPage) {
    using G = GuideBuilder;
    G g;
    std::vector<G::Choice> choices;
    std::vector<std::string> lines;
    for (int i = 1; i <= 300; ++i) {
        choices.push_back({"choice " + std::to_string(i), G::Ref(1)});
        lines.push_back("line " + std::to_string(i));
    }
    g.AddShort(choices);
    g.AddLong(lines);
    const std::string path = WriteGuide("long.ng", g);
    Start({"long.ng"});
    for (int entry : {0, 1}) {
        SCOPED_TRACE(entry == 0 ? "a list" : "a page");
        ASSERT_TRUE(ShowSearchPlace(client_, SearchPlace{path, g.OffsetOf(entry), 250, 0, 4}));
        RunUntilIdle();
        ASSERT_EQ(CursorLine(), 249);
        const int height = Pane()->viewport()->height();
        const int y = Pane()->cursorRect().center().y();
        EXPECT_GT(y, height / 3) << "of " << height;
        EXPECT_LT(y, 2 * height / 3) << "of " << height;
    }
}

TEST_F(ChoiceLinesTest, MarkedTextHidesTheBarUntilTheMarkGoes) {
    StartWithSample();
    PutCursorOnLine(1);
    PressKey(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(BarLine(), -1);
    PressKey(Qt::Key_Left);
    EXPECT_EQ(BarLine(), 1);
}

// What the reader sees: the bar spans the pane, in the highlight colour.
TEST_F(ChoiceLinesTest, TheBarReachesAcrossThePane) {
    StartWithSample();
    PutCursorOnLine(1);
    RunUntilIdle();
    QPlainTextEdit* pane = Pane();
    const QImage image = pane->viewport()->grab().toImage();
    const QColor highlight = pane->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor base = pane->palette().color(QPalette::Base);
    const int right = pane->viewport()->width() - 3;
    EXPECT_EQ(image.pixelColor(right, PointOnLine(1).y()), highlight);
    EXPECT_EQ(image.pixelColor(right, PointOnLine(0).y()), base);
    EXPECT_EQ(image.pixelColor(right, PointOnLine(2).y()), base);
}

TEST_F(ChoiceLinesTest, DoubleClickOnALineShowsTheEntryBehindIt) {
    StartWithSample();
    DoubleClickPane(PointOnLine(1));
    EXPECT_EQ(PaneLines(), kBetaLines);
}

TEST_F(ChoiceLinesTest, DoubleClickBelowTheLastLineFollowsNothing) {
    StartWithSample();
    const QPoint below(PointOnLine(2).x(), PointOnLine(2).y() + 4 * Pane()->fontMetrics().height());
    ASSERT_LT(below.y(), Pane()->viewport()->height());
    DoubleClickPane(below);
    EXPECT_EQ(PaneLines(), kContentsLines);
}

TEST_F(ChoiceLinesTest, DoubleClickInALongEntryMarksAWord) {
    StartWithSample();
    PutCursorOnLine(0);
    PressKey(Qt::Key_Return);
    ASSERT_EQ(PaneLines(), kAlphaLines);
    // Inside "page" of "Alpha page".
    DoubleClickPane(PointOnLine(0, 7));
    EXPECT_EQ(PaneLines(), kAlphaLines);
    char text[16] = {};
    WinSendMsg(TextPaneWindow, MLM_FORMAT, MPFROMULONG(MLFIE_NOTRANS), 0);
    const LONG n = LONGFROMMR(WinSendMsg(TextPaneWindow, MLM_QUERYSELTEXT, MPFROMP(text), MPFROMULONG(sizeof text)));
    EXPECT_EQ(std::string(text, static_cast<std::size_t>(n)), "page");
}

}  // namespace
