// The code page of a window's texts (WinSetWindowCp): the bytes the program
// gives and gets back are in it, and what the user sees is their Unicode
// form; every window starts in 437, the program's own.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

#include "frame_fixture.h"

namespace {

// "Память │" and "память" in 866; the same bytes are "Åáµ∩Γ∞ │" in 437.
const std::string kMemory866 = "\x8F\xA0\xAC\xEF\xE2\xEC";
const std::string kMemorySmall866 = "\xAF\xA0\xAC\xEF\xE2\xEC";
const QString kMemory = QStringLiteral("\u041F\u0430\u043C\u044F\u0442\u044C");

class WindowCodePageTest : public FrameTest {
protected:
    HWND MakeChild(PCSZ cls, ULONG style, USHORT id) {
        const HWND w = WinCreateWindow(client_, cls, nullptr, WS_VISIBLE | style, 0, 0, 300, 200, client_, HWND_TOP,
                                       id, nullptr, nullptr);
        EXPECT_NE(w, NULLHANDLE);
        return w;
    }
    QStringList BarTexts() {
        QStringList out;
        for (QAction* a : qobject_cast<QMainWindow*>(WidgetOf(frame_))->menuBar()->actions()) out << a->text();
        return out;
    }
    std::vector<char> buffer_;
};

TEST_F(WindowCodePageTest, EveryWindowStartsIn437AndTakesACodePageWithATable) {
    const HWND mle = MakeChild(WC_MLE, MLS_READONLY, 1);
    EXPECT_EQ(WinQueryWindowCp(mle), 437u);
    EXPECT_TRUE(WinSetWindowCp(mle, 866));
    EXPECT_EQ(WinQueryWindowCp(mle), 866u);
    EXPECT_FALSE(WinSetWindowCp(mle, 1252)) << "no table of it";
    EXPECT_FALSE(WinSetWindowCp(mle, 0x10000 + 437));
    EXPECT_EQ(WinQueryWindowCp(mle), 866u) << "unchanged";
    EXPECT_FALSE(WinSetWindowCp(NULLHANDLE, 866));
    EXPECT_EQ(WinQueryWindowCp(NULLHANDLE), 0u);
    EXPECT_EQ(WinQueryWindowCp(client_), 437u) << "its parent keeps its own";
}

// The text pane of a guide in 866: imported, shown, marked, exported,
// searched without regard to case and copied, each in that code page.
TEST_F(WindowCodePageTest, ATextPaneInItsGuidesCodePage) {
    const HWND mle = MakeChild(WC_MLE, MLS_READONLY, 2);
    ASSERT_TRUE(WinSetWindowCp(mle, 866));
    ImportIntoPane(mle, buffer_, "\xE1\xAB\xAE\xA2\xAE " + kMemory866 + " \xB3\n" + "\xA4\xA0\n");  // "слово Память │"
    auto* edit = qobject_cast<QPlainTextEdit*>(WidgetOf(mle));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("\u0441\u043B\u043E\u0432\u043E ") + kMemory +
                                       QStringLiteral(" \u2502\n\u0434\u0430\n"));

    // "память" found in "Память", the case of Cyrillic folded.
    MLE_SEARCHDATA sd{};
    sd.cb = sizeof sd;
    sd.pchFind = kMemorySmall866.c_str();
    sd.pchReplace = "";
    sd.iptStart = 0;
    sd.iptStop = -1;
    ASSERT_TRUE(WinSendMsg(mle, MLM_SEARCH, MPFROMULONG(MLFSEARCH_SELECTMATCH), MPFROMP(&sd)));
    EXPECT_EQ(edit->textCursor().selectedText(), kMemory);
    EXPECT_FALSE(WinSendMsg(mle, MLM_SEARCH, MPFROMULONG(MLFSEARCH_SELECTMATCH | MLFSEARCH_CASESENSITIVE),
                            MPFROMP(&sd)))
        << "with case, \"\u043F\" is not \"\u041F\"";

    // The marked text comes back as the guide's bytes, and goes to the
    // clipboard as what is shown.
    char marked[16] = {};
    EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_QUERYSELTEXT, MPFROMP(marked), MPFROMLONG(sizeof marked))), 6);
    EXPECT_EQ(std::string(marked), kMemory866);
    WinSendMsg(mle, MLM_SETSEL, MPFROMLONG(6), MPFROMLONG(17));
    ASSERT_TRUE(WinSendMsg(mle, MLM_COPY, 0, 0));
    EXPECT_EQ(QApplication::clipboard()->text(), kMemory + QStringLiteral(" \u2502\n\u0434\u0430"));
    std::vector<char> out(32, 0);
    WinSendMsg(mle, MLM_FORMAT, MPFROMULONG(MLFIE_CFTEXT), 0);
    WinSendMsg(mle, MLM_SETIMPORTEXPORT, MPFROMP(out.data()), MPFROMULONG(static_cast<ULONG>(out.size())));
    IPT from = 6;
    ULONG count = 11;
    const LONG written = LONGFROMMR(WinSendMsg(mle, MLM_EXPORT, MPFROMP(&from), MPFROMP(&count)));
    EXPECT_EQ(std::string(out.data(), static_cast<std::size_t>(written)), kMemory866 + " \xB3\r\n\xA4\xA0");

    // Text set from then on: another code page, the same bytes.
    ASSERT_TRUE(WinSetWindowCp(mle, 437));
    WinSetWindowText(mle, kMemory866.c_str());
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("\u00C5\u00E1\u00BC\u2229\u0393\u221E"));
}

// A list of one guide's texts takes its code page; a list of several
// guides' takes each text in UTF-8, and sorts them by it.
TEST_F(WindowCodePageTest, AListInACodePageAndAListOfTextsInSeveral) {
    const HWND list = MakeChild(WC_LISTBOX, 0, 3);
    auto* widget = qobject_cast<QListWidget*>(WidgetOf(list));
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(WinSetWindowCp(list, 866));
    WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(kMemory866.c_str()));
    EXPECT_EQ(widget->item(0)->text(), kMemory);
    char back[32] = {};
    WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(0, sizeof back), MPFROMP(back));
    EXPECT_EQ(std::string(back), kMemory866);
    WinSendMsg(list, LM_SETITEMTEXT, MPFROMSHORT(0), MPFROMP("\xA4\xA0"));
    EXPECT_EQ(widget->item(0)->text(), QStringLiteral("\u0434\u0430"));

    WinSendMsg(list, LM_DELETEALL, 0, 0);
    ASSERT_TRUE(WinSetWindowCp(list, 437));
    for (const char* utf8 : {"\u041F\u0430\u043C\u044F\u0442\u044C", "Caf\u00E9", "alpha", "\u0391\u03B8\u03AE\u03BD\u03B1"})
        WinSendMsg(list, LM_INSERTITEMUTF8, MPFROMSHORT(static_cast<USHORT>(LIT_SORTASCENDING)), MPFROMP(utf8));
    QStringList shown;
    for (int i = 0; i < widget->count(); ++i) shown << widget->item(i)->text();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("alpha"), QStringLiteral("Caf\u00E9"),
                                  QStringLiteral("\u0391\u03B8\u03AE\u03BD\u03B1"), kMemory}))
        << "by their UTF-8, the case of A to Z aside";
    WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(1, sizeof back), MPFROMP(back));
    EXPECT_STREQ(back, "Caf\x82") << "in the list's code page";
    WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(3, sizeof back), MPFROMP(back));
    EXPECT_STREQ(back, "??????") << "what 437 lacks";
}

// A guide's menu: its submenu takes the guide's code page, and its title on
// the action bar goes with it; the program's own items stay in 437.
TEST_F(WindowCodePageTest, AGuidesMenuAndItsTitleInTheGuidesCodePage) {
    MENUITEM guideMenu{};
    ASSERT_TRUE(WinSendMsg(menu_, MM_QUERYITEM, MPFROM2SHORT(1200, TRUE), MPFROMP(&guideMenu)));
    WinSendMsg(menu_, MM_REMOVEITEM, MPFROM2SHORT(1200, TRUE), 0);
    ASSERT_TRUE(WinSetWindowCp(guideMenu.hwndSubMenu, 866));
    WinSendMsg(menu_, MM_INSERTITEM, MPFROMP(&guideMenu), MPFROMP(("~" + kMemory866).c_str()));
    MENUITEM choice{};
    choice.iPosition = MIT_END;
    choice.afStyle = MIS_TEXT;
    choice.id = 1201;
    // "~да", then the key text after a tab.
    WinSendMsg(guideMenu.hwndSubMenu, MM_INSERTITEM, MPFROMP(&choice), MPFROMP("~\xA4\xA0\tF9"));
    const QStringList bar = BarTexts();
    ASSERT_GE(bar.size(), 2);
    EXPECT_EQ(bar[0], QStringLiteral("&File"));
    EXPECT_EQ(bar[1], QStringLiteral("&") + kMemory);
    QAction* yes = WidgetOf(guideMenu.hwndSubMenu)->actions().value(0);
    ASSERT_NE(yes, nullptr);
    EXPECT_EQ(yes->text(), QStringLiteral("&\u0434\u0430"));
    EXPECT_EQ(yes->shortcut(), QKeySequence(Qt::Key_F9));
    WinSendMsg(menu_, MM_SETITEMTEXT, MPFROMSHORT(1200), MPFROMP(kMemorySmall866.c_str()));
    EXPECT_EQ(BarTexts()[1], QStringLiteral("\u043F\u0430\u043C\u044F\u0442\u044C"));
    char back[16] = {};
    WinSendMsg(menu_, MM_QUERYITEMTEXT, MPFROM2SHORT(1200, sizeof back), MPFROMP(back));
    EXPECT_EQ(std::string(back), kMemorySmall866) << "the program gets its own bytes back";
}

TEST_F(WindowCodePageTest, TitlesAndLabelsInTheirWindowsCodePage) {
    ASSERT_TRUE(WinSetWindowCp(frame_, 866));
    WinSetWindowText(frame_, kMemory866.c_str());
    EXPECT_EQ(WidgetOf(frame_)->windowTitle(), kMemory);
    char utf8[64] = {};
    WinQueryWindowTextUtf8(frame_, sizeof utf8, utf8);
    EXPECT_EQ(QString::fromUtf8(utf8), kMemory);

    const HWND label = MakeChild(WC_STATIC, SS_TEXT, 4);
    ASSERT_TRUE(WinSetWindowCp(label, 866));
    WinSetWindowText(label, ("~" + kMemory866).c_str());
    auto* shown = qobject_cast<QLabel*>(WidgetOf(label));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), QStringLiteral("~") + kMemory);
    WinSetWindowTextUtf8(label, "\u0434\u0430 \u00E9");
    char bytes[16] = {};
    WinQueryWindowText(label, sizeof bytes, bytes);
    EXPECT_STREQ(bytes, "\xA4\xA0 ?") << "866 has no \u00E9";
}

}  // namespace
