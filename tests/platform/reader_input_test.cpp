// What the layer gives a daily reader: every place of a text marked in the
// pane, the pane's Ctrl+wheel, middle click and context menu told to the
// owner, the list box's middle click, pop-up menus and their dimmed items,
// the frame's accelerator table for the program to read, "~~" in menu
// texts, statics drawn in cells of a fixed-pitch face, and drops.
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QImage>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStyleOptionMenuItem>
#include <QTextBlock>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>
#include <cmath>
#include <set>

#include "frame_fixture.h"
#include "layer_fixture.h"
#include "platform/controls/mle_pane.h"
#include "platform/core/layer.h"
#include "test_resources.h"

namespace {

// Drives the layer's windows with messages and synthesised Qt events, then compares the messages
// recorded for the owner, the pane's answers and the painted pixels with what is expected. The
// fixtures build the windows through WinCreateWindow or WinLoadMenu, and WidgetOf gives the Qt
// widget behind a handle, so that an event can be sent to the widget and its effect read back
// through the handle. The record of messages grows through a test, so a test with several gestures
// either clears it between them or expects the whole sequence at the end. Colours are taken from
// the widgets' palettes and clicks from their geometry, so that neither depends on the style in
// use.
class PaneTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        top_ = MakeTopWindow(400, 300);
        // The pane fills the upper part of the window: y counts from the bottom, and 66 + 234
        // gives the window's height of 300. The id 4001 is the one Notifications looks for.
        mle_ = WinCreateWindow(top_, WC_MLE, nullptr, WS_VISIBLE | MLS_READONLY | MLS_VSCROLL | MLS_HSCROLL, 0, 66,
                               400, 234, top_, HWND_TOP, 4001, nullptr, nullptr);
        // A fatal failure in SetUp keeps the test's body from running, so the tests can use the
        // pane's handle unchecked.
        ASSERT_NE(mle_, NULLHANDLE);
    }

    // Replaces the text by deleting what is there and importing the new one. The choice mode is
    // set on each call, off as well as on, so that a pane once shown as a list of choices does not
    // stay one.
    void Show(const std::string& text, bool choices = false) {
        const LONG len = LONGFROMMR(WinSendMsg(mle_, MLM_QUERYTEXTLENGTH, 0, 0));
        if (len > 0) WinSendMsg(mle_, MLM_DELETE, 0, MPFROMLONG(len));
        ImportIntoPane(mle_, buffer_, text);
        WinSendMsg(mle_, MLM_SETCHOICELINES, MPFROMLONG(choices ? TRUE : FALSE), 0);
    }

    // Returns the pane's answer, the number of places marked. With no flags the case of letters
    // does not count.
    LONG Mark(const char* text, ULONG flags = 0) {
        return LONGFROMMR(WinSendMsg(mle_, MLM_MARKMATCHES, MPFROMULONG(flags), MPFROMP(text)));
    }

    // The marks, as (start, length).
    std::vector<std::pair<LONG, LONG>> Marks() {
        std::vector<std::pair<LONG, LONG>> out;
        // The pane is asked for mark 0, 1, 2 and so on until it answers with a length of 0, which
        // means there is no such mark. With two marks it is asked three times.
        for (LONG i = 0;; ++i) {
            IPT start = -1;
            const LONG length = LONGFROMMR(WinSendMsg(mle_, MLM_QUERYMARKS, MPFROMLONG(i), MPFROMP(&start)));
            if (length == 0) return out;
            out.emplace_back(start, length);
        }
    }

    // The notifications the pane sent its owner, in order.
    std::vector<USHORT> Notifications() {
        std::vector<USHORT> out;
        // The low half of mp1 is the id of the control that notifies and the high half its code,
        // so other controls' messages are left out here.
        for (const Recorded& r : RecordedOf(WM_CONTROL))
            if (SHORT1FROMMP(r.mp1) == 4001) out.push_back(SHORT2FROMMP(r.mp1));
        return out;
    }

    // The cast is unchecked: it holds as long as the layer makes a WC_MLE from a QPlainTextEdit.
    QPlainTextEdit* Edit() { return static_cast<QPlainTextEdit*>(WidgetOf(mle_)); }

    // The middle of line `line` in the viewport.
    QPoint LinePoint(int line) {
        // The cursor's rectangle at the start of a line is a thin strip at its left edge. Ten
        // pixels to the right lies within the text, where a click falls on the line itself. Lines
        // count from 0.
        QTextCursor c(Edit()->document()->findBlockByNumber(line));
        return Edit()->cursorRect(c).center() + QPoint(10, 0);
    }

    // A delta of 120 is one notch of a common wheel, positive when turned away from the user. The
    // event goes to the viewport, the widget under the pointer in a scrolling area.
    void Wheel(int delta, Qt::KeyboardModifiers mods) {
        QWidget* viewport = Edit()->viewport();
        const QPointF at(20, 20);
        QWheelEvent e(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &e);
    }

    HWND top_ = NULLHANDLE;
    HWND mle_ = NULLHANDLE;
    std::vector<char> buffer_;
};

TEST_F(PaneTest, EveryPlaceOfTheTextIsMarkedWithTheCaseAsAsked) {
    Show("Needle and needle\nNEEDLE, needles.\n");
    EXPECT_EQ(Mark("needle"), 4);
    // A line end counts as one character: "Needle and needle" and its line end take 0 to 17, so
    // "NEEDLE" starts at 18 and "needles" eight further on, at 26. A place inside a longer word
    // counts too.
    EXPECT_EQ(Marks(), (std::vector<std::pair<LONG, LONG>>{{0, 6}, {11, 6}, {18, 6}, {26, 6}}));
    EXPECT_EQ(Mark("needle", MLFSEARCH_CASESENSITIVE), 2);
    EXPECT_EQ(Marks(), (std::vector<std::pair<LONG, LONG>>{{11, 6}, {26, 6}}));
    // Places do not overlap; a text over a line end is found there too.
    Show("aaaa\nab\n");
    // In "aaaa" the places are 0 and 2. The one at 1 would overlap the first, and "ab" has no
    // second "a".
    EXPECT_EQ(Mark("aa"), 2);
    // The last "a" of the first line, the line end and the "a" of "ab" make the one place.
    EXPECT_EQ(Mark("a\na"), 1);
    // An empty text would match everywhere, so it has to give no marks, as a null pointer does.
    EXPECT_EQ(Mark(""), 0);
    EXPECT_EQ(Mark(nullptr), 0);
}

TEST_F(PaneTest, AnotherTextInThePaneTakesTheMarksAway) {
    Show("one two one\n");
    ASSERT_EQ(Mark("one"), 2);
    // The new text holds "one" twice as well. An empty list therefore shows that the marks were
    // dropped, and not merely that nothing matched.
    Show("one more one\n");
    EXPECT_TRUE(Marks().empty());
}

TEST_F(PaneTest, TheMarksShowInTheirColourUnderTheSelectionsOwn) {
    Show("xx mark xx mark xx\n");
    ASSERT_EQ(Mark("mark"), 2);
    // Characters 3 up to but not including 7 are the first "mark", so one marked place lies under
    // the selection and the other, at 11, does not.
    WinSendMsg(mle_, MLM_SETSEL, MPFROMLONG(3), MPFROMLONG(7));
    Pump();
    const QPalette p = Edit()->palette();
    // The expected colour is worked out from the pane's own palette with the layer's function, so
    // the check holds under any colour scheme.
    const QColor mark = pmlayer::MatchMarkColour(p.color(QPalette::Base), p.color(QPalette::Text),
                                        p.color(QPalette::Active, QPalette::Highlight));
    const QImage image = Edit()->viewport()->grab().toImage();
    // Counts exact matches, so blended pixels at the edges of letters do not count. The threshold
    // of 20 below asks for an area and not for a few stray pixels.
    auto colourCount = [&](const QColor& colour) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).rgb() == colour.rgb()) ++count;
        return count;
    };
    EXPECT_GT(colourCount(mark), 20) << "the second place is marked";
    EXPECT_GT(colourCount(p.color(QPalette::Active, QPalette::Highlight)), 20) << "the first is the selection";
}

// The contrast ratio of two colours, from 1 for equal ones to 21 for black on white: (1 + 0.05) /
// (0 + 0.05). The lighter is put on top whichever way round they are passed, so the order of the
// arguments does not matter.
double Contrast(const QColor& a, const QColor& b) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    auto lum = [&](const QColor& c) {
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double x = lum(a) + 0.05, y = lum(b) + 0.05;
    return x > y ? x / y : y / x;
}

// The straight distance in 8-bit red, green and blue: 0 for equal colours, about 441 between black
// and white.
double Distance(const QColor& a, const QColor& b) {
    const double dr = a.red() - b.red(), dg = a.green() - b.green(), db = a.blue() - b.blue();
    return std::sqrt(dr * dr + dg * dg + db * db);
}

// Every pair of the colour dialog's colours a reader could read text in:
// the marks stay apart from the background and the selection, and the text
// on them stays readable.
TEST(MatchMarkColour, StaysReadableUnderEveryColourChosen) {
    const QColor highlight(48, 140, 198);
    int pairs = 0;
    // Both loops run over 18 colour indexes, -2 to 15, which makes 324 pairs before the unreadable
    // ones are dropped.
    for (LONG back = -2; back <= 15; ++back) {
        for (LONG fore = -2; fore <= 15; ++fore) {
            const QColor base = pmlayer::ColorFromIndex(back), text = pmlayer::ColorFromIndex(fore);
            const double own = Contrast(base, text);
            if (own < 3) continue;  // text no one reads, marks or not
            ++pairs;
            const QColor mark = pmlayer::MatchMarkColour(base, text, highlight);
            // Names the pair in a failure's message, as the expectations below are the same for
            // all pairs.
            SCOPED_TRACE(std::to_string(back) + " / " + std::to_string(fore));
            // A mark may take away up to a fifth of the pair's own contrast, but need not keep
            // more than 4.5. A pair at 3.5 must keep 2.8, and one at 21 must keep 4.5. The 0.01
            // allows for rounding.
            EXPECT_GE(Contrast(mark, text), std::min(4.5, own * 0.8) - 0.01);
            EXPECT_GE(Distance(mark, base), 40.0);
            EXPECT_GE(Distance(mark, highlight), 40.0);
        }
    }
    // Without this the test would pass with nothing checked if the skip above dropped nearly all
    // pairs.
    EXPECT_GT(pairs, 100);
}

TEST_F(PaneTest, CtrlWithTheWheelStepsTheOwnerAndNeverZoomsThePane) {
    Show("text\n");
    const qreal size = Edit()->font().pointSizeF();
    Wheel(120, Qt::ControlModifier);
    // Two notches in one event must give two notifications, not one.
    Wheel(-240, Qt::ControlModifier);
    // A touchpad's small turns add up to steps.
    for (int i = 0; i < 4; ++i) Wheel(30, Qt::ControlModifier);
    Wheel(120, Qt::NoModifier);
    // The first notch gives one step in and the -240 two steps out. The four turns of 30 add up to
    // 120 and give one step in, and the notch without Ctrl gives none.
    EXPECT_EQ(Notifications(), (std::vector<USHORT>{MLN_ZOOMIN, MLN_ZOOMOUT, MLN_ZOOMOUT, MLN_ZOOMIN}));
    EXPECT_EQ(Edit()->font().pointSizeF(), size);
}

TEST_F(PaneTest, AMiddleClickOrAShiftDoubleClickChoosesALineForANewWindow) {
    Show("first\nsecond\nthird\n", true);
    QTest::mouseClick(Edit()->viewport(), Qt::MiddleButton, Qt::NoModifier, LinePoint(1));
    EXPECT_EQ(Notifications(), std::vector<USHORT>{MLN_CHOOSELINENEW});
    // Asked with -1, the pane answers for the line its cursor is on, so this shows that the click
    // moved the cursor to the chosen line as well.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(mle_, MLM_LINEFROMCHAR, MPFROMLONG(-1), 0)), 1);
    RecordedMessages().clear();
    QTest::mouseDClick(Edit()->viewport(), Qt::LeftButton, Qt::ShiftModifier, LinePoint(2));
    EXPECT_EQ(Notifications(), std::vector<USHORT>{MLN_CHOOSELINENEW});
    EXPECT_EQ(LONGFROMMR(WinSendMsg(mle_, MLM_LINEFROMCHAR, MPFROMLONG(-1), 0)), 2);
    RecordedMessages().clear();
    QTest::mouseDClick(Edit()->viewport(), Qt::LeftButton, Qt::NoModifier, LinePoint(0));
    EXPECT_EQ(Notifications(), std::vector<USHORT>{MLN_CHOOSELINE});
    // Text that is no list of choices is not chosen from.
    Show("a page\n", false);
    // Cleared after Show, so that neither the double click above nor anything told while the text
    // was exchanged is counted.
    RecordedMessages().clear();
    QTest::mouseClick(Edit()->viewport(), Qt::MiddleButton, Qt::NoModifier, LinePoint(0));
    EXPECT_TRUE(Notifications().empty());
}

TEST_F(PaneTest, TheContextMenuIsAskedOfTheOwnerWithWhereAndHow) {
    Show("first\nsecond\n", true);
    const QPoint at = LinePoint(1);
    // A right click on a line of choices puts the cursor on it.
    QTest::mousePress(Edit()->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(Edit()->viewport(), Qt::RightButton, Qt::NoModifier, at);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(mle_, MLM_LINEFROMCHAR, MPFROMLONG(-1), 0)), 1);
    // The request for a menu is sent as an event of its own, after the click, once with the mouse
    // as its reason and once with the keyboard.
    QContextMenuEvent mouse(QContextMenuEvent::Mouse, at, Edit()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(Edit()->viewport(), &mouse);
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0), Edit()->mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(Edit(), &key);
    const std::vector<Recorded> asked = RecordedOf(WM_CONTEXTMENU);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].hwnd, top_);
    // The high half of mp2 tells the two apart: TRUE for the mouse, FALSE for the keyboard.
    EXPECT_EQ(SHORT2FROMMP(asked[0].mp2), TRUE);
    // The click was in the viewport's coordinates, but the owner is told the place within the
    // whole pane. Going through global coordinates takes in whatever frame or margin lies between
    // the two.
    const QPoint inPane = Edit()->mapFromGlobal(Edit()->viewport()->mapToGlobal(at));
    EXPECT_EQ(SHORT1FROMMP(asked[0].mp1), inPane.x());
    // Qt counts y from the top and the message from the bottom: in a pane 234 high, a y of 20
    // becomes 213.
    EXPECT_EQ(SHORT2FROMMP(asked[0].mp1), Edit()->height() - 1 - inPane.y()) << "y upwards";
    EXPECT_EQ(SHORT2FROMMP(asked[1].mp2), FALSE);
}

TEST_F(PaneTest, NothingIsDroppedIntoAPaneThatIsReadOnly) {
    EXPECT_FALSE(Edit()->acceptDrops());
}

class ListNewTest : public LayerTest {};

TEST_F(ListNewTest, AMiddleClickOrAShiftDoubleClickEntersAnItemForANewWindow) {
    const HWND top = MakeTopWindow(300, 200);
    const HWND list = WinCreateWindow(top, WC_LISTBOX, nullptr, WS_VISIBLE, 0, 0, 300, 200, top, HWND_TOP, 8000,
                                      nullptr, nullptr);
    for (const char* text : {"one", "two", "three"})
        WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(text));
    auto* widget = static_cast<QListWidget*>(WidgetOf(list));
    // The item's rectangle is in the viewport's coordinates, which is why the clicks are sent to
    // the viewport and not to the list itself.
    const QPoint second = widget->visualItemRect(widget->item(1)).center();
    QTest::mouseClick(widget->viewport(), Qt::MiddleButton, Qt::NoModifier, second);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), 0)), 1);
    const QPoint third = widget->visualItemRect(widget->item(2)).center();
    QTest::mouseDClick(widget->viewport(), Qt::LeftButton, Qt::ShiftModifier, third);
    std::vector<USHORT> codes;
    // A click that moves the selection may tell the owner so with LN_SELECT. That is left out, so
    // that just the two entries, one for each gesture, are compared.
    for (const Recorded& r : RecordedOf(WM_CONTROL))
        if (SHORT2FROMMP(r.mp1) != LN_SELECT) codes.push_back(SHORT2FROMMP(r.mp1));
    EXPECT_EQ(codes, (std::vector<USHORT>{LN_ENTERNEW, LN_ENTERNEW}));
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), 0)), 2);
}

// ---- Pop-up menus --------------------------------------------------------------------

const MenuItemTemplate kPopupItems[] = {
    {501, "~First", MIS_TEXT, MIA_DISABLED, nullptr},
    {502, "~Second", MIS_TEXT, 0, nullptr},
    {503, "~Dimmed", MIS_TEXT, MIA_DIMMED, nullptr},
};
// The disabled item stands first on purpose: from the keyboard, "the first item" and "the first
// that can be chosen" must be different ones.
const MenuTemplate kPopup = MakeMenuTemplate(kPopupItems);

// Null when no pop-up is open or when the open one is no menu.
QMenu* ShownPopup() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

// Finds an item by the id kept in its action's data, and gives null when the menu has none with
// that id.
QAction* ActionOf(QMenu* menu, USHORT id) {
    for (QAction* a : menu->actions())
        if (a->data().toUInt() == id) return a;
    return nullptr;
}

class PopupTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        ASSERT_TRUE(WinRegisterMenuTemplate(NULLHANDLE, 77, &kPopup));
        owner_ = MakeTopWindow(300, 200);
        menu_ = WinLoadMenu(owner_, NULLHANDLE, 77);
        ASSERT_NE(menu_, NULLHANDLE);
    }
    void TearDown() override {
        // The active pop-up belongs to the whole application, so one left open would be found by
        // the next test's ShownPopup. It is closed before the menu behind it is destroyed.
        if (QMenu* shown = ShownPopup()) shown->close();
        WinDestroyWindow(menu_);
        LayerTest::TearDown();
    }

    HWND owner_ = NULLHANDLE;
    HWND menu_ = NULLHANDLE;
};

TEST_F(PopupTest, AChoicePostsItsCommandToTheOwner) {
    ASSERT_TRUE(WinPopupMenu(owner_, owner_, menu_, 20, 20, 0, PU_NONE));
    QMenu* shown = ShownPopup();
    ASSERT_NE(shown, nullptr);
    // Without PU_KEYBOARD the menu opens with nothing highlighted.
    EXPECT_EQ(shown->activeAction(), nullptr);
    ActionOf(shown, 502)->trigger();
    EXPECT_EQ(Commands(), std::vector<USHORT>{502});
}

TEST_F(PopupTest, FromTheKeyboardTheFirstItemThatCanBeChosenIsHighlighted) {
    ASSERT_TRUE(WinPopupMenu(owner_, owner_, menu_, 20, 20, 0, PU_KEYBOARD));
    ASSERT_NE(ShownPopup(), nullptr);
    ASSERT_NE(ShownPopup()->activeAction(), nullptr);
    // Item 501 comes first but is disabled, so the highlight starts on 502.
    EXPECT_EQ(ShownPopup()->activeAction()->data().toUInt(), 502u);
    // An action bar is no pop-up menu.
    EXPECT_FALSE(WinPopupMenu(owner_, owner_, NULLHANDLE, 0, 0, 0, PU_NONE));
}

// Drawn as a disabled item is, yet chosen like any other.
TEST_F(PopupTest, ADimmedItemCanBeChosen) {
    ASSERT_TRUE(WinPopupMenu(owner_, owner_, menu_, 20, 20, 0, PU_NONE));
    QMenu* shown = ShownPopup();
    ASSERT_NE(shown, nullptr);
    QAction* dimmed = ActionOf(shown, 503);
    ASSERT_NE(dimmed, nullptr);
    // Qt ignores a trigger on a disabled action, so a dimmed item has to stay enabled and may
    // differ in its drawing alone.
    EXPECT_TRUE(dimmed->isEnabled());
    // Its text is drawn in the colour of a disabled one's.
    auto textOf = [&](QAction* action) {
        QImage image = shown->grab(shown->actionGeometry(action)).toImage();
        std::set<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
        return colours;
    };
    const std::set<QRgb> dim = textOf(dimmed), disabled = textOf(ActionOf(shown, 501)),
                         plain = textOf(ActionOf(shown, 502));
    const QRgb disabledText = shown->palette().color(QPalette::Disabled, QPalette::Text).rgb();
    const QRgb plainText = shown->palette().color(QPalette::Active, QPalette::ButtonText).rgb();
    // Styles draw disabled text in different ways, so any one sign is enough: the disabled text
    // colour is there, the colours are those of the disabled item, or the plain text colour is
    // missing.
    EXPECT_TRUE(dim.count(disabledText) || dim == disabled || !dim.count(plainText));
    EXPECT_TRUE(plain.count(plainText) || plain != dim);
    dimmed->trigger();
    EXPECT_EQ(Commands(), std::vector<USHORT>{503});
}

// ---- Frames --------------------------------------------------------------------------

TEST_F(FrameTest, TheFramesAcceleratorTableCanBeRead) {
    const HACCEL table = WinQueryAccelTable(hab_, frame_);
    ASSERT_NE(table, NULLHANDLE);
    // With no buffer and a count of 0 the call gives the number of rows, which is how a caller
    // learns the size to allocate. More than two are needed, so that the copy of two below really
    // is cut short.
    const ULONG count = WinCopyAccelTable(table, nullptr, 0);
    ASSERT_GT(count, 2u);
    // The rows are filled with 0xFFFF beforehand, so a row that was not copied can be told from
    // one that was.
    std::vector<ACCEL> rows(count + 1, ACCEL{0xFFFF, 0xFFFF, 0xFFFF});
    EXPECT_EQ(WinCopyAccelTable(table, rows.data(), 2), count) << "the table's size, whatever is copied";
    EXPECT_NE(rows[1].cmd, 0xFFFF);
    EXPECT_EQ(rows[2].cmd, 0xFFFF) << "no more than asked";
    // The table belongs to the frame, and asking the client does not lead to it.
    EXPECT_EQ(WinQueryAccelTable(hab_, client_), NULLHANDLE);
}

TEST_F(FrameTest, ADoubledTildeInAMenuTextIsShownAsOne) {
    MENUITEM fileItem{};
    // Gets the handle of the submenu under item 1100, to which the new item is then added at the
    // end.
    WinSendMsg(menu_, MM_QUERYITEM, MPFROM2SHORT(1100, TRUE), MPFROMP(&fileItem));
    const HWND file = fileItem.hwndSubMenu;
    MENUITEM item{MIT_END, MIS_TEXT, 0, 4242, NULLHANDLE, 0};
    WinSendMsg(file, MM_INSERTITEM, MPFROMP(&item), MPFROMP("~~tilde ~Then & more"));
    auto* popup = qobject_cast<QMenu*>(WidgetOf(file));
    ASSERT_NE(popup, nullptr);
    QAction* action = ActionOf(popup, 4242);
    ASSERT_NE(action, nullptr);
    // "~~" becomes a plain "~", the single "~" becomes Qt's "&" before the shortcut letter, and
    // the text's own "&" is doubled, as Qt would otherwise take it for another shortcut mark.
    EXPECT_EQ(action->text(), QStringLiteral("~tilde &Then && more"));
}

TEST_F(FrameTest, WhatIsDroppedIsPostedToTheClient) {
    ASSERT_TRUE(WinAcceptDrops(frame_, TRUE));
    auto* main = qobject_cast<QMainWindow*>(WidgetOf(frame_));
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->acceptDrops());
    // What is dragged, as addresses or as text, and what the client should be told: the number of
    // local files and of other things, the files' names, and the first of the others.
    struct Drop {
        QList<QUrl> urls;
        QString text;
        ULONG files, other;
        std::vector<std::string> names;
        std::string first;
    };
    // A local file and a web address dropped together are counted apart, 1 and 1. Plain words
    // count as one other thing.
    const Drop drops[] = {
        {{QUrl::fromLocalFile(QStringLiteral("/guides/C guide.ng"))}, {}, 1, 0, {"/guides/C guide.ng"}, ""},
        {{QUrl::fromLocalFile(QStringLiteral("/a.ng")), QUrl(QStringLiteral("https://example.org/b.ng"))},
         {}, 1, 1, {"/a.ng"}, "https://example.org/b.ng"},
        {{}, QStringLiteral("some words"), 0, 1, {}, "some words"},
    };
    for (const Drop& d : drops) {
        RecordedMessages().clear();
        QMimeData data;
        if (!d.urls.isEmpty()) data.setUrls(d.urls);
        if (!d.text.isEmpty()) data.setText(d.text);
        // Qt delivers a drop to a widget that accepted the drag entering it, so both events are
        // sent in that order.
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(main, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(main, &drop);
        // The drop is posted to the client, not sent, so messages have to be pumped before it is
        // recorded.
        ASSERT_TRUE(PumpUntilRecorded(DM_DROP));
        const Recorded r = RecordedOf(DM_DROP).front();
        EXPECT_EQ(r.hwnd, client_);
        auto* info = static_cast<DROPINFO*>(PVOIDFROMMP(r.mp1));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->cFiles, d.files);
        EXPECT_EQ(info->cOther, d.other);
        std::vector<std::string> names;
        for (ULONG i = 0; i < info->cFiles; ++i) names.push_back(info->apszFiles[i]);
        EXPECT_EQ(names, d.names);
        // With nothing but files the expected text is "", so pszOther must point to an empty
        // string: a std::string cannot be made from null.
        EXPECT_EQ(std::string(info->pszOther), d.first);
        // Whoever gets the message owns the drop information and frees it. The names were copied
        // into strings before this.
        DrgFreeDropInfo(info);
    }
}

// ---- Statics in cells ----------------------------------------------------------------

// Three statics one above the other, each with a vertical line, in cells
// of a fixed-pitch face: the line runs through all three without a gap.
TEST(StaticCells, AFrameOverStaticsOneAboveTheOtherJoins) {
    // A test of its own: a started layer and a window of statics.
    WinInitialize(0);
    const HMQ hmq = WinCreateMsgQueue(1, 0);
    const HWND top = WinCreateWindow(HWND_DESKTOP, WC_STATIC, "", WS_VISIBLE | SS_BKGNDRECT, 100, 100, 300, 60,
                                     NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
    ASSERT_NE(top, NULLHANDLE);
    // Each text has four characters, so when centred in a fixed-pitch face their first and last
    // cells line up. The space after the first \xB3 also ends that escape, which would otherwise
    // take in the "A".
    const char* lines[] = {"\xDA\xC4\xC4\xBF", "\xB3 A\xB3", "\xC0\xC4\xC4\xD9"};
    std::vector<HWND> statics;
    // The y values are 40, 23 and 6, counted upwards, and each static is 17 high. The first is
    // therefore uppermost, and they touch without a gap.
    for (int i = 0; i < 3; ++i) {
        const HWND s = WinCreateWindow(top, WC_STATIC, lines[i], WS_VISIBLE | SS_TEXT | DT_CENTER, 0, 40 - 17 * i,
                                       300, 17, top, HWND_TOP, static_cast<ULONG>(256 + i), nullptr, nullptr);
        const char face[] = "0.DejaVu Sans Mono";
        ASSERT_TRUE(WinSetPresParam(s, PP_FONTNAMESIZE, sizeof face, face));
        statics.push_back(s);
    }
    EXPECT_FALSE(WinSetPresParam(top, PP_FONTNAMESIZE, 7, "0.Face")) << "only a text static takes cells";
    QWidget* window = WidgetOf(top);
    window->show();
    QApplication::processEvents();
    const QImage image = window->grab().toImage();
    const QColor text = WidgetOf(statics[0])->palette().color(QPalette::WindowText);
    // A column that is in the text colour from the first static's middle
    // to the last one's.
    bool found = false;
    // The middles of the first and last static are 34 pixels apart. Between them lie the whole
    // second static and both joints, where a gap would show.
    const int from = WidgetOf(statics[0])->geometry().center().y() + 1;
    const int to = WidgetOf(statics[2])->geometry().center().y() - 1;
    ASSERT_GT(to - from, 30);
    // Looks for one column that has the text colour in all rows from the first to the last. A
    // single pixel of another colour rules the column out.
    for (int x = 0; x < image.width() && !found; ++x) {
        bool whole = true;
        for (int y = from; y <= to && whole; ++y) whole = image.pixelColor(x, y).rgb() == text.rgb();
        found = whole;
    }
    EXPECT_TRUE(found) << "the vertical line is broken; text " << text.name().toStdString() << " at "
                       << image.pixelColor(image.width() / 2 - 10, from).name().toStdString() << ", rows " << from << ".." << to;
    WinDestroyWindow(top);
    WinDestroyMsgQueue(hmq);
    WinTerminate(1);
}

}  // namespace
