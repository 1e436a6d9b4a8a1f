// A daily reader's keys and mouse in the viewer: zoom (Ctrl+plus, Ctrl+=,
// Ctrl+minus, Ctrl+0, Ctrl with the wheel), every match of a search marked,
// the text's context menu, the guide's menus on Alt and their first letter,
// a guide file dropped on the window, and an entry opened in a new window.
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/app_fixture.h"
#include "app/client_window.h"
#include "app/new_window.h"
#include "app/sample_guide.h"
#include "options/font_list.h"
#include "options/font_zoom.h"
#include "options/options_profile.h"
#include "platform/core/layer.h"
#include "resources/resource_ids.h"
#include "search/entry_search.h"
#include "view/history.h"
#include "view/navigation.h"
#include "view/viewer_handles.h"

namespace {

// Null both when no popup is open and when the popup on top is not a QMenu, so a caller can test
// for "no menu" with a plain null check.
QMenu* ShownPopup() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

// Finds an item by the command id kept in the action's data. An action without data, such as a
// plain separator, reads as 0, so 0 is no id to look up here.
QAction* ActionOf(QMenu* menu, USHORT id) {
    for (QAction* a : menu->actions())
        if (a->data().toUInt() == id) return a;
    return nullptr;
}

// Drives the viewer through the Qt widgets behind its windows and checks the result through window
// messages and the fixture's queries. The helpers that send an event themselves end with
// RunUntilIdle, so that work the event only queued is done before a test looks.
class ReaderKeysTest : public AppFixture {
protected:
    // The program for new windows is set through a free function, not held in the fixture object,
    // so it is cleared here; otherwise a script set by one test would still be set for the next
    // one in the same process.
    void TearDown() override {
        SetNewWindowProgram("");
        AppFixture::TearDown();
    }

    // Follows line `line` of the entry on show, with the Enter key.
    void Follow(LONG line) {
        PutCursorOnLine(line);
        PressKey(Qt::Key_Return);
    }

    // The options go before the file name on the command line. sample_ is filled first, since
    // tests later ask its builder for entry offsets. A failed ASSERT leaves only this helper, not
    // the test that called it.
    void StartWithSample(const std::vector<std::string>& options = {}) {
        sample_ = MakeSampleGuide("Sample guide");
        WriteGuide("sample.ng", sample_.builder);
        std::vector<std::string> args = options;
        args.push_back("sample.ng");
        Start(args);
        ASSERT_EQ(PaneLines(), kContentsLines);
    }

    // Looks the widget up again at each call. Neither the window found nor the cast is checked, so
    // it may be called only after Start has made the pane, and the pane's widget must be a
    // QPlainTextEdit.
    QPlainTextEdit* Pane() const { return static_cast<QPlainTextEdit*>(pmlayer::Find(PaneWindow())->widget.data()); }
    FATTRS PaneFont() const {
        FATTRS fa{};
        // The caller states the size of the structure before the query, as FATTRS requires; the
        // rest is filled in through the pointer.
        fa.usRecordLength = sizeof fa;
        WinSendMsg(PaneWindow(), MLM_QUERYFONT, MPFROMP(&fa), 0);
        return fa;
    }
    int PanePoints() const { return Pane()->font().pointSize(); }

    // The delta goes in as the angle delta, in which 120 is one notch of an ordinary wheel: -120 *
    // 5 is five notches towards the reader, delivered as a single event. The pixel delta is left
    // empty.
    void CtrlWheel(int delta) {
        QWidget* viewport = Pane()->viewport();
        const QPointF at(30, 30);
        QWheelEvent e(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &e);
        RunUntilIdle();
    }

    // Asks for mark 0, 1, 2 and so on until one comes back with length 0, which ends the list. The
    // reply carries the length while the start is written through the pointer, so each pair is
    // (start, length) in characters.
    std::vector<std::pair<LONG, LONG>> Marks() const {
        std::vector<std::pair<LONG, LONG>> out;
        for (LONG i = 0;; ++i) {
            IPT start = -1;
            const LONG length = LONGFROMMR(WinSendMsg(PaneWindow(), MLM_QUERYMARKS, MPFROMLONG(i), MPFROMP(&start)));
            if (length == 0) return out;
            out.emplace_back(start, length);
        }
    }

    // Asks for the context menu as a right click on the pane's line does.
    QMenu* ContextMenu(QContextMenuEvent::Reason reason = QContextMenuEvent::Mouse) {
        QWidget* viewport = Pane()->viewport();
        const QPoint at(30, 10);
        QContextMenuEvent e(reason, at, viewport->mapToGlobal(at));
        // Qt gives a mouse request to the viewport under the pointer but a keyboard request to the
        // widget with the focus, so the two reasons are sent to different widgets.
        QApplication::sendEvent(reason == QContextMenuEvent::Mouse ? viewport : static_cast<QWidget*>(Pane()), &e);
        RunUntilIdle();
        return ShownPopup();
    }

    void Choose(QMenu* menu, USHORT id) {
        QAction* action = ActionOf(menu, id);
        ASSERT_NE(action, nullptr) << id;
        // Triggering an action from code does not close its menu, as a real click would, so the
        // menu is closed by hand. Only then does RunUntilIdle carry out what the command queued.
        action->trigger();
        menu->close();
        RunUntilIdle();
    }

    // Drops `data` on the main window as a file manager does.
    void Drop(QMimeData& data) {
        // The enter event has to come first and be accepted, since a drop follows only an accepted
        // drag. Both events merely point at `data`, which stays the caller's and must outlive this
        // call.
        QMainWindow* main = MainWindow();
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(main, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(main, &drop);
        RunUntilIdle();
    }

    SampleGuide sample_;
};

// ---- Zoom -------------------------------------------------------------------------------

TEST_F(ReaderKeysTest, ZoomStepsInOutAndBackAndSaveOptionsKeepsTheSize) {
    StartWithSample();
    ASSERT_NE(ChosenFont, nullptr);
    // The steps are measured from the size chosen at the start, so the test does not depend on
    // which size that is. ChosenFont stays the reference while the zoom changes only the font
    // shown.
    const int chosen = ChosenFont->pointSize;
    ASSERT_EQ(PanePoints(), chosen);
    // Ctrl+= and Ctrl+plus are separate key events, the second with Shift as on keyboards where
    // plus is the shifted equals sign. Each must zoom in by one step.
    PressKey(Qt::Key_Equal, Qt::ControlModifier, QStringLiteral("="));
    EXPECT_EQ(PanePoints(), chosen + 1);
    PressKey(Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("+"));
    EXPECT_EQ(PanePoints(), chosen + 2);
    PressKey(Qt::Key_Minus, Qt::ControlModifier, QStringLiteral("-"));
    EXPECT_EQ(PanePoints(), chosen + 1);
    // The font is one the dialog offers: its sizes, exactly.
    EXPECT_EQ(PaneFont().lMatch, ShownFont()->attributes.lMatch);
    PressKey(Qt::Key_0, Qt::ControlModifier, QStringLiteral("0"));
    EXPECT_EQ(PanePoints(), chosen);
    // The wheel with Ctrl follows the same steps, and stops at the smallest.
    CtrlWheel(120);
    EXPECT_EQ(PanePoints(), chosen + 1);
    // More notches than there may be steps left: the size has to stop at 10 points and not go
    // below it. The three notches up that follow show that zooming still works from that end.
    CtrlWheel(-120 * 5);
    EXPECT_EQ(PanePoints(), 10);
    CtrlWheel(120 * 3);
    const int shown = PanePoints();
    EXPECT_GT(shown, 10);
    PressKey(Qt::Key_V, Qt::ControlModifier);
    OptionsRecord stored{};
    ReadOptions(NULLHANDLE, &stored);
    // The size comes from the zoomed font but the face from the chosen one: zooming changes the
    // size that is saved and leaves the face alone.
    EXPECT_EQ(stored.pointSize, shown) << "Save Options saves the size shown";
    EXPECT_STREQ(stored.faceName, ChosenFont->attributes.szFacename);
}

// Box drawing stays cell-exact at every step: a vertical line over five
// lines of a table shows as one unbroken column of pixels.
TEST_F(ReaderKeysTest, BoxLinesJoinAtEverySizeZoomGoesThrough) {
    GuideBuilder g;
    g.Title("Boxes");
    g.AddShort({{"Table", GuideBuilder::Ref(1)}});
    // Three vertical lines, at the left, the middle and the right, run through all five rows. The
    // corners and junctions in the first and last rows carry them only from or to the middle of
    // the cell.
    g.AddLong({"\xDA\xC4\xC4\xC2\xC4\xC4\xBF", "\xB3  \xB3  \xB3", "\xC3\xC4\xC4\xC5\xC4\xC4\xB4", "\xB3  \xB3  \xB3",
               "\xC0\xC4\xC4\xC1\xC4\xC4\xD9"});
    WriteGuide("boxes.ng", g);
    Start({"boxes.ng"});
    Follow(0);
    // Goes down to the smallest size first; ZoomFont returns false once there is no further step.
    // The loop below then climbs until the same answer comes at the top, so it sees each size in
    // between once.
    while (ZoomFont(TextPaneWindow, -1)) {
    }
    int sizes = 0;
    do {
        RunUntilIdle();
        ++sizes;
        const QImage image = Pane()->viewport()->grab().toImage();
        const QColor text = Pane()->palette().color(QPalette::Text);
        const int lineHeight = static_cast<int>(Pane()->fontMetrics().height());
        // Measures from just below the middle of the first row to just above the middle of the
        // fifth, because the corners fill only half a cell. With a margin of 4 and a line height
        // of 16, top is 4 + 8 + 1 = 13 and bottom is 13 + 64 - 2 = 75, one pixel short of the
        // fifth row's middle at 76.
        const int top = static_cast<int>(Pane()->document()->documentMargin()) + lineHeight / 2 + 1;
        const int bottom = top + 4 * lineHeight - 2;
        int columns = 0;
        for (int x = 0; x < image.width(); ++x) {
            bool whole = true;
            // A column counts only if each pixel in it has exactly the text colour, so one gap
            // between two rows, or one blended pixel, rules it out. Lines thicker than a pixel
            // give more than one column, hence "at least 3" below.
            for (int y = top; y <= bottom && whole; ++y) whole = image.pixelColor(x, y).rgb() == text.rgb();
            if (whole) ++columns;
        }
        EXPECT_GE(columns, 3) << "at " << PanePoints() << " points the three verticals are broken";
    } while (ZoomFont(TextPaneWindow, 1));
    EXPECT_GE(sizes, 5);
}

// ---- Every match marked ------------------------------------------------------------------

TEST_F(ReaderKeysTest, F3MarksEveryMatchAndAnotherEntryTakesTheMarksAway) {
    GuideBuilder g;
    g.Title("Needles");
    g.AddShort({{"Hay", GuideBuilder::Ref(1)}});
    g.AddLong({"needle one, Needle two", "and NEEDLE three"});
    WriteGuide("needles.ng", g);
    Start({"needles.ng"});
    Follow(0);
    // The handler is set before F3 is pressed, because the search dialog runs inside that key
    // press and has to be answered there.
    WhenDialogShows([](HWND dialog) {
        WinSetDlgItemText(dialog, kSearchText, "needle");
        ClickDialogButton(dialog, kSearchStart);
    });
    PressKey(Qt::Key_F3);
    // Offsets run through the whole text with a line break as one character: "needle one, " is 12
    // long, the first line is 22, so the second starts at 23 and its NEEDLE, after "and ", at 27.
    // Case makes no difference to the search.
    const std::vector<std::pair<LONG, LONG>> all{{0, 6}, {12, 6}, {27, 6}};
    EXPECT_EQ(Marks(), all);
    EXPECT_EQ(PaneSelection().anchor, 0);
    EXPECT_EQ(PaneSelection().cursor, 6);
    PressKey(Qt::Key_F4);
    EXPECT_EQ(PaneSelection().anchor, 12) << "the match found is the selection";
    EXPECT_EQ(Marks(), all);
    PressKey(Qt::Key_Escape);
    EXPECT_TRUE(Marks().empty()) << "another entry on show";
}

// ---- The context menu ---------------------------------------------------------------

TEST_F(ReaderKeysTest, TheTextsContextMenuOffersWhatCanBeDoneNow) {
    StartWithSample();
    QMenu* menu = ContextMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<std::pair<USHORT, bool>> items;
    // Separators are skipped, so the comparison fixes the order, the ids and the enabled state of
    // the commands but not how they are grouped.
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) items.emplace_back(static_cast<USHORT>(a->data().toUInt()), a->isEnabled());
    EXPECT_EQ(items, (std::vector<std::pair<USHORT, bool>>{{kCmdCopy, false},
                                                            {kCmdSearch, true},
                                                            {kCmdBack, false},
                                                            {kCmdForward, false},
                                                            {kCmdCopyAddress, true},
                                                            {kCmdAddBookmark, true},
                                                            {kCmdOpenInNewWindow, true}}));
    menu->close();
    // Down one link, marked text: Back and Copy can be chosen.
    Follow(0);
    // Copy depends on marked text and Back on an earlier entry, so both are set up before the menu
    // is asked for again. The menu is made to show the state at the moment it opens.
    SetPaneSelection(0, 5);
    menu = ContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(ActionOf(menu, kCmdCopy)->isEnabled());
    EXPECT_TRUE(ActionOf(menu, kCmdBack)->isEnabled());
    Choose(menu, kCmdBack);
    EXPECT_EQ(PaneLines(), kContentsLines);
    menu = ContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(ActionOf(menu, kCmdForward)->isEnabled()) << "Back left an entry";
    Choose(menu, kCmdForward);
    EXPECT_EQ(PaneLines(), kAlphaLines);
}

TEST_F(ReaderKeysTest, TheMenuKeyOpensTheContextMenuWithItsFirstItemHighlighted) {
    StartWithSample();
    QMenu* menu = ContextMenu(QContextMenuEvent::Keyboard);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->activeAction(), nullptr);
    EXPECT_EQ(menu->activeAction()->data().toUInt(), kCmdSearch) << "Copy is disabled: nothing is marked";
    menu->close();
}

TEST_F(ReaderKeysTest, ARightClickOverTheStripStaysBack) {
    StartWithSample();
    Follow(0);
    // The point lies 20 to the right of the link list, outside the list and the text. There a
    // right click goes back at once, and no popup may be left open.
    ClickClient(Qt::RightButton, kLinkListX + kLinkListWidth + 20, 30);
    EXPECT_EQ(PaneLines(), kContentsLines);
    EXPECT_EQ(ShownPopup(), nullptr);
}

// ---- The guide's menus on Alt --------------------------------------------------------------

TEST_F(ReaderKeysTest, AltAndTheFirstLetterOpenTheGuidesMenu) {
    StartWithSample();
    PressKey(Qt::Key_T, Qt::AltModifier, QStringLiteral("t"));
    QMenu* open = ShownPopup();
    ASSERT_NE(open, nullptr) << "Alt+T opens Topics";
    EXPECT_EQ(open->title(), QStringLiteral("&Topics"));
    // Return goes to the popup itself and chooses the item highlighted when the menu opened, here
    // the one that leads to the Alpha entry.
    QTest::keyClick(open, Qt::Key_Return);
    RunUntilIdle();
    EXPECT_EQ(PaneLines(), kAlphaLines);
}

TEST_F(ReaderKeysTest, AnAltKeyOfTheProgramKeepsItsLetter) {
    SampleGuide s = MakeSampleGuide("Letters", 0);
    s.builder.AddMenu("Syntax", {{"Alpha", GuideBuilder::Ref(s.alpha)}});
    s.builder.AddMenu("Files", {{"Beta", GuideBuilder::Ref(s.beta)}});
    s.builder.MenuCount(2);
    WriteGuide("letters.ng", s.builder);
    Start({"letters.ng"});
    // Alt+S searches, and "~File" has F: neither menu takes a letter.
    const std::vector<MenuEntry> bar = ActionBar();
    ASSERT_GE(bar.size(), 3u);
    // A letter taken as a mnemonic would show as a "~" in the text, so the bare names prove that
    // none was given. The guide's own menus begin at index 1, after File.
    EXPECT_EQ(bar[1].text, "Syntax");
    EXPECT_EQ(bar[2].text, "Files");
}

// ---- Dropped files -----------------------------------------------------------------------

TEST_F(ReaderKeysTest, AGuideDroppedOnTheWindowOpensAndBackReturns) {
    StartWithSample();
    // Leaves the contents first, so that Back has a place to return to that differs from where a
    // guide opens. Both guides have the same contents lines, which is why the title is checked as
    // well.
    Follow(0);
    WriteGuide("dropped.ng", MakeSampleGuide("Dropped guide").builder);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir_.File("dropped.ng")))});
    Drop(data);
    EXPECT_EQ(FrameTitle(), "Dropped guide");
    EXPECT_EQ(PaneLines(), kContentsLines);
    EXPECT_TRUE(unexpectedDialogs_.empty());
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(FrameTitle(), "Sample guide");
    EXPECT_EQ(PaneLines(), kAlphaLines);
}

TEST_F(ReaderKeysTest, AnythingElseDroppedIsRefusedWithTheReason) {
    StartWithSample();
    dir_.Write("notes.txt", Bytes{'h', 'i'});
    struct Case {
        const char* name;
        QList<QUrl> urls;
        QString text;
        const char* said;
    };
    // Each case names what is dropped and a part of the message expected for it. In "two files"
    // one of the pair is a good guide, and the drop is still refused for the number of files.
    const Case cases[] = {
        {"no guide", {QUrl::fromLocalFile(QString::fromStdString(dir_.File("notes.txt")))}, {}, "is not a guide file"},
        {"a folder", {QUrl::fromLocalFile(QString::fromStdString(dir_.path()))}, {}, "is not a guide file"},
        {"gone", {QUrl::fromLocalFile(QString::fromStdString(dir_.File("gone.ng")))}, {}, "was not found"},
        {"a link elsewhere", {QUrl(QStringLiteral("https://example.org/guide.ng"))}, {}, "not a file on this computer"},
        {"text", {}, QStringLiteral("printf"), "It is text"},
        {"two files",
         {QUrl::fromLocalFile(QString::fromStdString(dir_.File("sample.ng"))),
          QUrl::fromLocalFile(QString::fromStdString(dir_.File("notes.txt")))},
         {},
         "These are 2 files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        // The box appears while Drop is running, so its handler must be in place before. If no box
        // came, `text` would stay empty and the search for the reason would fail.
        WhenDialogShows([&](HWND box) {
            text = DialogItemText(box, MBID_TEXT);
            ClickDialogButton(box, DID_OK);
        });
        QMimeData data;
        // Only what the case has is set, so the "text" case carries no list of addresses, not even
        // an empty one. Drop also checks that the drag is accepted: the refusal comes after the
        // drop, with its reason.
        if (!c.urls.isEmpty()) data.setUrls(c.urls);
        if (!c.text.isEmpty()) data.setText(c.text);
        Drop(data);
        EXPECT_NE(text.find(c.said), std::string::npos) << text;
        EXPECT_EQ(FrameTitle(), "Sample guide");
    }
    EXPECT_TRUE(unexpectedDialogs_.empty());
}

// ---- A new window ----------------------------------------------------------------------

class NewWindowTest : public ReaderKeysTest {
protected:
    // A program in the viewer's place that writes the words it was given.
    void SetUp() override {
        ReaderKeysTest::SetUp();
        program_ = dir_.File("viewer.sh");
        // The script writes each argument on a line of its own and appends, so the file keeps the
        // starts of the whole test. The expected strings therefore grow from check to check.
        WriteWholeFile(program_, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + dir_.File("started") + "'\n");
        ASSERT_EQ(::chmod(program_.c_str(), 0755), 0);
        SetNewWindowProgram(program_);
    }
    // The words of the starts so far, one a line; waits a little for them.
    std::string Started(std::size_t lines) {
        for (int i = 0; i < 500; ++i) {
            const std::string text = ReadWholeFile(dir_.File("started"));
            if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= lines) return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return ReadWholeFile(dir_.File("started"));
    }
    std::string Address(int entry) const {
        return "tomelens://" + dir_.File("sample.ng") + "#" + std::to_string(sample_.builder.OffsetOf(entry));
    }
    std::string program_;
};

TEST_F(NewWindowTest, CtrlNShiftEnterAndTheMouseOpenEntriesInANewWindow) {
    StartWithSample();
    PressKey(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Started(1), Address(sample_.contents) + "\n") << "the entry on show";
    PutCursorOnLine(1);
    PressKey(Qt::Key_Return, Qt::ShiftModifier, QStringLiteral("\r"));
    EXPECT_EQ(PaneLines(), kContentsLines) << "this window stays where it is";
    QPlainTextEdit* pane = Pane();
    // Blocks count from 0, so block 2 is the third line. The click point is taken from the cursor
    // rectangle there, which keeps it right at any font size.
    const QPoint third = pane->cursorRect(QTextCursor(pane->document()->findBlockByNumber(2))).center();
    QTest::mouseClick(pane->viewport(), Qt::MiddleButton, Qt::NoModifier, third);
    RunUntilIdle();
    EXPECT_EQ(Started(3), Address(sample_.contents) + "\n" + Address(sample_.beta) + "\n" + Address(sample_.list) + "\n");
    // A see-also reference with the middle button.
    Follow(0);
    QListWidget* list = LinkListWidget();
    ASSERT_NE(list, nullptr);
    QTest::mouseClick(list->viewport(), Qt::MiddleButton, Qt::NoModifier, list->visualItemRect(list->item(0)).center());
    RunUntilIdle();
    // Cuts out the last line: the search backwards starts at size - 2 to pass over the final line
    // break. In "a\nb\n" it starts at 2, finds the break at 1 and leaves "b\n".
    EXPECT_EQ(Started(4).substr(Started(4).rfind('\n', Started(4).size() - 2) + 1), Address(sample_.beta) + "\n");
    EXPECT_EQ(PaneLines(), kAlphaLines);
}

// The code page given for guides without a choice holds in the new window.
TEST_F(NewWindowTest, TheCodePageGivenGoesToTheNewWindow) {
    StartWithSample({"--code-page=866"});
    PressKey(Qt::Key_N, Qt::ControlModifier);
    // Waits for two lines from a single start, since the option and the address are separate
    // arguments. The option comes before the address.
    EXPECT_EQ(Started(2), "--code-page=866\n" + Address(sample_.contents) + "\n");
}

// A click on a line takes that line, wherever the focus is.
TEST_F(NewWindowTest, AMiddleClickTakesTheLineClickedWhereverTheFocusIs) {
    StartWithSample();
    WinSetFocus(HWND_DESKTOP, LinkListWindow);
    QPlainTextEdit* pane = Pane();
    const QPoint third = pane->cursorRect(QTextCursor(pane->document()->findBlockByNumber(2))).center();
    QTest::mouseClick(pane->viewport(), Qt::MiddleButton, Qt::NoModifier, third);
    RunUntilIdle();
    EXPECT_EQ(Started(1), Address(sample_.list) + "\n");
}

TEST_F(NewWindowTest, TheContextMenusOpenInNewWindowTakesTheChoiceOrThePage) {
    StartWithSample();
    // The menu is asked for near the top of the pane while the cursor is on the third line; the
    // entry expected is the one the cursor's line leads to.
    PutCursorOnLine(2);
    QMenu* menu = ContextMenu();
    ASSERT_NE(menu, nullptr);
    Choose(menu, kCmdOpenInNewWindow);
    EXPECT_EQ(Started(1), Address(sample_.list) + "\n");
}

TEST_F(NewWindowTest, AProgramThatDoesNotStartIsTold) {
    StartWithSample();
    // Replaces the script that SetUp installed with a path where nothing exists. The message must
    // name that path as well as say that no window was opened.
    SetNewWindowProgram(dir_.File("no such program"));
    std::string text;
    WhenDialogShows([&](HWND box) {
        text = DialogItemText(box, MBID_TEXT);
        ClickDialogButton(box, DID_OK);
    });
    PressKey(Qt::Key_N, Qt::ControlModifier);
    EXPECT_NE(text.find("No new window was opened"), std::string::npos) << text;
    EXPECT_NE(text.find("no such program"), std::string::npos) << text;
}

}  // namespace
