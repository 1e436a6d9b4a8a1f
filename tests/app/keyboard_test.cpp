// The keys a reader uses beside the accelerator table: Tab in the text pane,
// F8 for the link list, F10 and Alt for the action bar, Ctrl+Q.
#include <QApplication>
#include <QPlainTextEdit>

#include "app/app_fixture.h"
#include "app/sample_guide.h"
#include "guide/guide_reader.h"
#include "resources/resource_ids.h"
#include "view/viewer_handles.h"

namespace {

const std::vector<std::string> kContentsLines{"Line alpha", "Line beta", "Line list"};
const std::vector<std::string> kAlphaLines{"Alpha page", "second line"};

class KeyboardTest : public AppFixture {
protected:
    void StartWithSample() {
        sample_ = MakeSampleGuide("Sample guide");
        WriteGuide("sample.ng", sample_.builder);
        Start({"sample.ng"});
        ASSERT_EQ(PaneLines(), kContentsLines);
        ASSERT_TRUE(PaneHasFocus());
    }
    SampleGuide sample_;
};

// The pane is read-only: Tab has nothing to change, and leaving the pane
// for a focus nobody sees made the keys seem dead.
TEST_F(KeyboardTest, TabKeepsTheFocusInThePane) {
    StartWithSample();
    PutCursorOnLine(1);
    for (const auto& [key, mods] : {std::pair{Qt::Key_Tab, Qt::KeyboardModifiers()},
                                    std::pair{Qt::Key_Backtab, Qt::KeyboardModifiers(Qt::ShiftModifier)},
                                    std::pair{Qt::Key_Tab, Qt::KeyboardModifiers()}}) {
        PressKey(key, mods);
        EXPECT_TRUE(PaneHasFocus()) << key;
        EXPECT_NE(qobject_cast<QPlainTextEdit*>(QApplication::focusWidget()), nullptr) << key;
    }
    EXPECT_EQ(PaneLines(), kContentsLines);
    // The keys still work: Enter follows the cursor line.
    PressKey(Qt::Key_Return);
    EXPECT_EQ(PaneLines(), (std::vector<std::string>{"Beta page"}));
}

TEST_F(KeyboardTest, CtrlQEndsTheProgramAsClosingTheWindowDoes) {
    StartWithSample();
    ASSERT_TRUE(CurrentGuide.isOpen);
    PressKey(Qt::Key_Q, Qt::ControlModifier, QStringLiteral("\x11"));
    EXPECT_TRUE(quit_);
    EXPECT_FALSE(CurrentGuide.isOpen);
}

}  // namespace
