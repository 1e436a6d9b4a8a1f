// The text pane: what the program sends and what the user does.
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <cstring>
#include <string>

#include "layer_fixture.h"

namespace {

// Drives a text pane through window messages and checks both what the messages answer and what the
// Qt widget behind it then holds. Each test starts with a new, empty pane under its own top
// window, usually fills it through Import, and then sends queries, selections, searches or edits.
// Positions in these messages count a line end as one character, while the format set with
// MLM_FORMAT decides how many bytes it takes in a buffer. That format and the import/export buffer
// stay set in the pane from one message to the next, so a test sets them before the message that
// depends on them.
class MleTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        top_ = MakeTopWindow(400, 300);
        // Read-only binds the user's typing only: imports, deletes and clears sent as messages
        // still change the text. The pane starts 66 up and is 234 high, which together make the
        // top window's 300.
        mle_ = WinCreateWindow(top_, WC_MLE, nullptr,
                               WS_VISIBLE | MLS_READONLY | MLS_HSCROLL | MLS_VSCROLL | MLS_BORDER, 0, 66, 400,
                               234, top_, HWND_TOP, 4001, nullptr, nullptr);
        ASSERT_NE(mle_, NULLHANDLE);
    }

    // Replaces the text as the renderer does: one import of the whole text.
    void Import(const std::string& bytes, ULONG format = MLFIE_NOTRANS) {
        // The old text has to go first, because the import below inserts at 0 and replaces
        // nothing. Deleting everything also brings the cursor back to 0, where the import leaves
        // it.
        const LONG len = LONGFROMMR(WinSendMsg(mle_, MLM_QUERYTEXTLENGTH, 0, 0));
        if (len > 0) WinSendMsg(mle_, MLM_DELETE, 0, MPFROMLONG(len));
        ImportIntoPane(mle_, buffer_, bytes, 0, format);
    }

    // Returns the selection's bytes in the given format. That format stays in force in the pane
    // after the call, so a later message that measures or copies text uses it too.
    std::string SelText(ULONG format, ULONG size = 4096) {
        WinSendMsg(mle_, MLM_FORMAT, MPFROMULONG(format), 0);
        std::string out(size, '\0');
        const LONG n = LONGFROMMR(WinSendMsg(mle_, MLM_QUERYSELTEXT, MPFROMP(out.data()), MPFROMULONG(size)));
        // The message adds no zero byte, so its returned count alone gives the length. Without the
        // cut the string would keep all of its `size` characters and equal no expected text.
        out.resize(static_cast<std::size_t>(n));
        return out;
    }

    LONG Send(ULONG msg, MPARAM mp1 = 0, MPARAM mp2 = 0) { return LONGFROMMR(WinSendMsg(mle_, msg, mp1, mp2)); }
    LONG SelMin() { return Send(MLM_QUERYSEL, MPFROMULONG(MLFQS_MINSEL)); }
    LONG SelMax() { return Send(MLM_QUERYSEL, MPFROMULONG(MLFQS_MAXSEL)); }
    // The end of the selection that moves, which need not be the larger one: MLM_SETSEL takes the
    // anchor first and the cursor second, so 6, 5 puts the cursor at 5.
    LONG Cursor() { return Send(MLM_QUERYSEL, MPFROMULONG(MLFQS_CURSORSEL)); }
    QPlainTextEdit* Edit() { return static_cast<QPlainTextEdit*>(WidgetOf(mle_)); }

    // A start of -1 searches from the cursor, and the default stop of -1 searches to the end of
    // the text. With MLFSEARCH_SELECTMATCH a match becomes the selection, which the tests then
    // read with SelMin and SelMax.
    BOOL Search(const char* text, ULONG flags, IPT start, IPT stop = -1) {
        MLE_SEARCHDATA sd{};
        sd.cb = sizeof sd;
        sd.pchFind = text;
        sd.pchReplace = "";
        sd.iptStart = start;
        sd.iptStop = stop;
        return static_cast<BOOL>(WinSendMsg(mle_, MLM_SEARCH, MPFROMULONG(flags), MPFROMP(&sd)));
    }

    HWND top_ = NULLHANDLE;
    HWND mle_ = NULLHANDLE;
    // A member rather than a local of Import, so the bytes handed to the pane have storage that
    // lasts beyond that call.
    std::vector<char> buffer_;
};

TEST_F(MleTest, ImportCountsALineEndAsOneCharacter) {
    Import("abc\nde\n");
    // 3 + 1 + 2 + 1 characters make 7. The line end that closes the text opens an empty third
    // line, hence the line count of 3.
    EXPECT_EQ(Send(MLM_QUERYTEXTLENGTH), 7);
    EXPECT_EQ(Send(MLM_QUERYLINECOUNT), 3);
    EXPECT_EQ(Edit()->toPlainText(), QStringLiteral("abc\nde\n"));
    struct Case {
        LONG line;
        LONG start;
    };
    // Lines start at 0, 4 and 7. A line number past the last one answers the text length, as 3 and
    // 99 do here.
    for (const Case c : {Case{0, 0}, Case{1, 4}, Case{2, 7}, Case{3, 7}, Case{99, 7}})
        EXPECT_EQ(Send(MLM_CHARFROMLINE, MPFROMLONG(c.line)), c.start) << "line " << c.line;
    for (LONG ipt : {0, 3}) EXPECT_EQ(Send(MLM_LINEFROMCHAR, MPFROMLONG(ipt)), 0);
    for (LONG ipt : {4, 6}) EXPECT_EQ(Send(MLM_LINEFROMCHAR, MPFROMLONG(ipt)), 1);
    WinSendMsg(mle_, MLM_SETSEL, MPFROMLONG(6), MPFROMLONG(5));
    EXPECT_EQ(Send(MLM_LINEFROMCHAR, MPFROMLONG(-1)), 1) << "-1 is the cursor";
}

TEST_F(MleTest, BothFormsOfASelectionAcrossALineEnd) {
    Import("abc\nde\nfg\n");
    // Positions 0 to 6 hold "abc", a line end and "de": 7 bytes with CR LF, 6 with a bare LF.
    WinSendMsg(mle_, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(6));
    EXPECT_EQ(SelMin(), 0);
    EXPECT_EQ(SelMax(), 6);
    EXPECT_EQ(SelText(MLFIE_CFTEXT), std::string("abc\r\nde"));
    EXPECT_EQ(SelText(MLFIE_NOTRANS), std::string("abc\nde"));
    // Seven characters with two line ends among them give 7 + 2 = 9 bytes in this format.
    WinSendMsg(mle_, MLM_FORMAT, MPFROMULONG(MLFIE_CFTEXT), 0);
    // The selection and the character behind it, as the output commands measure it.
    EXPECT_EQ(Send(MLM_QUERYFORMATTEXTLENGTH, MPFROMLONG(0), MPFROMLONG(7)), 9);
    WinSendMsg(mle_, MLM_FORMAT, MPFROMULONG(MLFIE_NOTRANS), 0);
    EXPECT_EQ(Send(MLM_QUERYFORMATTEXTLENGTH, MPFROMLONG(0), MPFROMLONG(7)), 7);
    // A length that runs past the text is held to it: from 5 to the end at 10 leaves 5 bytes.
    EXPECT_EQ(Send(MLM_QUERYFORMATTEXTLENGTH, MPFROMLONG(5), MPFROMLONG(1000)), 5);
}

TEST_F(MleTest, SelectionTextIsCutToTheBufferAndAddsNoZeroByte) {
    Import("abc\nde\n");
    WinSendMsg(mle_, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(6));
    char out[8];
    std::memset(out, '#', sizeof out);
    WinSendMsg(mle_, MLM_FORMAT, MPFROMULONG(MLFIE_CFTEXT), 0);
    // The cut is by bytes, so a buffer of 4 ends between the CR and the LF.
    EXPECT_EQ(Send(MLM_QUERYSELTEXT, MPFROMP(out), MPFROMULONG(4)), 4);
    EXPECT_EQ(std::string(out, 8), std::string("abc\r####"));
    // The whole selection is exactly 7 bytes, so it fits, and the eighth byte must keep its filler
    // to show that no terminator was written.
    EXPECT_EQ(Send(MLM_QUERYSELTEXT, MPFROMP(out), MPFROMULONG(7)), 7);
    EXPECT_EQ(out[7], '#');
    // No room or no buffer copies nothing and answers 0.
    EXPECT_EQ(Send(MLM_QUERYSELTEXT, MPFROMP(out), 0), 0);
    EXPECT_EQ(Send(MLM_QUERYSELTEXT, 0, MPFROMULONG(8)), 0);
}

TEST_F(MleTest, ImportLeavesTheCursorWhereItStood) {
    // A pane filled afresh shows its first line with the cursor on it, so the
    // Enter key expands the first choice of a short entry.
    Import("first\nsecond\nthird\n");
    EXPECT_EQ(Cursor(), 0);
    EXPECT_EQ(Send(MLM_LINEFROMCHAR, MPFROMLONG(-1)), 0);
    Import("one\ntwo\n");
    EXPECT_EQ(Cursor(), 0) << "emptying and importing again starts at the top once more";

    // A cursor behind the insertion point moves on with the text after it.
    WinSendMsg(mle_, MLM_SETSEL, MPFROMLONG(4), MPFROMLONG(4));
    // The size of 3 includes the literal's zero byte, where the import stops, so two characters go
    // in at 2. The cursor moves from 4 to 6 and still stands before "two".
    WinSendMsg(mle_, MLM_SETIMPORTEXPORT, MPFROMP("xy"), MPFROMULONG(3));
    IPT ipt = 2;
    Send(MLM_IMPORT, MPFROMP(&ipt), MPFROMULONG(3));
    EXPECT_EQ(Edit()->toPlainText(), QStringLiteral("onxye\ntwo\n"));
    EXPECT_EQ(Cursor(), 6);
}

TEST_F(MleTest, ClipboardTextFormImportTurnsCrLfIntoOneLineEnd) {
    Import("one\r\ntwo\nthree", MLFIE_CFTEXT);
    EXPECT_EQ(Edit()->toPlainText(), QStringLiteral("one\ntwo\nthree"));
    // Without translation only LF ends a line; byte 0x0D shows as the note that code page 437 has
    // in that place.
    Import("a\rb\n", MLFIE_NOTRANS);
    EXPECT_EQ(Edit()->toPlainText(), QStringLiteral("a\u266Ab\n")) << "a lone CR is a character";
}

TEST_F(MleTest, ImportStopsAtZeroAndNeverReadsPastTheBuffer) {
    // The array has no zero byte, so in the first import only the size given with the buffer can
    // stop the reading.
    char bytes[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
    WinSendMsg(mle_, MLM_FORMAT, MPFROMULONG(MLFIE_NOTRANS), 0);
    WinSendMsg(mle_, MLM_SETIMPORTEXPORT, MPFROMP(bytes), MPFROMULONG(3));
    IPT ipt = 0;
    // 1000 bytes are asked for but the buffer holds 3. The insertion point is moved on by what
    // went in, from 0 to 3.
    EXPECT_EQ(Send(MLM_IMPORT, MPFROMP(&ipt), MPFROMULONG(1000)), 3);
    EXPECT_EQ(ipt, 3);
    EXPECT_EQ(Edit()->toPlainText(), QStringLiteral("abc"));
    bytes[1] = 0;
    WinSendMsg(mle_, MLM_SETIMPORTEXPORT, MPFROMP(bytes), MPFROMULONG(6));
    // The zero now at index 1 ends the import after "a". It lands at the end of the text because
    // `ipt` still holds 3 from the import before.
    EXPECT_EQ(Send(MLM_IMPORT, MPFROMP(&ipt), MPFROMULONG(6)), 1);
    EXPECT_EQ(Edit()->toPlainText(), QStringLiteral("abca"));
}

TEST_F(MleTest, CodePageBytesShowAsTheirCharactersAndComeBackUnchanged) {
    std::string all;
    // Zero is left out because it would end the import, and 0x0A because it would start a new
    // line. The other 254 values stay on one line, one character each, so the byte count also
    // serves as the selection's end.
    for (int b = 1; b < 256; ++b)
        if (b != 0x0A) all.push_back(static_cast<char>(b));
    Import(all + "\n\xC9\xCD\xBB\n");
    EXPECT_TRUE(Edit()->toPlainText().endsWith(QStringLiteral("\n\u2554\u2550\u2557\n")));
    WinSendMsg(mle_, MLM_SETSEL, 0, MPFROMLONG(static_cast<LONG>(all.size())));
    EXPECT_EQ(SelText(MLFIE_NOTRANS), all);
}

TEST_F(MleTest, ExportFillsTheBufferWithoutSplittingALineEnd) {
    Import("ab\ncd\n");
    char out[4];
    std::memset(out, '#', sizeof out);
    WinSendMsg(mle_, MLM_FORMAT, MPFROMULONG(MLFIE_CFTEXT), 0);
    WinSendMsg(mle_, MLM_SETIMPORTEXPORT, MPFROMP(out), MPFROMULONG(sizeof out));
    IPT ipt = 0;
    // Counts characters, not bytes, and is updated by the call. The first four bytes, "ab" with CR
    // LF, use up 3 characters, so 3 remain and `ipt` stands at 3, ready for the next call to go on
    // from there.
    ULONG count = 6;
    EXPECT_EQ(Send(MLM_EXPORT, MPFROMP(&ipt), MPFROMP(&count)), 4);
    EXPECT_EQ(std::string(out, 4), std::string("ab\r\n"));
    EXPECT_EQ(ipt, 3);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(Send(MLM_EXPORT, MPFROMP(&ipt), MPFROMP(&count)), 4);
    EXPECT_EQ(std::string(out, 4), std::string("cd\r\n"));
}

TEST_F(MleTest, DeleteAndClearRemoveText) {
    Import("hello\nworld\n");
    // MLM_DELETE takes a start and a length, unlike MLM_SETSEL with its two positions. Six
    // characters are "hello" and its line end, so the second line moves up whole.
    EXPECT_EQ(Send(MLM_DELETE, MPFROMLONG(0), MPFROMLONG(6)), 6);
    EXPECT_EQ(Edit()->toPlainText(), QStringLiteral("world\n"));
    WinSendMsg(mle_, MLM_SETSEL, MPFROMLONG(1), MPFROMLONG(3));
    EXPECT_EQ(Send(MLM_CLEAR), 2);
    EXPECT_EQ(Edit()->toPlainText(), QStringLiteral("wld\n"));
    // A start behind the text or a negative length removes nothing and answers 0.
    EXPECT_EQ(Send(MLM_DELETE, MPFROMLONG(100), MPFROMLONG(5)), 0);
    EXPECT_EQ(Send(MLM_DELETE, MPFROMLONG(0), MPFROMLONG(-3)), 0);
}

TEST_F(MleTest, SearchFromTheCursorMovesFromMatchToMatch) {
    Import("Alpha beta\nalpha gamma ALPHA\n");
    // The matches lie at 0, 11 and 23. A cursor at 3 is already inside the first, so the search
    // passes it by.
    WinSendMsg(mle_, MLM_SETSEL, MPFROMLONG(3), MPFROMLONG(3));
    // Case-insensitive from the cursor: the first match is behind it.
    ASSERT_TRUE(Search("alpha", MLFSEARCH_SELECTMATCH, -1));
    EXPECT_EQ(SelMin(), 11);
    EXPECT_EQ(SelMax(), 16);
    EXPECT_EQ(Cursor(), 16) << "the cursor stands at the end of the match";
    // Going on from the cursor at 16 is what keeps this from finding the same match again.
    ASSERT_TRUE(Search("alpha", MLFSEARCH_SELECTMATCH, -1));
    EXPECT_EQ(SelMin(), 23);
    // After the last one nothing is found and the last match stays selected.
    EXPECT_FALSE(Search("alpha", MLFSEARCH_SELECTMATCH, -1));
    EXPECT_EQ(SelMin(), 23);
    EXPECT_EQ(SelMax(), 28);
    // From the top the first one is found again.
    ASSERT_TRUE(Search("alpha", MLFSEARCH_SELECTMATCH, 0));
    EXPECT_EQ(SelMin(), 0);
    EXPECT_EQ(SelMax(), 5);
}

TEST_F(MleTest, CaseSensitiveSearchAndRangesAndNothingFound) {
    Import("Alpha beta\nalpha gamma ALPHA\n");
    // "Alpha" at 0 differs in its capital, so the first exact match is at 11.
    ASSERT_TRUE(Search("alpha", MLFSEARCH_SELECTMATCH | MLFSEARCH_CASESENSITIVE, 0));
    EXPECT_EQ(SelMin(), 11);
    // Inside a marked block only.
    EXPECT_FALSE(Search("ALPHA", MLFSEARCH_SELECTMATCH | MLFSEARCH_CASESENSITIVE, 0, 20));
    EXPECT_EQ(SelMin(), 11) << "nothing changes when nothing is found";
    EXPECT_EQ(SelMax(), 16);
    // "gamma" takes up 17 to 22, and the stop is the position just behind the range: 22 lets it
    // through, 21 does not.
    ASSERT_TRUE(Search("gamma", MLFSEARCH_SELECTMATCH, 12, 22));
    EXPECT_EQ(SelMin(), 17);
    EXPECT_FALSE(Search("gamma", MLFSEARCH_SELECTMATCH, 12, 21)) << "the match must end inside the range";
    // Empty search text matches nothing rather than matching everywhere.
    EXPECT_FALSE(Search("", MLFSEARCH_SELECTMATCH, 0));
    EXPECT_FALSE(Search("zeta", MLFSEARCH_SELECTMATCH, 0));
    EXPECT_EQ(SelMin(), 17);
    EXPECT_EQ(WinSendMsg(mle_, MLM_SEARCH, MPFROMULONG(MLFSEARCH_SELECTMATCH), 0), 0u);
}

TEST_F(MleTest, TheUserMarksTextWithKeysAndTheMouse) {
    Import("abc\nde\nfg\n");
    QPlainTextEdit* e = Edit();
    WinSetFocus(HWND_DESKTOP, mle_);
    WinSendMsg(mle_, MLM_SETSEL, 0, 0);
    // Down goes from 0 to the start of the second line at 4, and Right goes on to 5.
    QTest::keyClick(e, Qt::Key_Down);
    QTest::keyClick(e, Qt::Key_Right);
    EXPECT_EQ(Cursor(), 5);
    EXPECT_EQ(Send(MLM_LINEFROMCHAR, MPFROMLONG(-1)), 1);
    // Shift+End marks up to the line end at 6 without taking it in, so just "e" is selected.
    QTest::keyClick(e, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(SelMin(), 5);
    EXPECT_EQ(SelMax(), 6);
    EXPECT_EQ(SelText(MLFIE_CFTEXT), std::string("e"));
    // A click at the start of the third line puts the cursor there.
    const QTextBlock third = e->document()->findBlockByNumber(2);
    QTextCursor c(third);
    // The pane itself says where the third line is drawn, so the click does not depend on the
    // font's size. The rectangle is in viewport coordinates, which is why the viewport gets the
    // click.
    const QRect r = e->cursorRect(c);
    QTest::mouseClick(e->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 1, r.center().y()));
    EXPECT_EQ(Send(MLM_LINEFROMCHAR, MPFROMLONG(-1)), 2);
    EXPECT_EQ(SelMin(), SelMax());
    EXPECT_EQ(Edit()->toPlainText(), QStringLiteral("abc\nde\nfg\n")) << "typing never changes a read-only pane";
    QTest::keyClicks(e, "xyz");
    EXPECT_EQ(Edit()->toPlainText(), QStringLiteral("abc\nde\nfg\n"));
}

TEST_F(MleTest, CopyPutsUnicodeTextOnTheClipboard) {
    Import("\xC9\xCD\xBB x\nsecond\n");
    // Eight characters: three box characters, a space, "x", the line end and "se". The clipboard
    // must hold them as Unicode, not as code page bytes.
    WinSendMsg(mle_, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(8));
    EXPECT_TRUE(WinSendMsg(mle_, MLM_COPY, 0, 0));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("\u2554\u2550\u2557 x\nse"));
}

// The program's own text goes there too, in the primary selection as well
// where the system has one (offscreen has none).
TEST_F(MleTest, ProgramTextGoesOnTheClipboard) {
    ASSERT_TRUE(WinSetClipboardTextUtf8(1, "tomelens:///a%20b.ng#378 \u00e9", CLIPF_PRIMARY));
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "tomelens:///a%20b.ng#378 \u00e9");
    if (QApplication::clipboard()->supportsSelection()) {
        EXPECT_EQ(QApplication::clipboard()->text(QClipboard::Selection).toStdString(), "tomelens:///a%20b.ng#378 \u00e9");
    }
    EXPECT_FALSE(WinSetClipboardTextUtf8(1, nullptr, 0));
}

// The first line shown: asked for, set (the cursor stays), and as far as
// the text reaches.
TEST_F(MleTest, TheFirstLineShownIsAskedForAndSet) {
    std::string text;
    for (int i = 0; i < 500; ++i) text += "line " + std::to_string(i) + "\n";
    Import(text);
    Pump();
    EXPECT_EQ(Send(MLM_QUERYFIRSTCHAR), 0);
    const LONG line300 = Send(MLM_CHARFROMLINE, MPFROMLONG(300));
    const LONG cursor = Send(MLM_CHARFROMLINE, MPFROMLONG(7)) + 2;
    WinSendMsg(mle_, MLM_SETSEL, MPFROMLONG(cursor), MPFROMLONG(cursor));
    ASSERT_TRUE(Send(MLM_SETFIRSTCHAR, MPFROMLONG(line300 + 3)));
    EXPECT_EQ(Send(MLM_QUERYFIRSTCHAR), line300) << "the start of the line holding it";
    // The scroll bar of a QPlainTextEdit counts lines, not pixels, so its value is the line number
    // itself.
    EXPECT_EQ(Edit()->verticalScrollBar()->value(), 300);
    EXPECT_EQ(Cursor(), cursor);
    // Past the text: as far down as it scrolls.
    Send(MLM_SETFIRSTCHAR, MPFROMLONG(1 << 30));
    EXPECT_EQ(Edit()->verticalScrollBar()->value(), Edit()->verticalScrollBar()->maximum());
    // A negative position is taken as the top of the text.
    Send(MLM_SETFIRSTCHAR, MPFROMLONG(-5));
    EXPECT_EQ(Send(MLM_QUERYFIRSTCHAR), 0);
    // With refresh off, as when an entry is shown.
    Send(MLM_DISABLEREFRESH);
    Send(MLM_SETFIRSTCHAR, MPFROMLONG(line300));
    Send(MLM_ENABLEREFRESH);
    EXPECT_EQ(Send(MLM_QUERYFIRSTCHAR), line300);
}

TEST_F(MleTest, ColoursFontAndRefresh) {
    // Setting a colour answers the one it replaces, so these two calls also check the colours a
    // new pane starts with.
    EXPECT_EQ(Send(MLM_SETTEXTCOLOR, MPFROMLONG(CLR_WHITE)), CLR_NEUTRAL);
    EXPECT_EQ(Send(MLM_SETBACKCOLOR, MPFROMLONG(CLR_DARKBLUE)), CLR_BACKGROUND);
    EXPECT_EQ(Edit()->palette().color(QPalette::Text), QColor(255, 255, 255));
    EXPECT_EQ(Edit()->palette().color(QPalette::Base), QColor(0, 0, 128));
    EXPECT_EQ(Send(MLM_SETBACKCOLOR, MPFROMLONG(99)), CLR_DARKBLUE) << "an unknown index changes nothing";
    EXPECT_EQ(Send(MLM_QUERYBACKCOLOR), CLR_DARKBLUE);

    FATTRS fa{};
    // The record's length goes in before the query, since the pane fills no more than it states.
    fa.usRecordLength = sizeof fa;
    ASSERT_TRUE(WinSendMsg(mle_, MLM_QUERYFONT, MPFROMP(&fa), 0));
    EXPECT_GT(fa.lMaxBaselineExt, 0);
    EXPECT_EQ(fa.usCodePage, 437);
    fa.fsSelection = FATTR_SEL_BOLD | FATTR_SEL_ITALIC;
    fa.lMaxBaselineExt = 30;
    ASSERT_TRUE(WinSendMsg(mle_, MLM_SETFONT, MPFROMP(&fa), 0));
    EXPECT_TRUE(Edit()->font().bold());
    EXPECT_TRUE(Edit()->font().italic());
    FATTRS back{};
    back.usRecordLength = sizeof back;
    WinSendMsg(mle_, MLM_QUERYFONT, MPFROMP(&back), 0);
    // The height asked for need not be met exactly by a real font, so a difference of up to 3 is
    // allowed.
    EXPECT_NEAR(back.lMaxBaselineExt, 30, 3);
    EXPECT_EQ(back.fsSelection & (FATTR_SEL_BOLD | FATTR_SEL_ITALIC), FATTR_SEL_BOLD | FATTR_SEL_ITALIC);
    // A short record is filled no further than it says.
    unsigned char shortRecord[sizeof(FATTRS)];
    std::memset(shortRecord, 0xAB, sizeof shortRecord);
    const USHORT four = 4;
    // The record length is the first field of FATTRS, so these two bytes announce a record of 4
    // bytes. Byte 4 is the first beyond it and must keep its filler.
    std::memcpy(shortRecord, &four, sizeof four);
    WinSendMsg(mle_, MLM_QUERYFONT, MPFROMP(shortRecord), 0);
    EXPECT_EQ(shortRecord[4], 0xAB);

    Send(MLM_DISABLEREFRESH);
    EXPECT_FALSE(Edit()->updatesEnabled());
    Import("text\n");
    Send(MLM_ENABLEREFRESH);
    EXPECT_TRUE(Edit()->updatesEnabled());
    // Both switches must be on for the pane to be redrawn.
    WinEnableWindowUpdate(mle_, FALSE);
    Send(MLM_DISABLEREFRESH);
    // Refresh is on again, but updates switched off through WinEnableWindowUpdate must still hold
    // the pane back.
    Send(MLM_ENABLEREFRESH);
    EXPECT_FALSE(Edit()->updatesEnabled());
    WinEnableWindowUpdate(mle_, TRUE);
    EXPECT_TRUE(Edit()->updatesEnabled());
}

TEST_F(MleTest, LargeImportWorks) {
    std::string big;
    for (int i = 0; i < 20000; ++i) big += "line " + std::to_string(i) + "\n";
    Import(big);
    // 20000 line ends leave an empty line behind the last one, which makes 20001.
    EXPECT_EQ(Send(MLM_QUERYLINECOUNT), 20001);
    EXPECT_EQ(Send(MLM_QUERYTEXTLENGTH), static_cast<LONG>(big.size()));
    const LONG start = Send(MLM_CHARFROMLINE, MPFROMLONG(19999));
    EXPECT_EQ(start, static_cast<LONG>(big.size() - std::string("line 19999\n").size()));
}

}  // namespace
