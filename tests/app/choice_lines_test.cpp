// The lines of a short entry as choices: a bar on the cursor line, which
// Enter follows, and a double click that follows a line. A long entry is
// text: no bar, and a double click marks a word.
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

#include "app/app_fixture.h"
#include "app/sample_guide.h"
#include "resources/resource_ids.h"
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
