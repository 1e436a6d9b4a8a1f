// Typed text in UTF-8: what the user typed into an entry field, with the
// characters code page 437 lacks, for a caller that must tell them apart.
#include <QLineEdit>
#include <QTest>
#include <string>

#include "layer_fixture.h"

namespace {

class TextUtf8Test : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        top_ = MakeTopWindow(300, 100);
        field_ = WinCreateWindow(top_, WC_ENTRYFIELD, "", WS_VISIBLE | ES_MARGIN, 0, 0, 200, 30, top_, HWND_TOP, 5,
                                 nullptr, nullptr);
        ASSERT_NE(field_, NULLHANDLE);
    }
    std::string Utf8(LONG size = 256) const {
        std::string buffer(static_cast<std::size_t>(size), 'x');
        const LONG n = WinQueryWindowTextUtf8(field_, size, buffer.data());
        EXPECT_EQ(buffer[static_cast<std::size_t>(n)], '\0');
        return buffer.substr(0, static_cast<std::size_t>(n));
    }
    HWND top_ = NULLHANDLE;
    HWND field_ = NULLHANDLE;
};

TEST_F(TextUtf8Test, TypedCharactersComeBackWhole) {
    // As an input method types what the keyboard has no key for.
    auto* edit = qobject_cast<QLineEdit*>(WidgetOf(field_));
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "5 ");
    edit->insert(QStringLiteral("\u20AC \u00E9"));
    EXPECT_EQ(Utf8(), "5 \u20AC \u00E9");
    char cp437[16] = {};
    WinQueryWindowText(field_, sizeof cp437, cp437);
    EXPECT_STREQ(cp437, "5 ? \x82") << "code page 437 has no euro sign";
}

TEST_F(TextUtf8Test, ACutBufferEndsBetweenCharacters) {
    WinSetWindowTextUtf8(field_, "ab\u20AC");  // the euro sign takes three bytes
    EXPECT_EQ(Utf8(6), "ab\u20AC");
    EXPECT_EQ(Utf8(5), "ab");
    EXPECT_EQ(Utf8(3), "ab");
    EXPECT_EQ(Utf8(1), "");
}

TEST_F(TextUtf8Test, OtherWindowsGiveTheirCodePage437TextInUtf8) {
    const HWND label = WinCreateWindow(top_, WC_STATIC, "caf\x82", WS_VISIBLE | SS_TEXT, 0, 40, 100, 20, top_,
                                       HWND_TOP, 6, nullptr, nullptr);
    char buffer[16] = {};
    EXPECT_EQ(WinQueryWindowTextUtf8(label, sizeof buffer, buffer), 5);
    EXPECT_STREQ(buffer, "caf\u00E9");
    char none[4] = "xyz";
    EXPECT_EQ(WinQueryWindowTextUtf8(0x7777, sizeof none, none), 0);
    EXPECT_STREQ(none, "");
}

}  // namespace
