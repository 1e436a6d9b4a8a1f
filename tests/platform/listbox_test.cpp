// The list box: items and handles, sorting, notifications from clicks,
// double clicks and keys, and from LM_SELECTITEM.
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <string>

#include "layer_fixture.h"

namespace {

// These tests drive a list box from both sides, by window messages as a program would and by Qt
// mouse and key events as a user would, and check that the replies, the widget and the owner's
// notifications agree. The owner is a Recorder window, so each WM_CONTROL it gets lands in the
// shared record that Notifications reads. That record grows until it is cleared, so a test clears
// it before a step whose notifications it wants to see alone.
class ListBoxTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        top_ = MakeTopWindow(400, 300);
        // top_ is parent and owner alike: the owner gets WM_CONTROL, and 8000 is the id that
        // Notifications expects in it.
        list_ = WinCreateWindow(top_, WC_LISTBOX, nullptr, WS_VISIBLE, 244, 0, 242, 165, top_, HWND_TOP, 8000,
                                nullptr, nullptr);
        ASSERT_NE(list_, NULLHANDLE);
        // Whatever creating the windows recorded is dropped, so a test's first Notifications call
        // covers its own steps only.
        RecordedMessages().clear();
    }

    LONG Send(ULONG msg, MPARAM mp1 = 0, MPARAM mp2 = 0) { return LONGFROMMR(WinSendMsg(list_, msg, mp1, mp2)); }
    // The cast keeps the 16-bit pattern of the LIT_ constants, which are negative, so `where` can
    // be one of them or a plain index. The reply is the index the item landed at.
    LONG Insert(SHORT where, const char* text) {
        return Send(LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(where)), MPFROMP(text));
    }
    // mp1 carries the index in its low half and the buffer size in its high half. The buffer
    // starts zeroed and takes 63 characters at most, so longer texts come back cut.
    std::string Text(LONG index) {
        char buffer[64] = {};
        Send(LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(index), sizeof buffer), MPFROMP(buffer));
        return buffer;
    }
    QListWidget* List() { return static_cast<QListWidget*>(WidgetOf(list_)); }
    // The notification codes the owner got from the list, in order.
    std::vector<USHORT> Notifications() {
        // The low half of mp1 is the control's id, the high half the code. Nothing is cleared
        // here, so a second call returns the same codes again.
        std::vector<USHORT> out;
        for (const Recorded& r : RecordedOf(WM_CONTROL)) {
            EXPECT_EQ(r.hwnd, top_);
            EXPECT_EQ(SHORT1FROMMP(r.mp1), 8000);
            out.push_back(SHORT2FROMMP(r.mp1));
        }
        return out;
    }

    HWND top_ = NULLHANDLE;
    HWND list_ = NULLHANDLE;
};

TEST_F(ListBoxTest, ItemsAtTheEndAndSortedWithTheirHandles) {
    EXPECT_EQ(Insert(LIT_END, "Zebra"), 0);
    EXPECT_EQ(Insert(LIT_END, "apple"), 1);
    EXPECT_EQ(Send(LM_SETITEMHANDLE, MPFROMSHORT(1), MPFROMULONG(0x12345678)), 1);
    // With two items there is no index 7, and the reply is 0 instead of the 1 for success.
    EXPECT_EQ(Send(LM_SETITEMHANDLE, MPFROMSHORT(7), MPFROMULONG(1)), 0);
    EXPECT_EQ(static_cast<ULONG>(Send(LM_QUERYITEMHANDLE, MPFROMSHORT(1))), 0x12345678u);
    EXPECT_EQ(Send(LM_QUERYITEMHANDLE, MPFROMSHORT(9)), 0);
    EXPECT_TRUE(Send(LM_DELETEALL));
    // The mixed case matters: by byte values "black" would come after "Yellow", but the list must
    // ignore case and put it between "Background" and "Blue".
    const char* names[] = {"Yellow", "Background", "Dark Blue", "black", "Blue", "Dark Cyan"};
    for (const char* n : names) Insert(LIT_SORTASCENDING, n);
    const char* sorted[] = {"Background", "black", "Blue", "Dark Blue", "Dark Cyan", "Yellow"};
    ASSERT_EQ(Send(LM_QUERYITEMCOUNT), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Text(i), sorted[i]);
    EXPECT_EQ(List()->item(3)->text(), QStringLiteral("Dark Blue"));
    // Equal texts keep their order of insertion.
    EXPECT_EQ(Insert(LIT_SORTASCENDING, "Blue"), 3);
    // The record was last cleared in SetUp, so this covers every insertion above as well as the
    // handles and LM_DELETEALL.
    EXPECT_TRUE(Notifications().empty()) << "filling the list notifies nobody";
}

TEST_F(ListBoxTest, ItemTextIsCutToTheBuffer) {
    Insert(LIT_END, "A long title of a guide");
    // Six bytes hold five characters and the terminating null; the reply counts the characters
    // without the null.
    char small[6];
    EXPECT_EQ(Send(LM_QUERYITEMTEXT, MPFROM2SHORT(0, sizeof small), MPFROMP(small)), 5);
    EXPECT_STREQ(small, "A lon");
    // A missing item must still write an empty string, or the caller would go on reading the "A
    // lon" left from before.
    EXPECT_EQ(Send(LM_QUERYITEMTEXT, MPFROM2SHORT(3, sizeof small), MPFROMP(small)), 0);
    EXPECT_STREQ(small, "");
    // The length is that of the whole text, not of the cut one, so a caller can size its buffer
    // from it: 23 characters need 24 bytes.
    EXPECT_EQ(Send(LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(0)), 23);
}

TEST_F(ListBoxTest, SelectingNotifiesTheOwner) {
    for (const char* n : {"one", "two", "three"}) Insert(LIT_END, n);
    EXPECT_EQ(Send(LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST))), LIT_NONE);
    EXPECT_TRUE(Send(LM_SELECTITEM, MPFROMSHORT(2), MPFROMSHORT(TRUE)));
    // Selecting by message notifies the owner just as a click does, so a program gets LN_SELECT
    // for its own LM_SELECTITEM too.
    EXPECT_EQ(Notifications(), std::vector<USHORT>{LN_SELECT});
    EXPECT_EQ(Send(LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST))), 2);
    RecordedMessages().clear();
    // LIT_NONE as the index takes the selection away. Unlike selecting, this sends no
    // notification.
    EXPECT_TRUE(Send(LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_NONE)), MPFROMSHORT(FALSE)));
    EXPECT_EQ(Send(LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST))), LIT_NONE);
    EXPECT_TRUE(Notifications().empty());
}

TEST_F(ListBoxTest, ClickSelectsAndDoubleClickOrEnterEnters) {
    for (const char* n : {"one", "two", "three"}) Insert(LIT_END, n);
    QListWidget* l = List();
    const QPoint second = l->visualItemRect(l->item(1)).center();
    // Item rectangles are in viewport coordinates, so the click goes to the viewport. The
    // notification is read without a Pump, so it must have reached the owner by the time the click
    // returns.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(Notifications(), std::vector<USHORT>{LN_SELECT});
    EXPECT_EQ(Send(LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST))), 1);

    RecordedMessages().clear();
    const QPoint third = l->visualItemRect(l->item(2)).center();
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, third);
    const auto codes = Notifications();
    ASSERT_FALSE(codes.empty());
    // The presses within a double click may report a selection first, so only the last code is
    // fixed.
    EXPECT_EQ(codes.back(), LN_ENTER);
    EXPECT_EQ(Send(LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST))), 2);

    RecordedMessages().clear();
    l->setFocus();
    // The double click left item 2 selected, so Up moves to item 1 and reports it once.
    QTest::keyClick(l, Qt::Key_Up);
    EXPECT_EQ(Notifications(), std::vector<USHORT>{LN_SELECT});
    EXPECT_EQ(Send(LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST))), 1);
    RecordedMessages().clear();
    QTest::keyClick(l, Qt::Key_Return);
    EXPECT_EQ(Notifications(), std::vector<USHORT>{LN_ENTER});
}

// Mouse button 2 does nothing in a list box: no selection, no current item
// moved, no notification, whether or not an item is selected already.
TEST_F(ListBoxTest, ButtonTwoSelectsNothing) {
    for (const char* n : {"one", "two", "three"}) Insert(LIT_END, n);
    QListWidget* l = List();
    // The list is kept between the two passes: first nothing is selected, then item 0.
    for (const LONG selected : {LONG{LIT_NONE}, LONG{0}}) {
        if (selected != LIT_NONE) Send(LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(selected)), MPFROMSHORT(TRUE));
        // Qt's current item is separate from the selection and could move without it, so it is
        // compared on its own.
        const int current = l->currentRow();
        // Cleared after LM_SELECTITEM, whose own LN_SELECT would otherwise count against the right
        // button.
        RecordedMessages().clear();
        const QPoint third = l->visualItemRect(l->item(2)).center();
        QTest::mouseClick(l->viewport(), Qt::RightButton, {}, third);
        QTest::mouseDClick(l->viewport(), Qt::RightButton, {}, third);
        Pump();
        EXPECT_TRUE(Notifications().empty()) << selected;
        EXPECT_EQ(Send(LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST))), selected);
        EXPECT_EQ(l->currentRow(), current) << selected;
    }
}

TEST_F(ListBoxTest, TenThousandItems) {
    for (int i = 0; i < 10000; ++i) {
        // Numbers run from 9999 down to 0, so each of the first 9000 names sorts to the very
        // front, moving all the others.
        const std::string t = "item " + std::to_string(9999 - i);
        Insert(LIT_SORTASCENDING, t.c_str());
    }
    EXPECT_EQ(Send(LM_QUERYITEMCOUNT), 10000);
    EXPECT_EQ(Text(0), "item 0");
    EXPECT_EQ(Text(9999), "item 9999");
    EXPECT_EQ(Send(LM_QUERYTOPINDEX), 0);
    Send(LM_SELECTITEM, MPFROMSHORT(9000), MPFROMSHORT(TRUE));
    // The exact top index depends on the row height, so the bound is loose: item 9000 in view puts
    // the top a little above it.
    EXPECT_GT(Send(LM_QUERYTOPINDEX), 8000) << "the selected item is scrolled into view";
    // The reply is the number of items left.
    EXPECT_EQ(Send(LM_DELETEITEM, MPFROMSHORT(0)), 9999);
    EXPECT_TRUE(Send(LM_DELETEALL));
    // An empty list has no top item, so the reply is LIT_NONE and not 0.
    EXPECT_EQ(Send(LM_QUERYTOPINDEX), LIT_NONE);
}

// The item the program selected is in view once the list is filled, shown
// and laid out: also when items sorted in later have moved it on, and when
// the list was filled before it was on the screen (a dialog's WM_INITDLG).
TEST_F(ListBoxTest, TheSelectedItemIsInViewOnceTheListIsFilled) {
    struct Case {
        const char* what;
        bool hiddenWhileFilled;
        int selectAfter;  // items inserted before the selection is made
    } cases[] = {
        {"selected as it is inserted, first of 60, then moved on by the rest", false, 1},
        {"the same, filled while hidden", true, 1},
        {"selected after filling, while hidden", true, 60},
    };
    for (const Case& c : cases) {
        // Each case gets its own top window. The list below is WS_VISIBLE either way, so style 0
        // here hides it only through its parent.
        const HWND top = WinCreateWindow(HWND_DESKTOP, kRecorderClass, "top", c.hiddenWhileFilled ? 0 : WS_VISIBLE,
                                         100, 100, 300, 200, NULLHANDLE, HWND_TOP, 2, nullptr, nullptr);
        const HWND list = WinCreateWindow(top, WC_LISTBOX, nullptr, WS_VISIBLE, 10, 10, 200, 80, top, HWND_TOP,
                                          8001, nullptr, nullptr);
        Pump();
        // "item 99" first, then the names that sort before it.
        LONG selectedAt = LIT_NONE;
        // The names run from "item 99" down to "item 40", so each goes in at index 0 and pushes
        // "item 99" on, from 0 to 59.
        for (int i = 0; i < 60; ++i) {
            const std::string name = "item " + std::to_string(99 - i);
            const MRESULT at = WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_SORTASCENDING)),
                                          MPFROMP(name.c_str()));
            if (i == 0) selectedAt = LONGFROMMR(at);
            // Both ways pick "item 99": after one insertion it is at selectedAt, after all 60 at
            // index 59.
            if (i + 1 == c.selectAfter)
                WinSendMsg(list, LM_SELECTITEM,
                           MPFROMSHORT(static_cast<USHORT>(c.selectAfter == 1 ? selectedAt : 59)),
                           MPFROMSHORT(TRUE));
        }
        if (c.hiddenWhileFilled) WinShowWindow(top, TRUE);
        Pump();
        auto* l = static_cast<QListWidget*>(WidgetOf(list));
        const LONG selected = LONGFROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), 0));
        // The selection has to follow its item and not stay at the index where it was made.
        ASSERT_EQ(selected, 59) << c.what;
        const QRect row = l->visualItemRect(l->item(selected));
        EXPECT_TRUE(l->viewport()->rect().contains(row)) << c.what << ": row at " << row.y() << ", viewport "
                                                          << l->viewport()->height() << " high";

        // The user pages up with a click into the scroll bar above its
        // handle: more items sorted in before the selection leave the list
        // where he put it.
        QScrollBar* bar = l->verticalScrollBar();
        const LONG filledTop = LONGFROMMR(WinSendMsg(list, LM_QUERYTOPINDEX, 0, 0));
        // With the last row in view the handle is near the bottom, so a click at a quarter of the
        // height falls above it and pages up.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() / 4));
        Pump();
        const LONG userTop = LONGFROMMR(WinSendMsg(list, LM_QUERYTOPINDEX, 0, 0));
        // If the list had not moved, the check after the next insertion would prove nothing.
        ASSERT_LT(userTop, filledTop) << c.what;
        // "item 1" sorts before "item 40", so it goes in at index 0 and moves the selection to 60;
        // that must not scroll the list back to the selection.
        WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_SORTASCENDING)), MPFROMP("item 1"));
        Pump();
        EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYTOPINDEX, 0, 0)), userTop) << c.what << ": the user's place kept";
        WinDestroyWindow(top);
    }
}

}  // namespace
