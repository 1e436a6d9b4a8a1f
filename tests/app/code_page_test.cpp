// A guide in Russian, written in code page 866, in the real program
// offscreen: shown in the code page found in its text (the pane, the link
// list, the guide's menus, the title), searched without regard to case,
// copied as it is shown and written as its own bytes; File > "Code page..."
// with its list and preview, the choice remembered for the guide (and
// forgotten when another guide takes the file's place), --code-page, the
// open-guide dialog's titles, "Search the guide" and --find across code
// pages.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <filesystem>
#include <functional>

#include "app/app_fixture.h"
#include "guide/guide_reader.h"
#include "platform/core/layer.h"
#include "reading/bookmarks.h"
#include "reading/code_page_choice.h"
#include "reading/reading_store.h"
#include "resources/resource_ids.h"
#include "runtime/file_identity.h"
#include "search/entry_search.h"
#include "search/guide_search_window.h"
#include "support/code_page_text.h"
#include "view/shown_code_page.h"

// Failures print what the user sees.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

namespace fs = std::filesystem;
using G = GuideBuilder;

const char* const kTitle = "Справочник по памяти";
const std::vector<std::string> kPage = {
    "Функция выделяет блок ПАМЯТИ заданного размера и",
    "возвращает указатель на него; при ошибке возвращается ноль.",
    "┌────────┬──────────┐",
    "│Регистр │Значение  │",
    "└────────┴──────────┘",
};

// Indices of the entries of the Russian guide.
constexpr int kList = 1, kAllocate = 2, kFree = 3;

// A small reference in Russian: a menu, a list and two pages, the first
// with a table drawn in lines and a see-also reference.
G RussianGuide(const std::string& title = kTitle) {
    G g;
    g.Title(In866(title)).Credit(0, In866("Кодовая страница 866"));
    g.AddMenu(In866("Память"), {{In866("Выделение"), G::Ref(kAllocate)}, {In866("Освобождение"), G::Ref(kFree)}});
    g.AddShort({{In866("Выделение памяти"), G::Ref(kAllocate)}, {In866("Освобождение памяти"), G::Ref(kFree)}});
    std::vector<std::string> page;
    for (const std::string& line : kPage) page.push_back(In866(line));
    g.AddLong(page, {{In866("Освобождение"), G::Ref(kFree)}});
    g.AddLong({In866("Освобождает блок памяти, выделенный ранее.")});
    g.ChainInOrder();
    return g;
}

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

// The Qt widget that shows a window of the program.
QWidget* WidgetOf(HWND hwnd) {
    const pmlayer::Window* w = pmlayer::Find(hwnd);
    return w ? w->widget.data() : nullptr;
}

class CodePageTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        guide_ = RussianGuide();
        path_ = AbsolutePathOf(WriteGuide("russian.ng", guide_));
    }

    QPlainTextEdit* Pane() const { return ClientWidget()->findChild<QPlainTextEdit*>(); }
    QStringList PaneShown() const { return Pane()->toPlainText().split(QLatin1Char('\n')); }
    QStringList BarTexts() const {
        QStringList out;
        for (QAction* a : MainWindow()->menuBar()->actions()) out << a->text();
        return out;
    }
    QStringList LinkTexts() const {
        QStringList out;
        for (int i = 0; i < LinkListWidget()->count(); ++i) out << LinkListWidget()->item(i)->text();
        return out;
    }
    // The page with the table, from the list's first choice.
    void OpenPage() {
        PutCursorOnLine(0);
        PressKey(Qt::Key_Return);
        ASSERT_EQ(PaneShown().value(0), Q(kPage[0]));
    }
    // The state file, and a record of the Russian guide with this choice.
    std::string StatePath() const { return dir_.File("data/tomelens/reading-state"); }
    ReadingState Stored() const { return LoadReadingState(StatePath()).state; }
    const RecentGuide* StoredGuide() const {
        static ReadingState state;
        state = Stored();
        for (const RecentGuide& g : state.guides)
            if (g.path == path_) return &g;
        return nullptr;
    }
    void StoreChoice(int codePage, const Bytes& file) const {
        RecentGuide record;
        record.path = path_;
        record.title = In866(kTitle);
        const GuideHeader header = ParseGuideHeader(file.data(), file.size());
        NoteGuideCodePage(record, *FindCodePage(codePage), true, file.size(), header);
        fs::create_directories(dir_.File("data/tomelens"));
        WriteWholeFile(StatePath(), FormatReadingState(ReadingState{{}, {record}, {}}));
    }
    // File > "Code page...", with `act` run on the dialog.
    void RunCodePageDialog(const DialogAction& act) {
        WhenDialogShows(act);
        WinPostMsg(client_, WM_COMMAND, MPFROM2SHORT(kCmdCodePage, 0), MPFROM2SHORT(CMDSRC_MENU, FALSE));
        RunUntilIdle();
    }
    // Inside a dialog action: the modal dialog's own widgets.
    template <typename Widget>
    static Widget* InDialog() {
        QWidget* dialog = QApplication::activeModalWidget();
        return dialog ? dialog->findChild<Widget*>() : nullptr;
    }
    static LONG IndexOf(int codePage) {
        const auto pages = CodePages();
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (pages[i]->number == codePage) return static_cast<LONG>(i);
        return LIT_NONE;
    }

    G guide_;
    std::string path_;
};

TEST_F(CodePageTest, AGuideInRussianIsShownInTheCodePageFoundInItsText) {
    Start({"russian.ng"});
    EXPECT_EQ(ShownCodePage().number, 866);
    EXPECT_EQ(ShownCodePageSource(), CodePageSource::kFound);
    EXPECT_EQ(MainWindowTitle(), kTitle);
    EXPECT_EQ(PaneShown(), (QStringList{Q("Выделение памяти"), Q("Освобождение памяти"), QString()}));
    const QStringList bar = BarTexts();
    EXPECT_TRUE(bar.contains(Q("Память"))) << bar.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(bar.contains(QStringLiteral("&File"))) << "the program's own menus stay as they are";
    OpenPage();
    QStringList page;
    for (const std::string& line : kPage) page << Q(line);
    page << QString();
    EXPECT_EQ(PaneShown(), page);
    EXPECT_EQ(LinkTexts(), QStringList{Q("Освобождение")});
    // The program's windows keep 437; the guide's take 866.
    EXPECT_EQ(WinQueryWindowCp(PaneWindow()), 866u);
    EXPECT_EQ(WinQueryWindowCp(client_), 437u);
    // Shown in what it was found in, which the reading state tells for the title.
    const RecentGuide* stored = StoredGuide();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->codePage, 866);
    EXPECT_FALSE(stored->codePageChosen);
}

// F3 and F4: the typed text, converted into the guide's code page exactly,
// is found without regard to the case of its Cyrillic letters; a character
// the code page lacks is in no entry.
TEST_F(CodePageTest, TheSearchFindsTypedTextInItsCodePageFoldingCase) {
    Start({"russian.ng"});
    OpenPage();
    auto searchFor = [this](const char* utf8) {
        WhenDialogShows([utf8](HWND dialog) {
            WinSetWindowTextUtf8(WinWindowFromID(dialog, kSearchText), utf8);
            WinSendDlgItemMsg(dialog, kSearchFromTop, BM_SETCHECK, MPFROMSHORT(1), 0);
            ClickDialogButton(dialog, kSearchStart);
        });
        PressKey(Qt::Key_F3);
    };
    searchFor("памяти");
    EXPECT_EQ(Pane()->textCursor().selectedText(), Q("ПАМЯТИ"));
    EXPECT_STREQ(SearchText, In866("памяти").c_str());
    searchFor("блок é");
    EXPECT_EQ(Pane()->textCursor().selectedText(), Q("ПАМЯТИ")) << "nothing found, nothing changed";
    EXPECT_FALSE(SearchTextIsInCodePage());
    // The text marked in the pane is offered in the dialog as it shows.
    const LONG start = static_cast<LONG>(Q(kPage[0]).indexOf(Q("блок")));
    SetPaneSelection(start, start + 4);
    std::string offered;
    WhenDialogShows([&offered](HWND dialog) {
        char text[64] = {};
        WinQueryWindowTextUtf8(WinWindowFromID(dialog, kSearchText), sizeof text, text);
        offered = text;
        ClickDialogButton(dialog, kSearchCancel);
    });
    PressKey(Qt::Key_F3);
    EXPECT_EQ(offered, "блок");
}

// Ctrl+Ins puts what is shown on the clipboard; Alt+C writes the guide's
// own bytes to "Tomelens.tmp".
TEST_F(CodePageTest, CopiedAsItIsShownAndWrittenToTheFileAsTheGuidesBytes) {
    Start({"russian.ng"});
    OpenPage();
    const LONG end = static_cast<LONG>(Q(kPage[0]).size() + 1 + Q(kPage[1]).size());
    SetPaneSelection(0, end);
    PressKey(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), Q(kPage[0] + "\n" + kPage[1]));
    PressKey(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(ReadFileIfPresent(dir_.File("Tomelens.tmp")), In866(kPage[0]) + "\r\n" + In866(kPage[1]));
    // A printer file gets the bytes too.
    setenv("TOMELENS_PRINTER", dir_.File("printer.out").c_str(), 1);
    PressKey(Qt::Key_P, Qt::AltModifier);
    RunUntilIdle();
    for (int i = 0; i < 200 && !ReadFileIfPresent(dir_.File("printer.out")); ++i) {
        QTest::qWait(10);
        RunUntilIdle();
    }
    unsetenv("TOMELENS_PRINTER");
    EXPECT_EQ(ReadFileIfPresent(dir_.File("printer.out")), In866(kPage[0]) + "\r\n" + In866(kPage[1]));
}

// The dialog lists every code page by number and name, the one in use
// highlighted, "(found)" beside the one found; its preview shows the entry
// on show in the highlighted one. OK shows the guide in it and remembers it.
TEST_F(CodePageTest, TheDialogListsTheCodePagesPreviewsTheEntryAndOkShowsTheGuideInIt) {
    Start({"russian.ng"});
    OpenPage();
    EXPECT_FALSE(MenuItemDisabled(kCmdCodePage));
    std::vector<ListItem> items;
    LONG selected = LIT_NONE;
    QString preview866, preview437;
    RunCodePageDialog([&](HWND dialog) {
        items = DialogListItems(dialog, kCodePageList);
        selected = probe::ListSelection(WinWindowFromID(dialog, kCodePageList));
        preview866 = InDialog<QPlainTextEdit>()->toPlainText();
        SelectDialogListItem(dialog, kCodePageList, IndexOf(437));
        preview437 = InDialog<QPlainTextEdit>()->toPlainText();
        ClickDialogButton(dialog, kCodePageOk);
    });
    EXPECT_EQ(dialogsShown_, std::vector<std::string>{"Code page"});
    ASSERT_EQ(items.size(), CodePages().size());
    EXPECT_EQ(items[0].text, "437 English (United States)");
    EXPECT_EQ(items[static_cast<std::size_t>(IndexOf(866))].text, "866 Cyrillic (Russian) (found)");
    EXPECT_EQ(items[static_cast<std::size_t>(IndexOf(850))].text, "850 Western European");
    EXPECT_EQ(selected, IndexOf(866)) << "the code page in use";
    EXPECT_EQ(preview866.split(QLatin1Char('\n')).value(0), Q(kPage[0]));
    EXPECT_EQ(preview437.split(QLatin1Char('\n')).value(0), Q(CodePageToUtf8(Cp437(), In866(kPage[0]))));
    EXPECT_EQ(preview437.split(QLatin1Char('\n')).value(2), Q(kPage[2])) << "the lines are the same in both";

    // Shown in 437 now, at the same place, with the history as it was.
    EXPECT_EQ(ShownCodePage().number, 437);
    EXPECT_EQ(ShownCodePageSource(), CodePageSource::kChosen);
    EXPECT_EQ(PaneShown().value(0), preview437.split(QLatin1Char('\n')).value(0));
    EXPECT_EQ(LinkTexts(), QStringList{Q(CodePageToUtf8(Cp437(), In866("Освобождение")))});
    EXPECT_EQ(MainWindowTitle(), CodePageToUtf8(Cp437(), In866(kTitle)));
    EXPECT_TRUE(BarTexts().contains(Q(CodePageToUtf8(Cp437(), In866("Память")))));
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(PaneShown().value(0), Q(CodePageToUtf8(Cp437(), In866("Выделение памяти")))) << "Back to the list";
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(PaneShown().value(0), Q(CodePageToUtf8(Cp437(), In866("Выделение памяти")))) << "nothing before it";

    const RecentGuide* stored = StoredGuide();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->codePage, 437);
    EXPECT_TRUE(stored->codePageChosen);
    EXPECT_EQ(stored->chosenSize, guide_.Build().size());
    EXPECT_EQ(stored->chosenHeader, GuideHeaderDigest(CurrentGuide.header));
}

TEST_F(CodePageTest, CancelKeepsTheCodePageAndRemembersNothing) {
    Start({"russian.ng"});
    OpenPage();
    RunCodePageDialog([](HWND dialog) {
        SelectDialogListItem(dialog, kCodePageList, IndexOf(437));
        ClickDialogButton(dialog, kCodePageCancel);
    });
    EXPECT_EQ(ShownCodePage().number, 866);
    EXPECT_EQ(PaneShown().value(0), Q(kPage[0]));
    // Esc does the same; Enter in the list is OK.
    RunCodePageDialog([](HWND dialog) {
        SelectDialogListItem(dialog, kCodePageList, IndexOf(437));
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, kCodePageList));
        SendKeyToFocus(Qt::Key_Escape);
    });
    EXPECT_EQ(ShownCodePage().number, 866);
    const RecentGuide* stored = StoredGuide();
    ASSERT_NE(stored, nullptr);
    EXPECT_FALSE(stored->codePageChosen);
    RunCodePageDialog([](HWND dialog) {
        SelectDialogListItem(dialog, kCodePageList, IndexOf(855));
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, kCodePageList));
        SendKeyToFocus(Qt::Key_Return);
    });
    EXPECT_EQ(ShownCodePage().number, 855);
}

// At the next start the guide is shown in the code page chosen for it, as
// long as the file is the one it was chosen for.
TEST_F(CodePageTest, TheChoiceHoldsAtTheNextStart) {
    StoreChoice(437, guide_.Build());
    Start({"russian.ng"});
    EXPECT_EQ(ShownCodePage().number, 437);
    EXPECT_EQ(ShownCodePageSource(), CodePageSource::kChosen);
    EXPECT_EQ(PaneShown().value(0), Q(CodePageToUtf8(Cp437(), In866("Выделение памяти"))));
    EXPECT_EQ(MainWindowTitle(), CodePageToUtf8(Cp437(), In866(kTitle)));
    const RecentGuide* stored = StoredGuide();
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->codePageChosen) << "kept";
}

TEST_F(CodePageTest, AnotherGuideInTheFilesPlaceIsShownInItsOwnCodePageAgain) {
    StoreChoice(437, guide_.Build());
    // A new edition under the same name: another title, another size.
    WriteGuide("russian.ng", RussianGuide("Справочник по памяти, издание 2"));
    Start({"russian.ng"});
    EXPECT_EQ(ShownCodePage().number, 866);
    EXPECT_EQ(ShownCodePageSource(), CodePageSource::kFound);
    EXPECT_EQ(MainWindowTitle(), "Справочник по памяти, издание 2");
    const RecentGuide* stored = StoredGuide();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->codePage, 866);
    EXPECT_FALSE(stored->codePageChosen) << "the choice was for the file before";
}

// --code-page N gives every guide without a choice of its own that code
// page; a choice still holds.
TEST_F(CodePageTest, TheCommandLinesCodePageForGuidesWithoutAChoice) {
    Start({"--code-page", "855", "russian.ng"});
    EXPECT_EQ(ShownCodePage().number, 855);
    EXPECT_EQ(ShownCodePageSource(), CodePageSource::kGiven);
    EXPECT_EQ(PaneShown().value(0), Q(CodePageToUtf8(*FindCodePage(855), In866("Выделение памяти"))));
}

TEST_F(CodePageTest, AChoiceHoldsOverTheCommandLinesCodePage) {
    StoreChoice(437, guide_.Build());
    Start({"--code-page=855", "russian.ng"});
    EXPECT_EQ(ShownCodePage().number, 437);
    EXPECT_EQ(ShownCodePageSource(), CodePageSource::kChosen);
}

// "Open a guide" lists each guide's title, and shows its credits, in its
// own code page.
TEST_F(CodePageTest, TheOpenGuideDialogShowsEachGuideInItsOwnCodePage) {
    G english;
    english.Title("Caf\x82 cr\x8Ame").Credit(0, "Cr\x8Ame br\x96l\x82" "e");
    english.AddShort({{"Recipes", G::At(0)}});
    WriteGuide("english.ng", english);
    QStringList titles;
    QStringList credits;
    WhenDialogShows([](HWND) {});  // the credits are posted to the dialog
    WhenDialogShows([&](HWND dialog) {
        auto* list = InDialog<QListWidget>();
        for (int i = 0; i < list->count(); ++i) titles << list->item(i)->text();
        credits << qobject_cast<QLabel*>(WidgetOf(WinWindowFromID(dialog, kOpenGuideFirstCredit)))->text();
        SelectDialogListItem(dialog, kOpenGuideList, 1);
    });
    WhenDialogShows([&](HWND dialog) {
        credits << qobject_cast<QLabel*>(WidgetOf(WinWindowFromID(dialog, kOpenGuideFirstCredit)))->text();
        ClickDialogButton(dialog, kOpenGuideOpen);
    });
    Start();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Caf\u00E9 cr\u00E8me  (english.ng)"), Q(kTitle) + "  (russian.ng)"}));
    EXPECT_EQ(credits, (QStringList{QStringLiteral("Cr\u00E8me br\u00FBl\u00E9e"), Q("Кодовая страница 866")}));
    EXPECT_EQ(MainWindowTitle(), kTitle);
    EXPECT_EQ(ShownCodePage().number, 866);
}

// File > "Recent guides" and the "Recent guides" dialog show each title in
// the code page its guide was last shown in, beside the path as the system
// names it.
TEST_F(CodePageTest, RecentGuidesShowEachTitleInItsOwnCodePage) {
    RecentGuide english;
    english.path = dir_.File("caf\u00E9.ng");
    english.title = "Caf\x82 cr\x8Ame";
    english.codePage = 437;
    RecentGuide untold = english;
    untold.path = dir_.File("untold.ng");
    untold.codePage = 0;  // an older state's record: taken as 437
    fs::create_directories(dir_.File("data/tomelens"));
    WriteWholeFile(StatePath(), FormatReadingState(ReadingState{{}, {english, untold}, {}}));
    Start({"russian.ng"});
    const HWND file = probe::SubmenuOf(WinWindowFromID(frame_, FID_MENU), kFileMenu);
    auto* menu = qobject_cast<QMenu*>(WidgetOf(probe::SubmenuOf(file, kRecentGuidesMenu)));
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (QAction* a : menu->actions()) items << a->text();
    const QString gap = QStringLiteral("    ");
    EXPECT_EQ(items, (QStringList{QStringLiteral("&1 ") + Q(kTitle) + gap + Q(path_),
                                  QStringLiteral("&2 Caf\u00E9 cr\u00E8me") + gap + Q(english.path),
                                  QStringLiteral("&3 Caf\u00E9 cr\u00E8me") + gap + Q(untold.path)}));

    QStringList listed;
    WhenDialogShows([](HWND dialog) { ClickDialogButton(dialog, kOpenGuideRecent); });
    WhenDialogShows([&](HWND dialog) {
        auto* list = InDialog<QListWidget>();
        for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
        ClickDialogButton(dialog, kRecentGuidesCancel);
    });
    WinPostMsg(client_, WM_COMMAND, MPFROM2SHORT(kCmdOpen, 0), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    RunUntilIdle();
    EXPECT_EQ(listed, (QStringList{Q(kTitle) + " (" + Q(path_) + ")",
                                   QStringLiteral("Caf\u00E9 cr\u00E8me (") + Q(english.path) + ")",
                                   QStringLiteral("Caf\u00E9 cr\u00E8me (") + Q(untold.path) + ")"}));
}

// A bookmark of the Russian guide is offered its name, and listed in the
// Bookmarks menu and in "Edit bookmarks", as the guide shows its text.
TEST_F(CodePageTest, BookmarksAreNamedAndListedAsTheGuideShowsItsText) {
    Start({"russian.ng"});
    QStringList offered;
    const auto addBookmark = [&] {
        WhenDialogShows([&](HWND dialog) {
            offered << InDialog<QLineEdit>()->text();
            ClickDialogButton(dialog, kBookmarkNameOk);
        });
        PressKey(Qt::Key_D, Qt::ControlModifier);
    };
    addBookmark();
    OpenPage();
    addBookmark();
    EXPECT_EQ(offered, (QStringList{Q(kTitle), Q(kPage[0])})) << "the title, then the page's first line";
    const std::vector<Bookmark> stored = LoadBookmarks(dir_.File("data/tomelens/bookmarks.xbel")).bookmarks;
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].name, kTitle);
    EXPECT_EQ(stored[1].name, kPage[0]);
    EXPECT_EQ(stored[1].guideTitle, kTitle);

    PressKey(Qt::Key_B, Qt::AltModifier, QStringLiteral("b"));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList items;
    QAction* edit = nullptr;
    for (QAction* a : menu->actions()) {
        const uint id = a->data().toUInt();
        if (id >= kCmdFirstBookmark && id <= kCmdLastBookmark) items << a->text();
        if (id == kCmdEditBookmarks) edit = a;
    }
    EXPECT_EQ(items, (QStringList{Q(kTitle), Q(kPage[0])}));
    ASSERT_NE(edit, nullptr);

    QStringList listed;
    WhenDialogShows([&](HWND dialog) {
        auto* list = InDialog<QListWidget>();
        for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
        ClickDialogButton(dialog, kEditBookmarksCancel);
    });
    edit->trigger();
    menu->close();
    RunUntilIdle();
    EXPECT_EQ(listed, (QStringList{Q(kTitle) + "  (" + Q(kTitle) + ")", Q(kPage[0]) + "  (" + Q(kTitle) + ")"}));
}

// "Search the guide" in all guides of the folder: each guide in its own code
// page, so one text finds Russian and English lines alike, each place shown
// as its guide shows it; a guide whose code page lacks a character of the
// text is told.
TEST_F(CodePageTest, SearchingAllGuidesFindsEachInItsOwnCodePage) {
    G english;
    english.Title("Memory");
    english.AddShort({{"Blocks", G::Ref(1)}});
    english.AddLong({"A block of memory", "caf\x82"});
    WriteGuide("english.ng", english);
    Start({"russian.ng"});
    auto search = [this](const char* utf8, bool regularExpression) {
        PressKey(Qt::Key_F3, Qt::ShiftModifier);
        ASSERT_NE(GuideSearchWindow(), NULLHANDLE);
        WinSendDlgItemMsg(GuideSearchWindow(), kGuideSearchAllGuides, BM_CLICK, MPFROMSHORT(TRUE), 0);
        WinSendDlgItemMsg(GuideSearchWindow(), kGuideSearchRegularExpression, BM_SETCHECK,
                          MPFROMSHORT(regularExpression ? 1 : 0), 0);
        RunUntilIdle();
        WinSetWindowTextUtf8(WinWindowFromID(GuideSearchWindow(), kGuideSearchText), utf8);
        WinSendDlgItemMsg(GuideSearchWindow(), kGuideSearchStart, BM_CLICK, MPFROMSHORT(TRUE), 0);
        for (int i = 0; i < 1000 && (RunUntilIdle(), GuideSearchBusy()); ++i) QTest::qWait(5);
    };
    // The guides are searched at once: their places come in either order.
    auto rows = [] {
        QStringList out;
        auto* list = qobject_cast<QListWidget*>(WidgetOf(WinWindowFromID(GuideSearchWindow(), kGuideSearchResults)));
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        out.sort();
        return out;
    };
    auto countLine = [] {
        return qobject_cast<QLabel*>(WidgetOf(WinWindowFromID(GuideSearchWindow(), kGuideSearchCount)))->text();
    };
    // The Russian word and the English one, found each in its own guide;
    // 437 has no "б", which the count line tells.
    search("БЛОК|BLOCK", true);
    QStringList expected{QStringLiteral("Memory \u2502 Blocks \u2502 1: Blocks"),
                         QStringLiteral("Memory \u2502 A block of memory \u2502 1: A block of memory"),
                         Q(std::string(kTitle) + " │ " + kPage[0] + " │ 1: " + kPage[0]),
                         Q(std::string(kTitle) + " │ Освобождает блок памяти, выделенный ранее. │ 1: "
                                                 "Освобождает блок памяти, выделенный ранее.")};
    expected.sort();
    EXPECT_EQ(rows(), expected);
    EXPECT_TRUE(countLine().endsWith(QStringLiteral("Guides whose code page has no \"\u0411\": 1; it is in none of their lines.")))
        << countLine().toStdString();
    search("café", false);
    EXPECT_EQ(rows(), QStringList{QStringLiteral("Memory \u2502 A block of memory \u2502 2: caf\u00E9")});
    EXPECT_TRUE(countLine().endsWith(QStringLiteral("Guides whose code page has no \"\u00E9\": 1; it is in none of their lines.")))
        << countLine().toStdString();

    // The guide on show alone, in the code page it is shown in.
    WinSendDlgItemMsg(GuideSearchWindow(), kGuideSearchThisGuide, BM_CLICK, MPFROMSHORT(TRUE), 0);
    WinSendDlgItemMsg(GuideSearchWindow(), kGuideSearchStart, BM_CLICK, MPFROMSHORT(TRUE), 0);
    for (int i = 0; i < 1000 && (RunUntilIdle(), GuideSearchBusy()); ++i) QTest::qWait(5);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(countLine().endsWith(
        QStringLiteral("Code page 866 Cyrillic (Russian) has no \"\u00E9\": it is in no line of this guide.")))
        << countLine().toStdString();
}

// tomelens --find: the text converted for each guide's own code page.
TEST_F(CodePageTest, FindLooksTheTextUpAmongTheChoicesInTheGuidesCodePage) {
    Start({"--find", "освобождение ПАМЯТИ", "russian.ng"});
    for (int i = 0; i < 1000 && PaneShown().value(0) != Q("Освобождает блок памяти, выделенный ранее."); ++i) {
        RunUntilIdle();
        QTest::qWait(5);
    }
    EXPECT_EQ(PaneShown().value(0), Q("Освобождает блок памяти, выделенный ранее."));
    EXPECT_EQ(GuideSearchWindow(), NULLHANDLE) << "one choice reads it: no window";
}

// A search text stands for characters: taken in a guide of one code page,
// it finds the same characters in a guide shown in another.
TEST_F(CodePageTest, TheSearchTextFollowsTheCodePageOfTheGuideOnShow) {
    Start({"russian.ng"});
    OpenPage();
    const LONG start = static_cast<LONG>(Q(kPage[0]).indexOf(Q("блок")));
    SetPaneSelection(start, start + 4);
    TakeSelectionAsSearchText(PaneWindow());
    ASSERT_STREQ(SearchText, In866("блок").c_str());
    // The guide in 855, which has the same letters at other bytes.
    RunCodePageDialog([](HWND dialog) {
        SelectDialogListItem(dialog, kCodePageList, IndexOf(855));
        ClickDialogButton(dialog, kCodePageOk);
    });
    ASSERT_EQ(ShownCodePage().number, 855);
    FollowShownCodePage();
    EXPECT_STREQ(SearchText, InCodePage(855, "блок").c_str());
    // In 437 the letters are lacking: the text finds nothing there.
    RunCodePageDialog([](HWND dialog) {
        SelectDialogListItem(dialog, kCodePageList, IndexOf(437));
        ClickDialogButton(dialog, kCodePageOk);
    });
    SetPaneSelection(0, 0);
    RunSearch(PaneWindow());
    EXPECT_FALSE(SearchTextIsInCodePage());
    EXPECT_EQ(PaneSelection().anchor, PaneSelection().cursor) << "nothing found";
}

}  // namespace
