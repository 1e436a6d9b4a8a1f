// Back and Forward as a reader uses them, with the keys and the mouse:
// each returns to the line and the scroll position the entry was left at,
// Forward shows again what Back left until another way is taken, a full
// History keeps the newest entries, and both cross from one guide to
// another opened at a place.
#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include "app/app_fixture.h"
#include "app/open_place.h"
#include "app/sample_guide.h"
#include "guide/guide_reader.h"
#include "resources/resource_ids.h"
#include "view/history.h"

namespace {

using G = GuideBuilder;

constexpr int kListChoices = 300;
constexpr int kPageLines = 2000;

// Where the reader is in the pane, as the screen shows it.
struct Place {
    int cursorLine;
    int firstLineShown;
    bool operator==(const Place&) const = default;
};

void PrintTo(const Place& p, std::ostream* os) {
    *os << "cursor on line " << p.cursorLine << ", line " << p.firstLineShown << " at the top";
}

class PlacesTest : public AppFixture {
protected:
    QPlainTextEdit* Pane() const {
        QWidget* client = ClientWidget();
        return client ? client->findChild<QPlainTextEdit*>() : nullptr;
    }
    Place Where() const {
        QPlainTextEdit* pane = Pane();
        return Place{pane->textCursor().blockNumber(), pane->verticalScrollBar()->value()};
    }
    void Press(Qt::Key key, int times, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        for (int i = 0; i < times; ++i) PressKey(key, mods);
    }
    // The pointer's side buttons over the text pane.
    void SideButton(Qt::MouseButton button) {
        QTest::mouseClick(Pane()->viewport(), button, Qt::NoModifier, QPoint(20, 20));
        RunUntilIdle();
    }

    // A list of 300 choices, each leading to a page of its own number, and a
    // page of 2000 lines whose see-also reference leads to the list.
    GuideBuilder LongGuide(const std::string& title) {
        G g;
        g.Title(title);
        std::vector<G::Choice> choices;
        for (int i = 0; i < kListChoices; ++i) choices.push_back({"Choice " + std::to_string(i), G::Ref(1 + i % 3)});
        list_ = g.AddShort(choices);
        for (int k = 0; k < 3; ++k) g.AddLong({"Page " + std::to_string(k)}, {{"The long page", G::Ref(4)}});
        std::vector<std::string> lines;
        for (int i = 0; i < kPageLines; ++i) lines.push_back("Line " + std::to_string(i) + " of the long page");
        longPage_ = g.AddLong(lines, {{"The list", G::Ref(0)}});
        // The list, pages 0, 1, 2 and the long page, for next and previous.
        g.ChainInOrder();
        return g;
    }

    int list_ = 0;
    int longPage_ = 0;
};

// The keys and the button that go back, each tried from the same place.
struct BackWay {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    Qt::MouseButton button;  // Qt::NoButton: the key
};

const BackWay kBackWays[] = {
    {"Esc", Qt::Key_Escape, Qt::NoModifier, Qt::NoButton},
    {"Alt+Left", Qt::Key_Left, Qt::AltModifier, Qt::NoButton},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier, Qt::NoButton},
    {"mouse button 8", Qt::Key_unknown, Qt::NoModifier, Qt::BackButton},
};

TEST_F(PlacesTest, BackReturnsToTheLineAndScrollOfALongList) {
    WriteGuide("long.ng", LongGuide("Long guide"));
    Start({"long.ng"});
    ASSERT_EQ(PaneLines().size(), static_cast<std::size_t>(kListChoices));
    Press(Qt::Key_Down, 250);
    const Place left = Where();
    ASSERT_EQ(left.cursorLine, 250);
    ASSERT_GT(left.firstLineShown, 100) << "the list scrolled down";
    for (const BackWay& way : kBackWays) {
        SCOPED_TRACE(way.name);
        PressKey(Qt::Key_Return);
        ASSERT_EQ(PaneLines()[0], "Page 1") << "choice 250 leads to page 1";
        if (way.button == Qt::NoButton) {
            PressKey(way.key, way.mods);
        } else {
            SideButton(way.button);
        }
        EXPECT_EQ(PaneLines().size(), static_cast<std::size_t>(kListChoices));
        EXPECT_EQ(Where(), left);
    }
}

TEST_F(PlacesTest, BackReturnsToAPageScrolledEightScreensDown) {
    WriteGuide("long.ng", LongGuide("Long guide"));
    Start({"long.ng"});
    PressKey(Qt::Key_Return);  // choice 0: page 0
    DoubleClickLink(0);        // its reference: the long page
    ASSERT_EQ(PaneLines()[0], "Line 0 of the long page");
    const int screen = Where().firstLineShown;
    Press(Qt::Key_PageDown, 8);
    const Place left = Where();
    ASSERT_GT(left.firstLineShown, screen + 8 * 10) << "eight screens down";
    // Off to the list by the page's reference, and back.
    DoubleClickLink(0);
    ASSERT_EQ(PaneLines().size(), static_cast<std::size_t>(kListChoices));
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(PaneLines()[0], "Line 0 of the long page");
    EXPECT_EQ(Where(), left);
    // The list, left at its top, comes back at its top with Forward.
    PressKey(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(Where(), (Place{0, 0}));
}

TEST_F(PlacesTest, ForwardShowsAgainWhatBackLeftUntilAnotherWayIsTaken) {
    WriteGuide("long.ng", LongGuide("Long guide"));
    Start({"long.ng"});
    EXPECT_FALSE(ButtonEnabled(kCmdForward)) << "nowhere to go forward to";
    PressKey(Qt::Key_Return);
    DoubleClickLink(0);  // the long page
    Press(Qt::Key_PageDown, 3);
    const Place onPage = Where();
    PressKey(Qt::Key_Escape);  // page 0
    PressKey(Qt::Key_Escape);  // the list
    ASSERT_EQ(PaneLines().size(), static_cast<std::size_t>(kListChoices));
    EXPECT_TRUE(ButtonEnabled(kCmdForward));

    // The button, then Alt+Right, then mouse button 9: page 0, the long page at its place.
    WinSendMsg(WinWindowFromID(client_, kCmdForward), BM_CLICK, MPFROMSHORT(TRUE), 0);
    RunUntilIdle();
    EXPECT_EQ(PaneLines()[0], "Page 0");
    PressKey(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(PaneLines()[0], "Line 0 of the long page");
    EXPECT_EQ(Where(), onPage);
    EXPECT_FALSE(ButtonEnabled(kCmdForward));
    PressKey(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(Where(), onPage) << "Forward at the end does nothing";
    SideButton(Qt::BackButton);
    SideButton(Qt::ForwardButton);
    EXPECT_EQ(PaneLines()[0], "Line 0 of the long page");

    // Each other way on clears what Forward would show: a choice, a link,
    // next and previous. Each starts where Back has left an entry ahead.
    const struct {
        const char* name;
        std::function<void()> leaveOneAhead;
        std::function<void()> go;
        std::string shown;
    } ways[] = {
        {"a choice", [&] { PressKey(Qt::Key_Return); PressKey(Qt::Key_Escape); },
         [&] { PressKey(Qt::Key_Down); PressKey(Qt::Key_Return); }, "Page 1"},
        {"next", [&] { PressKey(Qt::Key_Return); PressKey(Qt::Key_Escape); },
         [&] { PressKey(Qt::Key_Plus, Qt::KeypadModifier); }, "Page 0"},
        {"a see-also reference", [&] { DoubleClickLink(0); PressKey(Qt::Key_Escape); },
         [&] { DoubleClickLink(0); }, "Line 0 of the long page"},
        {"previous", [&] { DoubleClickLink(0); PressKey(Qt::Key_Escape); },
         [&] { PressKey(Qt::Key_Minus, Qt::KeypadModifier); }, "Page 2"},
    };
    // From the list at its top.
    Press(Qt::Key_Escape, 5);
    ASSERT_EQ(PaneLines()[0], "Choice 0");
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        way.leaveOneAhead();
        ASSERT_TRUE(ButtonEnabled(kCmdForward));
        way.go();
        EXPECT_EQ(PaneLines()[0], way.shown);
        EXPECT_FALSE(ButtonEnabled(kCmdForward));
        PressKey(Qt::Key_Right, Qt::AltModifier);
        EXPECT_EQ(PaneLines()[0], way.shown) << "nothing ahead";
    }
}

TEST_F(PlacesTest, AFullHistoryKeepsTheNewestEntries) {
    G g;
    g.Title("Chain");
    g.AddShort({{"Start", G::Ref(1)}});
    constexpr int kPages = 700;
    for (int i = 0; i < kPages; ++i) g.AddLong({"Page " + std::to_string(i)});
    g.ChainInOrder();
    WriteGuide("chain.ng", g);
    Start({"chain.ng"});
    PressKey(Qt::Key_Return);  // page 0
    // 599 more pages: 601 entries shown, more than the History holds.
    Press(Qt::Key_Plus, 599, Qt::KeypadModifier);
    ASSERT_EQ(PaneLines()[0], "Page 599");
    EXPECT_EQ(HistoryDepth(), kHistoryMaxDepth);
    // Back walks through the latest pages, one at a time.
    for (int expected = 598; expected >= 590; --expected) {
        PressKey(Qt::Key_Escape);
        ASSERT_EQ(PaneLines()[0], "Page " + std::to_string(expected));
    }
    // As far back as 499 entries reach: the oldest kept is page 101.
    Press(Qt::Key_Escape, 600);
    EXPECT_EQ(PaneLines()[0], "Page 101");
}

// A guide opened at a place (an address, a bookmark, a recent guide) keeps
// the History: Back at its first entry opens the guide before again, at the
// line left there, and Forward returns.
TEST_F(PlacesTest, BackAndForwardCrossGuidesOpenedAtAPlace) {
    WriteGuide("long.ng", LongGuide("Long guide"));
    SampleGuide other = MakeSampleGuide("Other guide");
    const std::string otherPath = WriteGuide("other.ng", other.builder);
    Start({"long.ng"});
    Press(Qt::Key_Down, 120);
    const Place left = Where();
    EXPECT_EQ(OpenPlace(client_, otherPath, other.builder.OffsetOf(other.alpha)), PlaceOpened::kShown);
    RunUntilIdle();
    EXPECT_EQ(FrameTitle(), "Other guide");
    EXPECT_EQ(PaneLines(), kAlphaLines);
    PressKey(Qt::Key_Down);  // to the second line of alpha
    // Within the other guide nothing changes.
    DoubleClickLink(0);
    EXPECT_EQ(PaneLines(), kBetaLines);
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(PaneLines(), kAlphaLines);
    EXPECT_EQ(Where().cursorLine, 1);

    PressKey(Qt::Key_Escape);
    EXPECT_EQ(FrameTitle(), "Long guide");
    EXPECT_EQ(PaneLines().size(), static_cast<std::size_t>(kListChoices));
    EXPECT_EQ(Where(), left);
    EXPECT_FALSE(MenuItemDisabled(kCmdCopyAddress));

    PressKey(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(FrameTitle(), "Other guide");
    EXPECT_EQ(PaneLines(), kAlphaLines);
    EXPECT_EQ(Where().cursorLine, 1) << "at the line it was left at";
    PressKey(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(PaneLines(), kBetaLines);
}

// The guide before has gone: Back says so and leaves everything as it was.
TEST_F(PlacesTest, BackToAGuideThatHasGoneStaysWhereItIs) {
    const std::string firstPath = WriteGuide("first.ng", MakeSampleGuide("First guide").builder);
    SampleGuide second = MakeSampleGuide("Second guide");
    const std::string secondPath = WriteGuide("second.ng", second.builder);
    Start({"first.ng"});
    ASSERT_EQ(OpenPlace(client_, secondPath, second.builder.OffsetOf(second.beta)), PlaceOpened::kShown);
    ASSERT_EQ(::unlink(firstPath.c_str()), 0);
    testing::internal::CaptureStderr();
    PressKey(Qt::Key_Escape);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("first.ng was not found"), std::string::npos) << err;
    EXPECT_EQ(FrameTitle(), "Second guide");
    EXPECT_EQ(PaneLines(), kBetaLines);
    EXPECT_FALSE(ButtonEnabled(kCmdForward));
}

}  // namespace
