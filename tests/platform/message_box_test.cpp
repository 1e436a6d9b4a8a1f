// Message boxes: a modal dialog owned by the main window, centred over it,
// showing its caption and text above one OK button, ended by OK, Enter or
// Esc. Tests find it as the program's tests do (the active modal window),
// read its text and dismiss it from inside its loop.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "frame_fixture.h"
#include "platform/core/layer.h"

namespace {

class MessageBoxTest : public FrameTest {
protected:
    // Shows a box; `act` runs inside its loop once it is up and active.
    ULONG Show(const char* text, const char* caption, std::function<void(HWND box)> act, bool utf8 = false) {
        QTimer::singleShot(0, [act]() {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
            act(pmlayer::HwndOfWidget(modal));
        });
        return utf8 ? WinMessageBoxUtf8(HWND_DESKTOP, client_, text, caption, 42, MB_OK | MB_ERROR)
                    : WinMessageBox(HWND_DESKTOP, client_, text, caption, 42, MB_OK | MB_ERROR);
    }
    static QLabel* TextLabel(HWND box) { return qobject_cast<QLabel*>(WidgetOf(WinWindowFromID(box, MBID_TEXT))); }
    static std::string Utf8Text(HWND box) {
        char text[512] = {};
        WinQueryWindowTextUtf8(WinWindowFromID(box, MBID_TEXT), sizeof text, text);
        return text;
    }
};

TEST_F(MessageBoxTest, ShowsItsCaptionAndTextAboveAnOkButtonOverItsOwner) {
    const ULONG result = Show("Tomelens.tmp was not written.\nNo space left on device.", "Tomelens", [this](HWND box) {
        EXPECT_EQ(WinQueryWindow(box, QW_OWNER), client_);
        EXPECT_EQ(WinQueryWindow(box, QW_PARENT), HWND_DESKTOP);
        EXPECT_EQ(WinQueryWindowUShort(box, QWS_ID), 42);
        QWidget* widget = WidgetOf(box);
        EXPECT_EQ(widget->windowTitle(), QStringLiteral("Tomelens"));
        QLabel* label = TextLabel(box);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("Tomelens.tmp was not written.\nNo space left on device."));
        EXPECT_GE(label->height(), 2 * label->fontMetrics().height()) << "both lines show";
        char cp437[128] = {};
        WinQueryWindowText(WinWindowFromID(box, MBID_TEXT), sizeof cp437, cp437);
        EXPECT_STREQ(cp437, "Tomelens.tmp was not written.\nNo space left on device.");
        auto* ok = qobject_cast<QPushButton*>(WidgetOf(WinWindowFromID(box, DID_OK)));
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), QStringLiteral("OK"));
        EXPECT_TRUE(ok->hasFocus());
        // Over the middle of the main window.
        const QPoint middle = WidgetOf(frame_)->window()->frameGeometry().center();
        EXPECT_LE((widget->frameGeometry().center() - middle).manhattanLength(), 4);
        QTest::keyClick(ok, Qt::Key_Return);
    });
    EXPECT_EQ(result, MBID_OK);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MessageBoxTest, OkEnterAndEscEachEndIt) {
    const std::function<void(HWND)> ways[] = {
        [](HWND box) { QTest::mouseClick(WidgetOf(WinWindowFromID(box, DID_OK)), Qt::LeftButton); },
        [](HWND box) { QTest::keyClick(WidgetOf(box)->focusWidget(), Qt::Key_Return); },
        [](HWND box) { QTest::keyClick(WidgetOf(box)->focusWidget(), Qt::Key_Escape); },
        [](HWND box) { WinPostMsg(box, WM_CLOSE, 0, 0); },
    };
    for (const auto& way : ways) EXPECT_EQ(Show("Text", "Caption", way), MBID_OK);
}

// File names and the system's reasons come in UTF-8, with what code page
// 437 lacks; a long text wraps within the box.
TEST_F(MessageBoxTest, TakesUtf8TextAndWrapsALongOne) {
    const char* text = "/home/jos\u00e9/gu\u00efdes \u2013 \u20ac/Tomelens.tmp";
    Show(text, "Tomelens \u2013 x", [text](HWND box) {
        EXPECT_EQ(TextLabel(box)->text(), QString::fromUtf8(text));
        EXPECT_EQ(Utf8Text(box), text);
        EXPECT_EQ(WidgetOf(box)->windowTitle(), QString::fromUtf8("Tomelens \u2013 x"));
        WinDismissDlg(box, DID_OK);
    }, true);

    std::string long_text;
    for (int i = 0; i < 40; ++i) long_text += "word" + std::to_string(i) + " ";
    Show(long_text.c_str(), "", [](HWND box) {
        QLabel* label = TextLabel(box);
        const int lines = label->height() / label->fontMetrics().height();
        EXPECT_GE(lines, 3);
        EXPECT_LT(label->width(), label->fontMetrics().horizontalAdvance(QString::fromLatin1("word00 ")) * 40);
        EXPECT_LE(label->heightForWidth(label->width()), label->height()) << "the whole text shows";
        WinDismissDlg(box, DID_OK);
    });
}

}  // namespace
