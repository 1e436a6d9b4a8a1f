// The text pane while its refresh is off, as the renderer uses it: a
// selection set then is noted and given to the pane when refresh comes back
// on (or as soon as another message needs it), and an import into an empty
// pane fills it in one go. What the program reads back is the same as when
// every message acts at once.
#include <QPlainTextEdit>
#include <string>
#include <vector>

#include "layer_fixture.h"

namespace {

class MleRefreshTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        top_ = MakeTopWindow(400, 300);
        mle_ = WinCreateWindow(top_, WC_MLE, nullptr, WS_VISIBLE | MLS_READONLY | MLS_HSCROLL | MLS_VSCROLL,
                               0, 0, 400, 300, top_, HWND_TOP, 4001, nullptr, nullptr);
        ASSERT_NE(mle_, NULLHANDLE);
    }
    LONG Send(ULONG msg, MPARAM mp1 = 0, MPARAM mp2 = 0) { return LONGFROMMR(WinSendMsg(mle_, msg, mp1, mp2)); }
    void ImportAt(IPT at, const std::string& bytes) {
        ImportIntoPane(mle_, buffer_, bytes, at);
        WinSendMsg(mle_, MLM_SETIMPORTEXPORT, 0, 0);
    }
    // Where the selection stands, as the program asks for it.
    std::pair<LONG, LONG> Selection() {
        return {Send(MLM_QUERYSEL, MPFROMULONG(MLFQS_ANCHORSEL)), Send(MLM_QUERYSEL, MPFROMULONG(MLFQS_CURSORSEL))};
    }
    QPlainTextEdit* Edit() { return static_cast<QPlainTextEdit*>(WidgetOf(mle_)); }
    std::string Text() { return Edit()->toPlainText().toStdString(); }

    HWND top_ = NULLHANDLE;
    HWND mle_ = NULLHANDLE;
    std::vector<char> buffer_;
};

}  // namespace

TEST_F(MleRefreshTest, RendererSequencesGiveTheSameTextAndCursorWithRefreshOnOrOff) {
    // A long entry's sequence (select everything, clear, import) and a short
    // entry's (delete everything, import), each after a cursor left inside
    // the old text, with refresh on and with it off around the sequence.
    for (bool clearBySelection : {true, false}) {
        for (bool refreshOff : {false, true}) {
            SCOPED_TRACE(testing::Message() << "select and clear " << clearBySelection << ", refresh off " << refreshOff);
            ImportAt(0, "old one\nold two\nold three\n");
            WinSendMsg(mle_, MLM_SETSEL, MPFROMLONG(9), MPFROMLONG(12));
            if (refreshOff) Send(MLM_DISABLEREFRESH);
            const LONG length = Send(MLM_QUERYTEXTLENGTH);
            if (clearBySelection) {
                WinSendMsg(mle_, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(length));
                EXPECT_EQ(Send(MLM_CLEAR), length);
            } else {
                EXPECT_EQ(Send(MLM_DELETE, MPFROMLONG(0), MPFROMLONG(length)), length);
            }
            ImportAt(0, "new first\nnew second\n");
            if (refreshOff) Send(MLM_ENABLEREFRESH);
            EXPECT_EQ(Text(), "new first\nnew second\n");
            EXPECT_EQ(Selection(), (std::pair<LONG, LONG>{0, 0}));
            EXPECT_EQ(Edit()->textCursor().position(), 0);
            EXPECT_EQ(Send(MLM_LINEFROMCHAR, MPFROMLONG(-1)), 0);
        }
    }
}

TEST_F(MleRefreshTest, ASelectionSetWhileRefreshIsOffReachesThePaneOnce) {
    ImportAt(0, "abcdef\nghijkl\n");
    Send(MLM_DISABLEREFRESH);
    WinSendMsg(mle_, MLM_SETSEL, MPFROMLONG(2), MPFROMLONG(5));
    EXPECT_EQ(Edit()->textCursor().position(), 0) << "noted, not yet given to the pane";
    // Anything that reads the selection sees it.
    EXPECT_EQ(Selection(), (std::pair<LONG, LONG>{2, 5}));
    EXPECT_EQ(Edit()->textCursor().selectionStart(), 2);
    EXPECT_EQ(Edit()->textCursor().selectionEnd(), 5);

    // Noted again, cleared while noted: the marked text goes, the cursor
    // stands where it began; an import before it moves it on.
    WinSendMsg(mle_, MLM_SETSEL, MPFROMLONG(8), MPFROMLONG(10));
    EXPECT_EQ(Send(MLM_CLEAR), 2);
    ImportAt(1, "XY");
    EXPECT_EQ(Text(), "aXYbcdef\ngjkl\n");
    Send(MLM_ENABLEREFRESH);
    EXPECT_TRUE(Edit()->updatesEnabled());
    EXPECT_EQ(Selection(), (std::pair<LONG, LONG>{10, 10}));
    EXPECT_FALSE(Edit()->textCursor().hasSelection());

    // Past the end, a selection is held to the text.
    Send(MLM_DISABLEREFRESH);
    WinSendMsg(mle_, MLM_SETSEL, MPFROMLONG(3), MPFROMLONG(999));
    Send(MLM_ENABLEREFRESH);
    EXPECT_EQ(Selection(), (std::pair<LONG, LONG>{3, Send(MLM_QUERYTEXTLENGTH)}));
}

TEST_F(MleRefreshTest, AnImportIntoAnEmptyPaneIsAnInsertion) {
    ImportAt(0, "\xC9\xCD\xBB line\nsecond\n");
    EXPECT_EQ(Edit()->toPlainText(), QStringLiteral("\u2554\u2550\u2557 line\nsecond\n"));
    EXPECT_TRUE(Send(MLM_QUERYCHANGED)) << "the pane counts as changed, as after any insertion";
    EXPECT_EQ(Send(MLM_QUERYLINECOUNT), 3);
    // Into the same pane, not empty now, the text goes in at the point given.
    ImportAt(Send(MLM_QUERYTEXTLENGTH), "third\n");
    EXPECT_EQ(Send(MLM_QUERYLINECOUNT), 4);
    EXPECT_EQ(Edit()->toPlainText(), QStringLiteral("\u2554\u2550\u2557 line\nsecond\nthird\n"));
}
