// Push buttons, check boxes, entry fields and static texts.
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "layer_fixture.h"

namespace {

// Gives each test its own empty 500 by 300 window, top_, as both parent and owner of the controls.
// A test makes controls with Make(), works them through Qt events or window calls, and then reads
// either the recorded messages or the Qt widget behind the handle.
class ControlsTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        top_ = MakeTopWindow(500, 300);
        // Cleared last, so that messages caused by creating the window don't count in tests that
        // expect an empty record or an exact number.
        RecordedMessages().clear();
    }

    // Coordinates count upwards from the bottom left corner of top_, and every control is 120 by
    // 30. Controls clicked in the same test therefore need different places, such as y = 40 above
    // one at y = 0. A failed creation is reported here, but the test goes on with NULLHANDLE.
    HWND Make(PCSZ cls, PCSZ text, ULONG style, USHORT id, LONG x = 0, LONG y = 0) {
        const HWND h = WinCreateWindow(top_, cls, text, WS_VISIBLE | style, x, y, 120, 30, top_, HWND_TOP, id,
                                       nullptr, nullptr);
        EXPECT_NE(h, NULLHANDLE);
        return h;
    }

    // Near the left edge: on a check box's mark, inside a push button.
    void Click(HWND h) {
        QWidget* w = WidgetOf(h);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
    }

    HWND top_ = NULLHANDLE;
};

TEST_F(ControlsTest, PushButtonsPostTheirCommandOnlyWhileEnabled) {
    const HWND expand = Make(WC_BUTTON, "Expand", BS_PUSHBUTTON, 8001);
    Click(expand);
    // Has to come before Commands(): a sent message would already be recorded when Click()
    // returns, a posted one is not.
    EXPECT_TRUE(RecordedOf(WM_COMMAND).empty()) << "posted, not sent";
    EXPECT_EQ(Commands(), std::vector<USHORT>{8001});
    EXPECT_EQ(SHORT1FROMMP(RecordedOf(WM_COMMAND).front().mp2), CMDSRC_PUSHBUTTON);

    RecordedMessages().clear();
    ASSERT_TRUE(WinEnableWindow(expand, FALSE));
    EXPECT_FALSE(WinIsWindowEnabled(expand));
    Click(expand);
    EXPECT_TRUE(Commands().empty());
    WinEnableWindow(expand, TRUE);
    Click(expand);
    // The record was not cleared after the click on the disabled button, so exactly one 8001 also
    // shows that no late command came from it.
    EXPECT_EQ(Commands(), std::vector<USHORT>{8001});
}

TEST_F(ControlsTest, NoPointerFocusLeavesTheFocusWhereItWas) {
    const HWND mle = WinCreateWindow(top_, WC_MLE, nullptr, WS_VISIBLE | MLS_READONLY, 0, 100, 300, 100, top_,
                                     HWND_TOP, 4001, nullptr, nullptr);
    const HWND back = Make(WC_BUTTON, "Back", BS_PUSHBUTTON | BS_NOPOINTERFOCUS, 8002);
    const HWND plain = Make(WC_BUTTON, "Plain", BS_PUSHBUTTON, 8009, 200, 0);
    WidgetOf(top_)->activateWindow();
    // A Qt widget has the focus only while its window is active, so the focus checks below would
    // fail without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(top_)));
    WinSetFocus(HWND_DESKTOP, mle);
    QApplication::processEvents();
    ASSERT_TRUE(WidgetOf(mle)->hasFocus());
    Click(back);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), mle);
    EXPECT_EQ(Commands(), std::vector<USHORT>{8002});
    // The counter-check: the same click on a button without BS_NOPOINTERFOCUS does move the focus,
    // so the result for "Back" comes from the style.
    Click(plain);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), plain) << "an ordinary button takes the focus";
}

TEST_F(ControlsTest, HelpButtonsSendHelpInsteadOfCommand) {
    const HWND help = Make(WC_BUTTON, "Help", BS_PUSHBUTTON | BS_HELP | BS_NOPOINTERFOCUS, 5006);
    Click(help);
    // Delivers what is queued first; otherwise a wrongly posted WM_COMMAND would still be waiting
    // and the next check would pass.
    Pump();
    EXPECT_TRUE(RecordedOf(WM_COMMAND).empty());
    const auto got = RecordedOf(WM_HELP);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(got[0].mp1), 5006);
}

TEST_F(ControlsTest, CheckBoxesReportClicksAndOnlyAutoCheckBoxesToggleThemselves) {
    const HWND autoBox = Make(WC_BUTTON, "Search from top", BS_AUTOCHECKBOX, 5002);
    const HWND manual = Make(WC_BUTTON, "Bold", BS_CHECKBOX, 6004, 0, 40);
    Click(autoBox);
    EXPECT_EQ(WinSendMsg(autoBox, BM_QUERYCHECK, 0, 0), 1u);
    Click(manual);
    EXPECT_EQ(WinSendMsg(manual, BM_QUERYCHECK, 0, 0), 0u) << "the owner sets the mark of a plain check box";
    // Read without Pump(): both notifications must be recorded by the time the clicks return,
    // unlike the posted command of a push button.
    const auto clicks = RecordedOf(WM_CONTROL);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(SHORT1FROMMP(clicks[0].mp1), 5002);
    EXPECT_EQ(SHORT2FROMMP(clicks[0].mp1), BN_CLICKED);
    EXPECT_EQ(SHORT1FROMMP(clicks[1].mp1), 6004);

    RecordedMessages().clear();
    // BM_SETCHECK returns the mark as it was before: 0 here, and 1 below when the mark is taken
    // away again.
    EXPECT_EQ(WinSendMsg(manual, BM_SETCHECK, MPFROMSHORT(1), 0), 0u);
    EXPECT_EQ(WinSendMsg(manual, BM_QUERYCHECK, 0, 0), 1u);
    EXPECT_TRUE(qobject_cast<QCheckBox*>(WidgetOf(manual))->isChecked());
    EXPECT_EQ(WinSendMsg(manual, BM_SETCHECK, MPFROMSHORT(0), 0), 1u);
    EXPECT_TRUE(RecordedOf(WM_CONTROL).empty()) << "setting the mark notifies nobody";
}

TEST_F(ControlsTest, EntryFieldTextGoesBothWaysInCodePage437) {
    const HWND e = Make(WC_ENTRYFIELD, "", ES_AUTOSCROLL | ES_MARGIN | WS_TABSTOP, 5001);
    auto* edit = qobject_cast<QLineEdit*>(WidgetOf(e));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->hasFrame());
    // In code page 437 0x82 is é and 0xC9 is ╔. The space after \x82 also ends the escape; a hex
    // digit directly behind it would be read as part of the number.
    ASSERT_TRUE(WinSetWindowText(e, "caf\x82 \xC9"));
    EXPECT_EQ(edit->text(), QStringLiteral("caf\u00E9 \u2554"));
    edit->setFocus();
    // Puts the cursor behind the text without selecting anything, so the typed keys are appended
    // and replace nothing.
    edit->end(false);
    QTest::keyClicks(edit, "!x");
    char buffer[65];
    // The count leaves out the terminating zero: "caf", é, a space, ╔, "!" and "x" make 8 bytes,
    // one for each character.
    EXPECT_EQ(WinQueryWindowText(e, sizeof buffer, buffer), 8);
    EXPECT_STREQ(buffer, "caf\x82 \xC9!x");
    char small[4];
    // Four bytes hold three characters and the zero, so the text is cut and the count is that of
    // the characters copied.
    EXPECT_EQ(WinQueryWindowText(e, sizeof small, small), 3);
    EXPECT_STREQ(small, "caf");
    edit->setText(QStringLiteral("\u20AC"));
    WinQueryWindowText(e, sizeof buffer, buffer);
    EXPECT_STREQ(buffer, "?") << "a character the code page lacks";
}

TEST_F(ControlsTest, StaticTextsGroupBoxesAndIcons) {
    // One string piece for each row, top row first: "1w" gives the blue and white pixels checked
    // below, and "k" the black one under the blue.
    static const IconTemplate icon = {2, 2, "1w" "k4", 1, 1};
    // Registered before the static control is made, since its text "#1" refers to the icon by this
    // number.
    WinRegisterIconTemplate(NULLHANDLE, 1, &icon);
    const HWND text = Make(WC_STATIC, "Text", SS_TEXT | DT_CENTER | DT_WORDBREAK, 256);
    const HWND box = Make(WC_STATIC, "Options", SS_GROUPBOX | WS_GROUP, 5009, 0, 100);
    const HWND picture = Make(WC_STATIC, "#1", SS_ICON, 1, 200, 0);
    auto* label = qobject_cast<QLabel*>(WidgetOf(text));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(label->wordWrap());
    ASSERT_TRUE(WinSetWindowText(text, "\xB3 credits \xB3"));
    EXPECT_EQ(label->text(), QStringLiteral("\u2502 credits \u2502"));
    auto* group = qobject_cast<QGroupBox*>(WidgetOf(box));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), QStringLiteral("Options"));
    auto* iconLabel = qobject_cast<QLabel*>(WidgetOf(picture));
    ASSERT_NE(iconLabel, nullptr);
    const QImage image = iconLabel->pixmap().toImage();
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(1, 0), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(0, 1), QColor(0, 0, 0));
    EXPECT_EQ(WidgetOf(text)->focusPolicy(), Qt::NoFocus);
}

// A group box's frame runs through the middle of its caption, as the
// platform draws it, so that the controls a template puts in its lower
// part lie inside the frame. The fonts dialog's "Text" box is 18 dialog
// units high (2.25 text lines) with its check boxes 5 units below its top.
TEST_F(ControlsTest, AGroupBoxFramesTheControlsBelowItsCaption) {
    const int line = QFontMetrics(QApplication::font()).height();
    // A dialog unit is an eighth of a text line in height, so 18 units are 9/4 lines. With a line
    // of 16 pixels the box is 36 high and its lower edge lies at 200 - 36 = 164.
    const LONG boxHeight = line * 9 / 4, boxTop = 200;
    const HWND box = WinCreateWindow(top_, WC_STATIC, "Text", WS_VISIBLE | SS_GROUPBOX | WS_GROUP, 10,
                                     boxTop - boxHeight, 300, boxHeight, top_, HWND_TOP, 6002, nullptr, nullptr);
    // Five units below the box's top: with a line of 16 that is 10 pixels, while the frame may
    // start at pixel 9 at the latest (16 / 2 + 1).
    const LONG checkTop = boxTop - line * 5 / 8;
    const HWND check = WinCreateWindow(top_, WC_BUTTON, "Italic", WS_VISIBLE | BS_CHECKBOX, 40,
                                       checkTop - line * 3 / 2, 110, line * 3 / 2, top_, HWND_TOP, 6003, nullptr,
                                       nullptr);
    ASSERT_NE(box, NULLHANDLE);
    ASSERT_NE(check, NULLHANDLE);
    QWidget* boxWidget = WidgetOf(box);
    const QImage image = boxWidget->grab().toImage();
    const QColor background = boxWidget->palette().color(QPalette::Window);
    // The frame's top edge, right of the caption.
    const int x = image.width() - 20;
    int frameTop = -1;
    // Goes down one pixel column to the first colour that is not the background; frameTop stays -1
    // if there is none.
    for (int y = 0; y < image.height() && frameTop < 0; ++y)
        if (image.pixelColor(x, y) != background) frameTop = y;
    ASSERT_GE(frameTop, 0) << "no frame drawn";
    // Qt counts downwards from the top, so this difference is the check box's distance below the
    // box's top edge, comparable with the image row in frameTop.
    const int checkTopInBox = WidgetOf(check)->geometry().top() - boxWidget->geometry().top();
    EXPECT_LT(frameTop, checkTopInBox) << "the check box sits on the frame's edge";
    EXPECT_LE(frameTop, line / 2 + 1) << "the edge runs through the caption's middle";
}

}  // namespace

namespace {

// Keys pressed in a window of the program's own class reach it as WM_CHAR:
// the character, the virtual key and the PC scan code of the physical key.
TEST_F(ControlsTest, KeysInAProgramWindowArriveAsCharMessages) {
    WinSetFocus(HWND_DESKTOP, top_);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        USHORT ch;
        USHORT vk;
        BYTE scan;
    };
    // Each row expects either a character or a virtual key, the other being 0. The two plus keys
    // give the same character and differ only in scan code (0x4E and 0x0D); Return and the
    // keypad's Enter differ in virtual key too.
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, 'a', 0, 0x1E},
        {Qt::Key_A, Qt::ShiftModifier, 'A', 0, 0x1E},
        {Qt::Key_Plus, Qt::KeypadModifier, '+', 0, 0x4E},
        {Qt::Key_Plus, Qt::ShiftModifier, '+', 0, 0x0D},
        {Qt::Key_Return, Qt::NoModifier, 0, VK_NEWLINE, 0x1C},
        {Qt::Key_Enter, Qt::KeypadModifier, 0, VK_ENTER, 0x5A},
        {Qt::Key_F12, Qt::NoModifier, 0, VK_F12, 0x58},
    };
    for (const Case& c : cases) {
        RecordedMessages().clear();
        QTest::keyPress(WidgetOf(top_), c.key, c.mods);
        Pump();
        // The key itself, not the Shift pressed before it.
        std::vector<Recorded> got;
        for (const Recorded& r : RecordedOf(WM_CHAR))
            if (SHORT2FROMMP(r.mp2) != VK_SHIFT) got.push_back(r);
        ASSERT_EQ(got.size(), 1u) << c.key;
        EXPECT_EQ(SHORT1FROMMP(got[0].mp2), c.ch) << c.key;
        EXPECT_EQ(SHORT2FROMMP(got[0].mp2), c.vk) << c.key;
        EXPECT_EQ(CHAR4FROMMP(got[0].mp1), c.scan) << c.key;
        EXPECT_FALSE(SHORT1FROMMP(got[0].mp1) & KC_KEYUP);
        // Without this the press would still be first in the record, and the check for KC_KEYUP
        // would look at the wrong message.
        RecordedMessages().clear();
        QTest::keyRelease(WidgetOf(top_), c.key, c.mods);
        Pump();
        ASSERT_FALSE(RecordedOf(WM_CHAR).empty());
        // Only the first message is looked at, as the release of Shift can follow that of the key.
        EXPECT_TRUE(SHORT1FROMMP(RecordedOf(WM_CHAR).front().mp1) & KC_KEYUP);
    }
}

}  // namespace
