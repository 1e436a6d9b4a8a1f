// The link list from the keyboard (F8, arrows, Enter, Esc) and the mouse
// buttons it does not take.
#include <QApplication>
#include <QListWidget>
#include <QTest>

#include "app/app_fixture.h"
#include "app/sample_guide.h"
#include "resources/resource_ids.h"
#include "view/viewer_handles.h"

namespace {

class LinkListTest : public AppFixture {
protected:
    // The sample's alpha page: its references are "Beta", "List", "Nowhere".
    void StartOnAlpha() {
        WriteGuide("sample.ng", MakeSampleGuide("Sample guide").builder);
        Start({"sample.ng"});
        PutCursorOnLine(0);
        PressKey(Qt::Key_Return);
        ASSERT_EQ(PaneLines(), kAlphaLines);
        ASSERT_EQ(LinkItems().size(), 3u);
        ASSERT_TRUE(PaneHasFocus());
    }
    bool ListHasFocus() const { return WinQueryFocus(HWND_DESKTOP) == LinkListWindow; }
    LONG ListSelection() const { return probe::ListSelection(LinkListWindow); }
};

TEST_F(LinkListTest, F8DownEnterFollowsTheSecondReference) {
    StartOnAlpha();
    PressKey(Qt::Key_F8);
    EXPECT_TRUE(ListHasFocus());
    EXPECT_EQ(ListSelection(), 0);
    PressKey(Qt::Key_Down);
    EXPECT_EQ(ListSelection(), 1);
    EXPECT_EQ(PaneLines(), kAlphaLines) << "the arrows only move in the list";
    PressKey(Qt::Key_Return);
    EXPECT_EQ(PaneLines(), kListLines);
    EXPECT_TRUE(PaneHasFocus());
}

TEST_F(LinkListTest, KeypadEnterFollowsTheSelectedReferenceToo) {
    StartOnAlpha();
    PressKey(Qt::Key_F8);
    PressKey(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(PaneLines(), kBetaLines);
}

TEST_F(LinkListTest, EscOrF8AgainReturnsToThePaneAndGoesNowhere) {
    StartOnAlpha();
    for (Qt::Key back : {Qt::Key_Escape, Qt::Key_F8}) {
        PressKey(Qt::Key_F8);
        ASSERT_TRUE(ListHasFocus()) << back;
        PressKey(back);
        EXPECT_TRUE(PaneHasFocus()) << back;
        EXPECT_EQ(PaneLines(), kAlphaLines) << back;
    }
    // In the pane Esc is Back again, and Enter expands the pane's line.
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(PaneLines(), kContentsLines);
    PutCursorOnLine(1);
    PressKey(Qt::Key_Return);
    EXPECT_EQ(PaneLines(), kBetaLines);
}

TEST_F(LinkListTest, AReferenceChosenBeforeF8StaysChosen) {
    StartOnAlpha();
    WinSendMsg(LinkListWindow, LM_SELECTITEM, MPFROMSHORT(2), MPFROMSHORT(TRUE));
    PressKey(Qt::Key_F8);
    EXPECT_EQ(ListSelection(), 2);
    PressKey(Qt::Key_Up);
    PressKey(Qt::Key_Return);
    EXPECT_EQ(PaneLines(), kListLines);
}

TEST_F(LinkListTest, WithoutReferencesF8LeavesTheFocusInThePane) {
    WriteGuide("sample.ng", MakeSampleGuide("Sample guide").builder);
    Start({"sample.ng"});
    ASSERT_TRUE(LinkItems().empty());
    PressKey(Qt::Key_F8);
    EXPECT_TRUE(PaneHasFocus());
    PutCursorOnLine(1);
    PressKey(Qt::Key_Return);
    EXPECT_EQ(PaneLines(), kBetaLines);
}

// Button 2 is the list box's to ignore: it neither selects a reference nor
// marks the pane's cursor line, as any notification of the list would.
TEST_F(LinkListTest, RightClickInTheListSelectsNothing) {
    StartOnAlpha();
    PutCursorOnLine(1);
    const probe::Selection before = PaneSelection();
    QListWidget* list = LinkListWidget();
    ASSERT_NE(list, nullptr);
    QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier,
                      list->visualItemRect(list->item(1)).center());
    RunUntilIdle();
    EXPECT_EQ(ListSelection(), LIT_NONE);
    EXPECT_EQ(PaneSelection().anchor, before.anchor);
    EXPECT_EQ(PaneSelection().cursor, before.cursor);
    EXPECT_EQ(PaneLines(), kAlphaLines);
}

}  // namespace
