// Finding guides and keeping bookmarks, as a reader does it: the open-guide
// dialog's file names, its folder line and "Folder...", credits in the
// pane's face; Ctrl+D with the name offered, the Bookmarks menu, a bookmark
// whose guide has gone, Edit bookmarks, and a bookmarks file the viewer
// cannot keep as it is.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "app/app_fixture.h"
#include "app/sample_guide.h"
#include "dialogs/guide_name_table.h"
#include "platform/core/layer.h"
#include "reading/bookmark_dialogs.h"
#include "reading/bookmarks.h"
#include "resources/resource_ids.h"
#include "runtime/current_directory.h"
#include "support/temp_file.h"
#include "view/viewer_handles.h"

namespace {

// Each test queues its dialog steps with WhenDialogShows, then sends the key, menu choice or Start
// that brings the dialog up, and checks the pane, the menu and the bookmarks file afterwards. The
// steps run in the order they were queued, and a step may meet the same dialog as the one before
// it, still open. StartWithSample fills sample_, whose builder gives the offsets that bookmarks
// are made from and compared with. Tests also write bookmarks_ directly while the viewer runs,
// which stands for another viewer's change. The last test needs no viewer and calls the name
// shortener by itself.
QMenu* ShownPopup() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

// Looks through the menu's own actions, not those of submenus, and gives the first match or
// nullptr. An action without data reads as 0, so 0 is no use as an id here.
QAction* ActionOf(QMenu* menu, USHORT id) {
    for (QAction* a : menu->actions())
        if (a->data().toUInt() == id) return a;
    return nullptr;
}

class ReaderFilesTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // This is only the path; nothing is created here. DamagedBookmarks makes the two
        // directories itself because it writes the file before the viewer starts.
        bookmarks_ = dir_.File("data/tomelens/bookmarks.xbel");
    }

    // sample_ is kept so that a test can ask for the offsets of alpha and beta later. The ASSERT
    // leaves only this helper when it fails, so the test that called it goes on.
    void StartWithSample() {
        sample_ = MakeSampleGuide("Sample guide");
        WriteGuide("sample.ng", sample_.builder);
        Start({"sample.ng"});
        ASSERT_EQ(PaneLines(), kContentsLines);
    }
    // Lines count from 0: Follow(0) on the contents leads to alpha.
    void Follow(LONG line) {
        PutCursorOnLine(line);
        PressKey(Qt::Key_Return);
    }

    // Opens "~Bookmarks" with Alt+B, as a reader does; the menu is filled then.
    QMenu* OpenBookmarksMenu() {
        PressKey(Qt::Key_B, Qt::AltModifier, QStringLiteral("b"));
        // The result is nullptr when no popup is open or the open one is not a QMenu, so callers
        // check it before they use it.
        return ShownPopup();
    }
    // The bookmark items of the open menu: text, and whether dimmed.
    static std::vector<std::pair<std::string, bool>> Items(QMenu* menu) {
        std::vector<std::pair<std::string, bool>> out;
        for (QAction* a : menu->actions()) {
            const uint id = a->data().toUInt();
            // The menu also holds kCmdEditBookmarks and at times kBookmarksNote. Their ids lie
            // outside this range, so the result has the bookmarks alone, in menu order.
            if (id < kCmdFirstBookmark || id > kCmdLastBookmark) continue;
            // Dimming is read from a property, not from isEnabled(): a dimmed bookmark must stay
            // enabled, since trigger() does nothing on a disabled action and choosing it has to
            // explain why it leads nowhere.
            out.emplace_back(a->text().toStdString(), a->property("tomelensDimmed").toBool());
        }
        return out;
    }
    // Triggers the action directly instead of clicking it, then closes the popup and lets pending
    // work finish, so that the caller can check the pane at once. A step for a dialog that the
    // command opens must be queued before this call.
    void Choose(QMenu* menu, USHORT id) {
        QAction* action = ActionOf(menu, id);
        ASSERT_NE(action, nullptr) << id;
        action->trigger();
        menu->close();
        RunUntilIdle();
    }

    // Ctrl+D, the name offered taken as it is or replaced by `name`.
    std::string AddBookmark(const std::string& name = {}) {
        std::string offered;
        // The step runs while PressKey below is at work, so `offered` is filled by the time it is
        // returned. It is read before the name is replaced; otherwise the caller would get its own
        // text back.
        WhenDialogShows([&, name](HWND dialog) {
            offered = DialogItemText(dialog, kBookmarkNameText);
            if (!name.empty()) WinSetDlgItemText(dialog, kBookmarkNameText, name.c_str());
            ClickDialogButton(dialog, kBookmarkNameOk);
        });
        PressKey(Qt::Key_D, Qt::ControlModifier);
        return offered;
    }

    // Reads the file anew at each call, so it tells what has been stored and in which order, not
    // what the viewer holds in memory.
    std::vector<std::string> StoredNames() const {
        std::vector<std::string> names;
        for (const Bookmark& b : LoadBookmarks(bookmarks_).bookmarks) names.push_back(b.name);
        return names;
    }

    SampleGuide sample_;
    std::string bookmarks_;
};

// ---- The open-guide dialog ----------------------------------------------------------------

TEST_F(ReaderFilesTest, TheDialogSaysWhereItLooksAndFolderListsAnother) {
    WriteGuide("here.ng", MakeSampleGuide("Here").builder);
    // The tree is here.ng and more/ at the top, with there.ng and an empty folder inside more/.
    // Each folder visited thus gives a different folder line.
    ASSERT_EQ(::mkdir(dir_.File("more").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(dir_.File("more/empty").c_str(), 0755), 0);
    WriteGuide("more/there.ng", MakeSampleGuide("There").builder);
    std::string line, lineThere, lineEmpty, chooserPath;
    std::vector<std::string> folders, listedThere;
    WhenDialogShows([&](HWND dialog) {
        line = DialogItemText(dialog, kOpenGuideFolderLine);
        ClickDialogButton(dialog, kOpenGuideFolder);
    });
    // "Choose a folder": into "more" with Enter, then OK.
    WhenDialogShows([&](HWND chooser) {
        chooserPath = DialogItemText(chooser, kChooseFolderPath);
        for (const ListItem& item : DialogListItems(chooser, kChooseFolderList)) folders.push_back(item.text);
        // `folders` was filled from the list in order, so its index is also the list's index: with
        // ".." at 0, "more" is 1.
        for (std::size_t i = 0; i < folders.size(); ++i)
            if (folders[i] == "more") SelectDialogListItem(chooser, kChooseFolderList, static_cast<LONG>(i));
        // The key goes to whatever has the focus, so the list must have it for Enter to step into
        // the highlighted folder. The chooser stays open, and the next step presses its OK.
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(chooser, kChooseFolderList));
        SendKeyToFocus(Qt::Key_Return);
    });
    WhenDialogShows([&](HWND chooser) { ClickDialogButton(chooser, kChooseFolderOk); });
    WhenDialogShows([&](HWND dialog) {
        lineThere = DialogItemText(dialog, kOpenGuideFolderLine);
        for (const ListItem& item : DialogListItems(dialog, kOpenGuideList)) listedThere.push_back(item.text);
        ClickDialogButton(dialog, kOpenGuideFolder);
    });
    // A folder typed into the path line.
    WhenDialogShows([&](HWND chooser) {
        // A relative name is taken from the folder the chooser opens in, here "more", so "empty"
        // becomes more/empty.
        WinSetDlgItemText(chooser, kChooseFolderPath, "empty");
        ClickDialogButton(chooser, kChooseFolderOk);
    });
    WhenDialogShows([&](HWND dialog) {
        lineEmpty = DialogItemText(dialog, kOpenGuideFolderLine);
        ClickDialogButton(dialog, kOpenGuideCancel);
    });
    // With no guide named, Start brings up the open-guide dialog, and all the steps above run
    // before it returns. The values they collected can be checked only from here on.
    Start();
    EXPECT_EQ(line, "Guides in " + dir_.path() + ":");
    EXPECT_EQ(chooserPath, dir_.path());
    // The chooser lists folders alone: here.ng is in the same place but does not appear.
    EXPECT_EQ(folders, (std::vector<std::string>{"..", "more"}));
    EXPECT_EQ(lineThere, "Guides in " + dir_.File("more") + ":");
    EXPECT_EQ(listedThere, std::vector<std::string>{"There  (there.ng)"});
    EXPECT_EQ(lineEmpty, "There are no guides in " + dir_.File("more/empty") + ".");
    // The folder chosen is the current directory, as one named on the command line.
    EXPECT_EQ(RtCurrentDirectory(), dir_.File("more/empty"));
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(unexpectedDialogs_.empty()) << unexpectedDialogs_.front();
}

TEST_F(ReaderFilesTest, CancelInTheFolderDialogLeavesTheListAsItWas) {
    WriteGuide("here.ng", MakeSampleGuide("Here").builder);
    std::vector<std::string> listed;
    // Alt+F, the button's letter: it shows itself pressed for a moment first.
    WhenDialogShows([&](HWND) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
        // qWait keeps the event loop running, which the button needs to finish its press and open
        // the chooser; a plain sleep would hold it up.
        QTest::qWait(300);
    });
    WhenDialogShows([&](HWND chooser) {
        WinSetDlgItemText(chooser, kChooseFolderPath, "/no/such/folder");
        ClickDialogButton(chooser, kChooseFolderOk);  // no folder: the dialog stays
    });
    WhenDialogShows([&](HWND chooser) {
        // This is the same chooser, still open after the refused OK. Its path line has gone back
        // to the folder it was showing.
        EXPECT_EQ(DialogItemText(chooser, kChooseFolderPath), dir_.path());
        ClickDialogButton(chooser, kChooseFolderCancel);
    });
    WhenDialogShows([&](HWND dialog) {
        for (const ListItem& item : DialogListItems(dialog, kOpenGuideList)) listed.push_back(item.text);
        ClickDialogButton(dialog, kOpenGuideCancel);
    });
    Start();
    EXPECT_EQ(listed, std::vector<std::string>{"Here  (here.ng)"});
    EXPECT_EQ(RtCurrentDirectory(), dir_.path());
    // Four steps ran but each dialog is named once: the refused path did not open a second
    // chooser, and Cancel went back to the first dialog.
    EXPECT_EQ(dialogsShown_, (std::vector<std::string>{"Open a guide", "Choose a folder"}));
}

// Credit lines drawn with box characters: the pane's fixed-pitch face,
// drawn in cells, so that a frame over three of the five lines joins: a
// column of the text's colour runs from the first line's middle to the
// third's.
TEST_F(ReaderFilesTest, CreditsAreShownInThePanesFixedPitchFaceAndTheirFramesJoin) {
    GuideBuilder g = MakeSampleGuide("Framed").builder;
    // All three credits are six characters wide, so the frame's right side falls in the same
    // column on each line.
    g.Credit(0, "\xC9\xCD\xCD\xCD\xCD\xBB").Credit(1, "\xBA Hi \xBA").Credit(2, "\xC8\xCD\xCD\xCD\xCD\xBC");
    WriteGuide("framed.ng", g);
    QImage picture;
    int from = 0, to = 0;
    QColor text;
    WhenDialogShows([&](HWND dialog) {
        // The picture has to be taken inside the step, while the dialog is still on the screen.
        // The window handles are turned into their Qt widgets to get at positions, colour and
        // pixels.
        QWidget* window = pmlayer::Find(dialog)->widget;
        QWidget* first = pmlayer::Find(WinWindowFromID(dialog, kOpenGuideFirstCredit))->widget;
        QWidget* third = pmlayer::Find(WinWindowFromID(dialog, kOpenGuideFirstCredit + 2))->widget;
        // Centres are mapped to the window because each credit has its own coordinates. The range
        // starts one row below the first centre and ends one row above the third, so it crosses
        // both joints between lines. These rows are used as picture rows, which holds at a device
        // pixel ratio of 1.
        from = first->mapTo(window, first->rect().center()).y() + 1;
        to = third->mapTo(window, third->rect().center()).y() - 1;
        text = first->palette().color(QPalette::WindowText);
        picture = window->grab().toImage();
        ClickDialogButton(dialog, kOpenGuideCancel);
    });
    Start();
    ASSERT_FALSE(picture.isNull());
    ASSERT_GT(to, from);
    int joined = 0;
    for (int x = 0; x < picture.width(); ++x) {
        bool whole = true;
        // A column counts only if every row in the range has exactly the text's colour. A single
        // blank row between two lines, or a blended pixel, rules it out.
        for (int y = from; y <= to && whole; ++y) whole = picture.pixelColor(x, y).rgb() == text.rgb();
        if (whole) ++joined;
    }
    // Two sides of two strokes make four columns at least; strokes wider than a pixel give more.
    EXPECT_GE(joined, 4) << "two double lines, each of two strokes";
}

// ---- Bookmarks ----------------------------------------------------------------------

TEST_F(ReaderFilesTest, CtrlDOffersANameAndTheMenuListsTheBookmark) {
    StartWithSample();
    EXPECT_EQ(AddBookmark(), "Sample guide") << "the first entry: the guide's title";
    Follow(0);
    EXPECT_EQ(AddBookmark("Alpha, renamed"), "Alpha page") << "the entry's first line";
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Sample guide", "Alpha, renamed"}));
    const std::vector<Bookmark> stored = LoadBookmarks(bookmarks_).bookmarks;
    // The guide was started as "sample.ng", but the bookmark keeps the full path, so it does not
    // depend on the current directory.
    EXPECT_EQ(stored[1].path, dir_.File("sample.ng"));
    EXPECT_EQ(stored[1].offset, sample_.builder.OffsetOf(sample_.alpha));
    EXPECT_EQ(stored[1].guideTitle, "Sample guide");

    // Back to the contents, then the bookmark from the menu.
    PressKey(Qt::Key_Escape);
    QMenu* menu = OpenBookmarksMenu();
    ASSERT_NE(menu, nullptr);
    // The guide on show: no title beside the names.
    EXPECT_EQ(Items(menu), (std::vector<std::pair<std::string, bool>>{{"Sample guide", false}, {"Alpha, renamed", false}}));
    // Menu ids follow the order of the file from kCmdFirstBookmark, so + 1 is the second bookmark,
    // the renamed one.
    Choose(menu, kCmdFirstBookmark + 1);
    EXPECT_EQ(PaneLines(), kAlphaLines);
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(PaneLines(), kContentsLines) << "a new place in the History";
}

TEST_F(ReaderFilesTest, ABookmarkOfAnotherGuideOpensItAndShowsItsTitle) {
    WriteGuide("other.ng", MakeSampleGuide("Other guide").builder);
    StartWithSample();
    Bookmark b;
    b.id = "x";
    b.path = dir_.File("other.ng");
    // Both guides come from MakeSampleGuide and differ only in title, so the sample's offset for
    // beta is used for other.ng as well.
    b.offset = sample_.builder.OffsetOf(sample_.beta);
    b.name = "Beta of the other";
    b.guideTitle = "Other guide";
    // Written straight to the file after the viewer has started; the menu finds it because it is
    // filled when it opens.
    ASSERT_TRUE(ChangeBookmarks(bookmarks_, [&](std::vector<Bookmark>& l) { l.push_back(b); }, nullptr, nullptr).ok());
    QMenu* menu = OpenBookmarksMenu();
    ASSERT_NE(menu, nullptr);
    // The guide's title follows the name after four spaces, because this bookmark belongs to a
    // guide that is not on show.
    EXPECT_EQ(Items(menu), (std::vector<std::pair<std::string, bool>>{{"Beta of the other    Other guide", false}}));
    Choose(menu, kCmdFirstBookmark);
    EXPECT_EQ(FrameTitle(), "Other guide");
    EXPECT_EQ(PaneLines(), kBetaLines);
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(FrameTitle(), "Sample guide");
}

TEST_F(ReaderFilesTest, ABookmarkWhoseGuideHasGoneIsDimmedAndSaysWhy) {
    StartWithSample();
    Bookmark b;
    b.id = "x";
    // No guide is written under this name, so the path is missing from the start.
    b.path = dir_.File("gone.ng");
    b.offset = 400;
    b.name = "Gone";
    b.guideTitle = "Gone guide";
    ASSERT_TRUE(ChangeBookmarks(bookmarks_, [&](std::vector<Bookmark>& l) { l.push_back(b); }, nullptr, nullptr).ok());
    QMenu* menu = OpenBookmarksMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Items(menu), (std::vector<std::pair<std::string, bool>>{{"Gone    Gone guide", true}}));
    std::string text;
    WhenDialogShows([&](HWND box) {
        text = DialogItemText(box, MBID_TEXT);
        ClickDialogButton(box, DID_OK);
    });
    Choose(menu, kCmdFirstBookmark);
    EXPECT_NE(text.find("The bookmark \"Gone\" leads nowhere."), std::string::npos) << text;
    EXPECT_NE(text.find("gone.ng\" is gone: was not found"), std::string::npos) << text;
    // The failed bookmark leaves the pane on the contents.
    EXPECT_EQ(PaneLines(), kContentsLines);
}

TEST_F(ReaderFilesTest, AnotherViewersBookmarkShowsTheNextTimeTheMenuOpens) {
    StartWithSample();
    QMenu* menu = OpenBookmarksMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(Items(menu).empty());
    // The note is an item of its own id, outside the bookmark range, which is why Items is empty
    // while the note is there.
    ASSERT_NE(ActionOf(menu, kBookmarksNote), nullptr);
    EXPECT_FALSE(ActionOf(menu, kBookmarksNote)->isEnabled()) << "(no bookmarks yet)";
    menu->close();
    Bookmark b;
    b.id = "y";
    b.path = dir_.File("sample.ng");
    b.offset = sample_.builder.OffsetOf(sample_.beta);
    b.name = "Added elsewhere";
    ASSERT_TRUE(ChangeBookmarks(bookmarks_, [&](std::vector<Bookmark>& l) { l.push_back(b); }, nullptr, nullptr).ok());
    // The menu is opened again and its pointer fetched anew, since the items are made at each
    // opening. With one bookmark listed, the note has gone.
    menu = OpenBookmarksMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Items(menu).size(), 1u);
    EXPECT_EQ(ActionOf(menu, kBookmarksNote), nullptr);
    menu->close();
}

TEST_F(ReaderFilesTest, TheMenuListsThreeHundredAndTellsOfTheRest) {
    StartWithSample();
    ASSERT_TRUE(ChangeBookmarks(bookmarks_,
                                [&](std::vector<Bookmark>& l) {
                                    for (int i = 0; i < 1000; ++i) {
                                        Bookmark b;
                                        b.id = "n" + std::to_string(i);
                                        b.path = dir_.File("sample.ng");
                                        b.offset = sample_.builder.OffsetOf(sample_.alpha);
                                        b.name = "Bookmark " + std::to_string(i);
                                        l.push_back(b);
                                    }
                                },
                                nullptr, nullptr)
                    .ok());
    QMenu* menu = OpenBookmarksMenu();
    ASSERT_NE(menu, nullptr);
    // 1000 bookmarks are stored and 300 listed, which leaves the 700 that the note counts. Unlike
    // the note of an empty menu, this one is enabled, as it is a way into Edit bookmarks.
    EXPECT_EQ(Items(menu).size(), 300u);
    QAction* more = ActionOf(menu, kBookmarksNote);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->text(), QStringLiteral("700 more in Edit bookmarks..."));
    EXPECT_TRUE(more->isEnabled());
    // Stays false if the dialog never shows, so the last check covers both its opening and its
    // length.
    bool edited = false;
    WhenDialogShows([&](HWND dialog) {
        edited = DialogListItems(dialog, kEditBookmarksList).size() == 1000;
        ClickDialogButton(dialog, kEditBookmarksCancel);
    });
    Choose(menu, kBookmarksNote);
    EXPECT_TRUE(edited) << "the line opens Edit bookmarks with all of them";
}

TEST_F(ReaderFilesTest, EditBookmarksRenamesMovesDeletesAndShows) {
    StartWithSample();
    // "one" and "three" are made on the contents and "two" on alpha. That difference is what lets
    // the last check tell which bookmark Show went to.
    AddBookmark("one");
    Follow(0);
    AddBookmark("two");
    PressKey(Qt::Key_Escape);
    AddBookmark("three");
    ASSERT_EQ(StoredNames(), (std::vector<std::string>{"one", "two", "three"}));

    // Cancel changes nothing.
    WhenDialogShows([&](HWND dialog) { ClickDialogButton(dialog, kEditBookmarksDelete); });
    WhenDialogShows([&](HWND dialog) { ClickDialogButton(dialog, kEditBookmarksCancel); });
    PressKey(Qt::Key_B, Qt::AltModifier, QStringLiteral("b"));
    Choose(ShownPopup(), kCmdEditBookmarks);
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"one", "two", "three"}));

    // One step at a time: each button's command is taken before the next step.
    std::string place;
    std::vector<std::string> shown;
    WhenDialogShows([&](HWND dialog) {
        // Index 1 is "two". Its place is read before the rename, and the row stays highlighted for
        // the Up step that follows.
        SelectDialogListItem(dialog, kEditBookmarksList, 1);
        place = DialogItemText(dialog, kEditBookmarksPlace);
        WinSetDlgItemText(dialog, kEditBookmarksName, "two, renamed");
        ClickDialogButton(dialog, kEditBookmarksRename);
    });
    WhenDialogShows([&](HWND dialog) { ClickDialogButton(dialog, kEditBookmarksUp); });  // now first
    WhenDialogShows([&](HWND dialog) {
        // Up has turned one, two, three into two, one, three, so index 2 is still "three" and
        // index 0 is the renamed "two" that the last step shows.
        for (const ListItem& item : DialogListItems(dialog, kEditBookmarksList)) shown.push_back(item.text);
        SelectDialogListItem(dialog, kEditBookmarksList, 2);
        ClickDialogButton(dialog, kEditBookmarksDelete);  // "three"
    });
    WhenDialogShows([&](HWND dialog) {
        SelectDialogListItem(dialog, kEditBookmarksList, 0);
        ClickDialogButton(dialog, kEditBookmarksShow);
    });
    PressKey(Qt::Key_B, Qt::AltModifier, QStringLiteral("b"));
    Choose(ShownPopup(), kCmdEditBookmarks);
    EXPECT_EQ(place, "In Sample guide (" + dir_.File("sample.ng") + ")");
    EXPECT_EQ(shown, (std::vector<std::string>{"two, renamed  (Sample guide)", "one  (Sample guide)",
                                               "three  (Sample guide)"}));
    // The dialog was left with Show, so this also proves that Show stores the changes made before
    // it.
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"two, renamed", "one"}));
    EXPECT_EQ(PaneLines(), kAlphaLines) << "Show shows the one highlighted";
}

struct DamagedCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> readable;  // what the menu lists of it
};

// GoogleTest finds this by its name and signature and prints the case's name instead of its raw
// bytes.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

// Takes the helpers from ReaderFilesTest and the case from WithParamInterface, so TEST_P can use
// both.
class DamagedBookmarks : public ReaderFilesTest, public ::testing::WithParamInterface<DamagedCase> {};

// The viewer starts and lists what it can read; the first bookmark added
// keeps the old file beside it first, and says so.
TEST_P(DamagedBookmarks, AreShownAsFarAsTheyCanBeAndKeptBeforeTheyAreReplaced) {
    const DamagedCase& c = GetParam();
    // The directories and the damaged file must be there before the viewer starts, and mkdir makes
    // one level at a time.
    ASSERT_EQ(::mkdir(dir_.File("data").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(dir_.File("data/tomelens").c_str(), 0700), 0);
    WriteWholeFile(bookmarks_, c.bytes);
    StartWithSample();
    QMenu* menu = OpenBookmarksMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> listed;
    for (const auto& item : Items(menu)) listed.push_back(item.first);
    EXPECT_EQ(listed, c.readable);
    menu->close();

    std::string told;
    // Ctrl+D brings two dialogs, first the one for the name and then the message about the old
    // file, so the two steps are queued in that order.
    WhenDialogShows([&](HWND dialog) { ClickDialogButton(dialog, kBookmarkNameOk); });
    WhenDialogShows([&](HWND box) {
        told = DialogItemText(box, MBID_TEXT);
        ClickDialogButton(box, DID_OK);
    });
    PressKey(Qt::Key_D, Qt::ControlModifier);
    EXPECT_NE(told.find("bookmarks.xbel.damaged"), std::string::npos) << told;
    // The copy must match byte for byte, so that whatever could not be read is still there to
    // recover.
    EXPECT_EQ(ReadWholeFile(bookmarks_ + ".damaged"), c.bytes);
    // The new file starts with the bookmarks that could be read and ends with the one just added
    // under the name offered, the guide's title.
    std::vector<std::string> names = c.readable;
    names.push_back("Sample guide");
    EXPECT_EQ(StoredNames(), names);
    EXPECT_TRUE(unexpectedDialogs_.empty());
}

std::string Two() {
    Bookmark a, b;
    a.id = "a";
    a.path = "/g/a.ng";
    a.offset = 400;
    a.name = "First";
    // The copy shares path and offset; only id and name are then set apart.
    b = a;
    b.id = "b";
    b.name = "Second";
    return XbelOfBookmarks({a, b});
}

// The cut comes 20 bytes past the middle: of 600 bytes, 320 would be kept. That leaves "First"
// complete and breaks off "Second", so one name is readable. The other case has none.
INSTANTIATE_TEST_SUITE_P(Files, DamagedBookmarks,
                         ::testing::Values(DamagedCase{"CutInHalf", Two().substr(0, Two().size() / 2 + 20), {"First"}},
                                           DamagedCase{"NotXbelAtAll", "PK\x03\x04 a zip, say", {}}),
                         [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

// A name as the menu and the list show it: UTF-8 kept whole, control
// characters blank, at most 100 characters with "..." for the rest.
TEST(ShownBookmarkName, KeepsCharactersWholeAndCutsLongNames) {
    const std::string ya = "\xD1\x8F";  // "я", two bytes
    std::string long97;
    // 97 characters make 194 bytes, so a limit counted in bytes would give other results than one
    // counted in characters.
    for (int i = 0; i < 97; ++i) long97 += ya;
    struct Case {
        const char* what;
        std::string name;
        std::string shown;
    };
    // With "abc" the name has 97 + 3 = 100 characters and stays whole; with "abcd" it has 101, so
    // 97 are kept and "..." brings it back to 100. An invalid byte becomes U+FFFD, written here as
    // its three UTF-8 bytes. The split literals keep the letter after a hex escape from being read
    // as one more hex digit.
    const Case cases[] = {
        {"plain", "printf", "printf"},
        {"control characters", "a\tb\x01" "c", "a b c"},
        {"a hundred characters", long97 + "abc", long97 + "abc"},
        {"one more", long97 + "abcd", long97 + "..."},
        {"no UTF-8", "a\xFF" "b", "a\xEF\xBF\xBD" "b"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShownBookmarkName(c.name), c.shown) << c.what;
}

}  // namespace
