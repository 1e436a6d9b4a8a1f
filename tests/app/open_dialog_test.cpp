// The open-guide dialog as the program runs it: at start-up without a guide
// and for File > Open.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "app/app_fixture.h"
#include "app/sample_guide.h"
#include "dialogs/guide_name_table.h"
#include "guide/guide_reader.h"
#include "platform/core/layer.h"
#include "resources/resource_ids.h"
#include "runtime/directory_search.h"

namespace {

// Drives the open-guide dialog in the running program, with guide files written to the fixture's
// directory. The dialog runs inside Start() or the F2 key press, so a test queues its
// WhenDialogShows callbacks first. They run in the order queued, and one that does not close the
// dialog leaves it up for the next. What a callback reads leaves it through captured locals,
// checked after the dialog has ended. GuideNameTable ties the two sides together: a list item's
// handle is the index of its slot there, which holds the title and the file name.
std::vector<std::string> Credits(HWND dialog) {
    std::vector<std::string> lines;
    for (USHORT i = 0; i < 5; ++i)
        lines.push_back(AppFixture::DialogItemText(dialog, kOpenGuideFirstCredit + i));
    return lines;
}

// The titles of the guides listed, in the list's order (each item names
// its slot of GuideNameTable).
std::vector<std::string> Titles(const std::vector<ListItem>& items) {
    std::vector<std::string> titles;
    // A handle past the end of the table becomes "?", so a wrong handle fails the comparison
    // instead of reading out of bounds. The table is read at the time of the call, so the items
    // must belong to the run that filled it last.
    for (const ListItem& item : items)
        titles.push_back(item.handle < GuideNameTable.slots.size() ? GuideNameTable.slots[item.handle].title : "?");
    return titles;
}

std::vector<std::string> Texts(const std::vector<ListItem>& items) {
    std::vector<std::string> texts;
    for (const ListItem& item : items) texts.push_back(item.text);
    return texts;
}

GuideBuilder Guide(const std::string& title) { return MakeSampleGuide(title).builder; }

using OpenDialogTest = AppFixture;

// The order follows the title without regard to case, not the file name: "beta" comes between
// "Alpha" and "Eh guide", and b.ng comes last as "Zeta". The extension counts in either case, and
// a leading dot does not hide a guide.
TEST_F(OpenDialogTest, ListsGuidesByTitleWithTheirSlotsAsHandles) {
    WriteGuide("b.ng", Guide("Zeta"));
    WriteGuide("a.NG", Guide("Alpha"));
    WriteGuide("c.ng", Guide("Mid"));
    WriteGuide("f.ng", Guide("beta, in lower case"));
    WriteGuide("e.ng", Guide("Eh guide").Magic("EH"));
    WriteGuide(".hidden.ng", Guide("Hidden"));
    WriteGuide("notes.txt", Guide("Not listed: other extension"));
    WriteGuide("d.ng", Guide("Not listed: no magic").Magic("XY"));
    // A directory may carry the guide extension too, and must not appear in the list.
    ASSERT_EQ(mkdir(dir_.File("folder.ng").c_str(), 0755), 0);
    WriteGuide("read-only.ng", Guide("Read only"));
    // Without root's rights a file of mode 0444 cannot be opened for writing, so its entry shows
    // that listing asks for no more than reading.
    ASSERT_EQ(chmod(dir_.File("read-only.ng").c_str(), 0444), 0);

    std::vector<ListItem> items;
    WhenDialogShows([&](HWND dialog) {
        items = DialogListItems(dialog, kOpenGuideList);
        ClickDialogButton(dialog, kOpenGuideCancel);
    });
    Start();

    // The file's name beside each title.
    EXPECT_EQ(Texts(items),
              (std::vector<std::string>{"Alpha  (a.NG)", "beta, in lower case  (f.ng)", "Eh guide  (e.ng)",
                                        "Hidden  (.hidden.ng)", "Mid  (c.ng)", "Read only  (read-only.ng)",
                                        "Zeta  (b.ng)"}));
    // The table still holds the slots after the dialog has ended. Each handle must lead back to
    // the very title and file name that its item shows, whatever the item's position.
    for (const ListItem& item : items) {
        ASSERT_LT(item.handle, GuideNameTable.slots.size());
        const GuideNameSlot& slot = GuideNameTable.slots[item.handle];
        EXPECT_EQ(slot.title + "  (" + slot.fileName + ")", item.text);
    }
}

TEST_F(OpenDialogTest, TopGuideIsSelectedAndItsCreditsShownTrimmed) {
    // Blanks and control bytes go from both ends, so the first credit comes back as "centred
    // line". 0x7F does not count as one of them and stays, together with the spaces inside it. The
    // 66 characters must arrive uncut, and an empty credit must keep its place among the five.
    GuideBuilder g = Guide("Credits");
    const std::string full(66, 'x');
    g.Credit(0, "  \t centred line \x01\x1f  ")
        .Credit(1, full)
        .Credit(2, "")
        .Credit(3, "\x7f kept \x7f")
        .Credit(4, "last");
    WriteGuide("credits.ng", g);
    std::vector<std::string> credits;
    // Neither an index nor LIT_NONE, so the check of the selection also fails if the callback did
    // not run.
    LONG selected = -9;
    WhenDialogShows([&](HWND) {});  // one tick: the credits are posted to the dialog
    WhenDialogShows([&](HWND dialog) {
        credits = Credits(dialog);
        selected = probe::ListSelection(WinWindowFromID(dialog, kOpenGuideList));
        ClickDialogButton(dialog, kOpenGuideCancel);
    });
    Start();
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(credits, (std::vector<std::string>{"centred line", full, "", "\x7f kept \x7f", "last"}));
}

// With no guide there are no credits to show: the lines are empty rather
// than the template's "Text" five times.
TEST_F(OpenDialogTest, EmptyDirectoryShowsNoCreditLinesAndOpenEndsWithNothing) {
    std::vector<std::string> credits;
    // Leaves the dialog up for one turn, so that the next callback reads the lines after the
    // posted credits have been handled.
    WhenDialogShows([&](HWND) {});
    WhenDialogShows([&](HWND dialog) {
        credits = Credits(dialog);
        // Nothing is selected here, so Open has no guide to load and must simply end the dialog.
        ClickDialogButton(dialog, kOpenGuideOpen);
    });
    Start();
    EXPECT_EQ(credits, std::vector<std::string>(5, ""));
    EXPECT_FALSE(CurrentGuide.isOpen);
    EXPECT_EQ(FrameTitle(), "Tomelens");
}

TEST_F(OpenDialogTest, SelectingAnotherGuideShowsItsCredits) {
    WriteGuide("a.ng", Guide("Alpha"));
    WriteGuide("b.ng", Guide("Beta"));
    std::vector<std::string> second;
    // The selection and the reading need separate callbacks, as the new credits reach the dialog
    // by a posted message. The top entry, "Alpha", was selected before, so "Beta credits" proves
    // the change.
    WhenDialogShows([&](HWND dialog) { SelectDialogListItem(dialog, kOpenGuideList, 1); });
    WhenDialogShows([&](HWND dialog) {
        second = Credits(dialog);
        ClickDialogButton(dialog, kOpenGuideCancel);
    });
    Start();
    EXPECT_EQ(second[0], "Beta credits");
    EXPECT_EQ(second[1], "second line");
}

TEST_F(OpenDialogTest, SameTitleTwiceGivesTwoEntriesEachOpeningItsOwnFile) {
    // The twins differ in the text of their one line, so the pane tells which file was opened.
    GuideBuilder one;
    one.Title("Twin").AddShort({{"first file", GuideBuilder::At(0)}});
    GuideBuilder two;
    two.Title("Twin").AddShort({{"second file", GuideBuilder::At(0)}});
    WriteGuide("one.ng", one);
    WriteGuide("two.ng", two);
    std::vector<ListItem> items;
    std::string other;
    WhenDialogShows([&](HWND dialog) {
        items = DialogListItems(dialog, kOpenGuideList);
        SelectDialogListItem(dialog, kOpenGuideList, 1);
        ClickDialogButton(dialog, kOpenGuideOpen);
    });
    Start();
    ASSERT_EQ(Titles(items), (std::vector<std::string>{"Twin", "Twin"}));
    // Told apart by their files' names.
    EXPECT_EQ(Texts(items), (std::vector<std::string>{"Twin  (one.ng)", "Twin  (two.ng)"}));
    // The expected text comes from the slot that entry 1 names, which checks that the handle, and
    // not the title, picks the file: two.ng there means "second file" in the pane.
    const std::string expected =
        GuideNameTable.slots[items[1].handle].fileName == "one.ng" ? "first file" : "second file";
    EXPECT_EQ(PaneLines(), std::vector<std::string>{expected});
}

TEST_F(OpenDialogTest, EnterInTheListOpensTheGuide) {
    WriteGuide("a.ng", Guide("Alpha"));
    // The key goes to whatever has the focus, so this also relies on the list having the focus and
    // its top guide being selected when the dialog opens.
    WhenDialogShows([](HWND) { SendKeyToFocus(Qt::Key_Return); });
    Start();
    EXPECT_EQ(FrameTitle(), "Alpha");
    EXPECT_TRUE(unexpectedDialogs_.empty());
}

TEST_F(OpenDialogTest, EscCancels) {
    WriteGuide("a.ng", Guide("Alpha"));
    WhenDialogShows([](HWND) { SendKeyToFocus(Qt::Key_Escape); });
    Start();
    EXPECT_EQ(dialogsShown_, std::vector<std::string>{"Open a guide"});
    EXPECT_TRUE(unexpectedDialogs_.empty());
    EXPECT_FALSE(CurrentGuide.isOpen);
}

TEST_F(OpenDialogTest, GuideGoneBeforeOpenLeavesTheShownGuideOpen) {
    WriteGuide("shown.ng", Guide("Shown"));
    WriteGuide("gone.ng", Guide("Gone"));
    Start({"shown.ng"});
    ASSERT_EQ(FrameTitle(), "Shown");
    WhenDialogShows([&](HWND dialog) {
        // "Gone" sorts first and is selected.
        ASSERT_EQ(unlink(dir_.File("gone.ng").c_str()), 0);
        ClickDialogButton(dialog, kOpenGuideOpen);
    });
    PressKey(Qt::Key_F2);
    EXPECT_EQ(FrameTitle(), "Shown");
    EXPECT_TRUE(CurrentGuide.isOpen);
    EXPECT_TRUE(ButtonEnabled(kCmdExpand));
    // Expanding a line takes another page from the guide, so this shows that the failed open left
    // the old guide usable and not just its title in place.
    PutCursorOnLine(1);
    PressKey(Qt::Key_Return);
    EXPECT_EQ(PaneLines(), std::vector<std::string>{"Beta page"});
}

TEST_F(OpenDialogTest, GuideGoneBeforeItsCreditsAreShownEndsTheDialog) {
    WriteGuide("a.ng", Guide("Alpha"));
    WriteGuide("b.ng", Guide("Beta"));
    Start({"a.ng"});
    // No button is pressed: the failed reading of the credits has to end the dialog. If it stayed
    // up, the fixture would note it in unexpectedDialogs_.
    WhenDialogShows([&](HWND dialog) {
        ASSERT_EQ(unlink(dir_.File("b.ng").c_str()), 0);
        SelectDialogListItem(dialog, kOpenGuideList, 1);
    });
    PressKey(Qt::Key_F2);
    // Ended without a further action, and nothing changed.
    EXPECT_EQ(dialogsShown_.size(), 1u);
    EXPECT_TRUE(unexpectedDialogs_.empty());
    EXPECT_EQ(FrameTitle(), "Alpha");
    EXPECT_TRUE(CurrentGuide.isOpen);
}

// Two F2 presses in quick succession: the second command is already queued
// when the first dialog starts, and must not start a dialog inside it.
TEST_F(OpenDialogTest, TwoOpenCommandsPostedAtOnceMakeOneDialog) {
    WriteGuide("a.ng", Guide("Alpha"));
    Start({"a.ng"});
    // One callback for two commands: a second dialog would find none waiting and count as
    // unexpected.
    WhenDialogShows([](HWND dialog) { ClickDialogButton(dialog, kOpenGuideCancel); });
    // As the accelerator table posts them for the two keys.
    for (int press = 0; press < 2; ++press)
        pmlayer::PostInputMessage(client_, WM_COMMAND, MPFROMSHORT(kCmdOpen),
                                  MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
    RunUntilIdle();
    EXPECT_EQ(dialogsShown_, std::vector<std::string>{"Open a guide"});
    EXPECT_TRUE(unexpectedDialogs_.empty());
    // Once it has ended, F2 opens the dialog again.
    WhenDialogShows([](HWND dialog) { ClickDialogButton(dialog, kOpenGuideCancel); });
    PressKey(Qt::Key_F2);
    // dialogsShown_ keeps counting through the test: one for the two posted commands and one for
    // this key.
    EXPECT_EQ(dialogsShown_.size(), 2u);
    EXPECT_TRUE(unexpectedDialogs_.empty());
}

TEST_F(OpenDialogTest, EveryRunListsTheDirectoryAfresh) {
    WriteGuide("a.ng", Guide("Alpha"));
    Start({"a.ng"});
    std::vector<std::string> firstRun, secondRun;
    WhenDialogShows([&](HWND dialog) {
        firstRun = Titles(DialogListItems(dialog, kOpenGuideList));
        ClickDialogButton(dialog, kOpenGuideCancel);
    });
    PressKey(Qt::Key_F2);
    WriteGuide("0.ng", Guide("Added"));
    WhenDialogShows([&](HWND dialog) {
        secondRun = Titles(DialogListItems(dialog, kOpenGuideList));
        ClickDialogButton(dialog, kOpenGuideCancel);
    });
    PressKey(Qt::Key_F2);
    EXPECT_EQ(firstRun, std::vector<std::string>{"Alpha"});
    EXPECT_EQ(secondRun, (std::vector<std::string>{"Added", "Alpha"}));
    // The second run replaces the slots of the first. Had it added to them, there would be 1 + 2 =
    // 3.
    EXPECT_EQ(GuideNameTable.slots.size(), 2u);
}

// The files of the fixture's directory that the process holds open.
std::vector<std::string> OpenFilesIn(const std::string& directory) {
    std::vector<std::string> names;
    char real[PATH_MAX] = {};
    // The links in /proc/self/fd give resolved paths, so the directory must be resolved as well
    // before the two are compared. The slash added below keeps a sibling such as "/x/ab" from
    // matching "/x/a".
    if (!realpath(directory.c_str(), real)) return names;
    const std::string prefix = std::string(real) + "/";
    for (const std::string& fd : ListDirectory("/proc/self/fd")) {
        // readlink writes no terminating zero. The zeroed buffer with its last byte held back
        // supplies it, and a descriptor closed since the listing gives -1 and is skipped.
        char target[PATH_MAX] = {};
        const ssize_t n = readlink(("/proc/self/fd/" + fd).c_str(), target, sizeof target - 1);
        if (n > 0 && std::string(target, static_cast<std::size_t>(n)).rfind(prefix, 0) == 0)
            names.push_back(std::string(target + prefix.size()));
    }
    return names;
}

TEST_F(OpenDialogTest, OpenReplacesTheGuideAndLeavesOnlyItsFileOpen) {
    WriteGuide("a.ng", Guide("Alpha"));
    WriteGuide("b.ng", Guide("Beta"));
    WriteGuide("c.ng", Guide("Gamma"));
    Start({"a.ng"});
    ASSERT_EQ(OpenFilesIn(dir_.path()), std::vector<std::string>{"a.ng"});
    WhenDialogShows([](HWND dialog) {
        SelectDialogListItem(dialog, kOpenGuideList, 1);
        ClickDialogButton(dialog, kOpenGuideOpen);
    });
    PressKey(Qt::Key_F2);
    EXPECT_EQ(FrameTitle(), "Beta");
    EXPECT_TRUE(CurrentGuide.isOpen);
    // a.ng must be closed by the change of guide, and c.ng, which was read for the list, must not
    // have stayed open either.
    EXPECT_EQ(OpenFilesIn(dir_.path()), std::vector<std::string>{"b.ng"});
}

}  // namespace
