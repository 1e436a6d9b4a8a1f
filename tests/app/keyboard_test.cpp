// The keys a reader uses beside the accelerator table: Tab in the text pane,
// F8 for the link list, F10 and Alt for the action bar, Ctrl+Q.
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>

#include "app/app_fixture.h"
#include "app/sample_guide.h"
#include "guide/guide_reader.h"
#include "resources/resource_ids.h"
#include "view/viewer_handles.h"

namespace {

class KeyboardTest : public AppFixture {
public:
    using AppFixture::PressKey;
    using AppFixture::RunUntilIdle;

protected:
    void StartWithSample() {
        sample_ = MakeSampleGuide("Sample guide");
        WriteGuide("sample.ng", sample_.builder);
        Start({"sample.ng"});
        ASSERT_EQ(PaneLines(), kContentsLines);
        ASSERT_TRUE(PaneHasFocus());
    }
    static QMenuBar* Bar() { return MainWindow()->menuBar(); }
    // The id of the highlighted action-bar item, 0 when none is.
    static USHORT HighlightedItem() {
        QAction* active = Bar()->activeAction();
        return active ? static_cast<USHORT>(active->data().toUInt()) : 0;
    }
    // The submenu on the screen, if one is.
    static QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
    // Alt pressed and released alone, as the keyboard sends it.
    void PressAlt() {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyPress(focus, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(focus, Qt::Key_Alt, Qt::NoModifier);
        RunUntilIdle();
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

// F10, as the platform had it: the action bar is selected ("~File"
// highlighted, nothing opened yet); the arrows move along it and open the
// guide's menus; Esc closes the menu and leaves the bar with it.
TEST_F(KeyboardTest, F10SelectsTheActionBarAndTheArrowsOpenTheGuideMenus) {
    StartWithSample();
    PressKey(Qt::Key_F10);
    EXPECT_EQ(HighlightedItem(), kFileMenu);
    EXPECT_EQ(OpenMenu(), nullptr);
    EXPECT_EQ(PaneLines(), kContentsLines);

    PressKey(Qt::Key_Right);
    EXPECT_EQ(HighlightedItem(), kGuideMenu1);
    PressKey(Qt::Key_Down);
    ASSERT_NE(OpenMenu(), nullptr);
    EXPECT_EQ(OpenMenu()->title(), QStringLiteral("&Topics"));
    // Within the menu, Enter chooses: the guide's first choice, Alpha.
    QTest::keyClick(OpenMenu(), Qt::Key_Return);
    RunUntilIdle();
    EXPECT_EQ(PaneLines(), kAlphaLines);
    EXPECT_TRUE(PaneHasFocus());
}

// What the reader sees: the selected item is drawn in the highlight colour,
// though no menu is open.
TEST_F(KeyboardTest, TheSelectedActionBarItemIsHighlighted) {
    StartWithSample();
    QMenuBar* bar = Bar();
    const QColor highlight = bar->palette().color(QPalette::Active, QPalette::Highlight);
    // The pixels of an item's rectangle in the highlight colour.
    const auto highlighted = [&](USHORT id) {
        for (QAction* action : bar->actions()) {
            if (action->data().toUInt() != id) continue;
            const QRect r = bar->actionGeometry(action);
            const QImage image = bar->grab(r).toImage();
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == highlight;
            return count;
        }
        ADD_FAILURE() << "no item " << id;
        return 0;
    };
    EXPECT_EQ(highlighted(kFileMenu), 0);
    PressKey(Qt::Key_F10);
    EXPECT_GT(highlighted(kFileMenu), 100);
    EXPECT_EQ(highlighted(kGuideMenu1), 0);
    PressKey(Qt::Key_Right);
    EXPECT_EQ(highlighted(kFileMenu), 0);
    EXPECT_GT(highlighted(kGuideMenu1), 100);
}

TEST_F(KeyboardTest, EscLeavesTheActionBarWithoutGoingBack) {
    StartWithSample();
    PutCursorOnLine(0);
    PressKey(Qt::Key_Return);
    ASSERT_EQ(PaneLines(), kAlphaLines);
    PressKey(Qt::Key_F10);
    ASSERT_EQ(HighlightedItem(), kFileMenu);
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(HighlightedItem(), 0);
    EXPECT_TRUE(PaneHasFocus());
    EXPECT_EQ(PaneLines(), kAlphaLines) << "Esc on the action bar is not Back";
}

// Once Esc has closed a menu, the bar is left too: the next Esc is the
// pane's, and goes Back, however the menu was opened.
TEST_F(KeyboardTest, AfterEscClosesAMenuTheNextEscGoesBack) {
    const struct {
        const char* name;
        void (*open)(KeyboardTest&);
    } kOpenings[] = {
        {"F10 and Down", [](KeyboardTest& t) { t.PressKey(Qt::Key_F10); t.PressKey(Qt::Key_Down); }},
        {"Alt+F", [](KeyboardTest& t) { t.PressKey(Qt::Key_F, Qt::AltModifier, QStringLiteral("f")); }},
        {"a click on the bar", [](KeyboardTest& t) {
             for (QAction* a : Bar()->actions())
                 if (a->data().toUInt() == kFileMenu) QTest::mouseClick(Bar(), Qt::LeftButton, {}, Bar()->actionGeometry(a).center());
             t.RunUntilIdle();
         }},
    };
    StartWithSample();
    for (const auto& o : kOpenings) {
        SCOPED_TRACE(o.name);
        PutCursorOnLine(0);
        PressKey(Qt::Key_Return);
        ASSERT_EQ(PaneLines(), kAlphaLines);
        o.open(*this);
        ASSERT_NE(OpenMenu(), nullptr);
        QTest::keyClick(OpenMenu(), Qt::Key_Escape);
        RunUntilIdle();
        EXPECT_EQ(OpenMenu(), nullptr);
        EXPECT_EQ(HighlightedItem(), 0);
        EXPECT_TRUE(PaneHasFocus());
        PressKey(Qt::Key_Escape);
        EXPECT_EQ(PaneLines(), kContentsLines) << "Back";
    }
}

TEST_F(KeyboardTest, ALoneAltSelectsTheActionBarAndAnotherLeavesIt) {
    StartWithSample();
    PressAlt();
    EXPECT_EQ(HighlightedItem(), kFileMenu);
    EXPECT_EQ(OpenMenu(), nullptr);
    PressAlt();
    EXPECT_EQ(HighlightedItem(), 0);
    EXPECT_TRUE(PaneHasFocus());
    // F10 a second time leaves the bar too.
    PressKey(Qt::Key_F10);
    ASSERT_EQ(HighlightedItem(), kFileMenu);
    PressKey(Qt::Key_F10);
    EXPECT_EQ(HighlightedItem(), 0);
    EXPECT_TRUE(PaneHasFocus());
}

TEST_F(KeyboardTest, CtrlQEndsTheProgramAsClosingTheWindowDoes) {
    StartWithSample();
    ASSERT_TRUE(CurrentGuide.isOpen);
    PressKey(Qt::Key_Q, Qt::ControlModifier, QStringLiteral("\x11"));
    EXPECT_TRUE(quit_);
    EXPECT_FALSE(CurrentGuide.isOpen);
}

}  // namespace
