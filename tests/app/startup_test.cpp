// Starting the viewer: with a guide that opens, with none, with names that
// do not name a guide; and ending it by closing its window.
#include <sys/stat.h>

#include "app/app_fixture.h"
#include "app/sample_guide.h"
#include "dialogs/guide_name_table.h"
#include "guide/guide_reader.h"
#include "resources/resource_ids.h"
#include "runtime/current_directory.h"

namespace {

// Buttons tied to an open guide: the tests below expect them all enabled after a load and all
// disabled while no guide is open. kCmdSearchNext belongs here as a button although its menu item
// stays disabled after a load, so buttons and menu items are checked separately.
constexpr USHORT kGuideButtons[] = {kCmdExpand, kCmdBack, kCmdPreviousEntry,
                                    kCmdNextEntry, kCmdSearch, kCmdSearchNext};
// Menu items that a load switches on. kCmdSearchNext is left out because it stays disabled until a
// search, and has its own check.
constexpr USHORT kLoadEnabledItems[] = {kCmdSearch, kCmdCopy, kCmdPrint, kCmdCopyToFile,
                                        kCmdAppendToFile};
// Menu items that have to work with no guide open, so that the user can still open one or change
// the options.
constexpr USHORT kAlwaysEnabledItems[] = {kCmdOpen, kCmdFonts, kCmdColors, kCmdSaveOptions};

using StartupTest = AppFixture;

TEST_F(StartupTest, GuideThatOpensIsShownWithoutDialog) {
    // The file has to be there before Start, which is given its name as the command line.
    WriteGuide("first.ng", MakeSampleGuide("First guide").builder);
    Start({"first.ng"});

    EXPECT_TRUE(dialogsShown_.empty());
    EXPECT_EQ(FrameTitle(), "First guide");
    EXPECT_EQ(PaneLines(), (std::vector<std::string>{"Line alpha", "Line beta", "Line list"}));
    for (USHORT id : kGuideButtons) EXPECT_TRUE(ButtonEnabled(id)) << id;
    EXPECT_TRUE(ButtonEnabled(kCmdFonts));
    EXPECT_TRUE(ButtonEnabled(kCmdColors));
    EXPECT_TRUE(PaneHasFocus());
    for (USHORT id : kLoadEnabledItems) EXPECT_FALSE(MenuItemDisabled(id)) << id;
    // A search enables "Search next"; loading a guide does not.
    EXPECT_TRUE(MenuItemDisabled(kCmdSearchNext));
    EXPECT_EQ(ActionBar(), (std::vector<MenuEntry>{{kFileMenu, "~File"},
                                                   {kGuideMenu1, "~Topics"},
                                                   {kGuideMenu2, "~More"},
                                                   {kBookmarksMenu, "~Bookmarks"},
                                                   {kHelpMenu, "~Help"}}));
}

TEST_F(StartupTest, WithoutGuideTheDialogComesAndCancelLeavesNoGuide) {
    // The handler is set before Start because the dialog comes up and is answered during that
    // call; the checks after it already see the result.
    WhenDialogShows([](HWND dialog) { ClickDialogButton(dialog, kOpenGuideCancel); });
    Start();

    EXPECT_EQ(dialogsShown_, std::vector<std::string>{"Open a guide"});
    EXPECT_TRUE(unexpectedDialogs_.empty());
    EXPECT_FALSE(CurrentGuide.isOpen);
    EXPECT_EQ(FrameTitle(), "Tomelens");
    for (USHORT id : kGuideButtons) EXPECT_FALSE(ButtonEnabled(id)) << id;
    EXPECT_TRUE(ButtonEnabled(kCmdFonts));
    EXPECT_TRUE(ButtonEnabled(kCmdColors));
    for (USHORT id : kLoadEnabledItems) EXPECT_TRUE(MenuItemDisabled(id)) << id;
    EXPECT_TRUE(MenuItemDisabled(kCmdSearchNext));
    for (USHORT id : kAlwaysEnabledItems) EXPECT_FALSE(MenuItemDisabled(id)) << id;
    // The empty placeholders are off the action bar.
    EXPECT_EQ(ActionBar(), (std::vector<MenuEntry>{{kFileMenu, "~File"}, {kBookmarksMenu, "~Bookmarks"},
                                                   {kHelpMenu, "~Help"}}));
    EXPECT_TRUE(PaneHasFocus());
}

TEST_F(StartupTest, WithoutGuideAGuideChosenInTheDialogIsLoaded) {
    WriteGuide("first.ng", MakeSampleGuide("First guide").builder);
    // The handler clicks Open without touching the list, so the load below also shows that the
    // dialog comes up with its one guide already selected.
    WhenDialogShows([](HWND dialog) { ClickDialogButton(dialog, kOpenGuideOpen); });
    Start();

    EXPECT_EQ(dialogsShown_, std::vector<std::string>{"Open a guide"});
    EXPECT_EQ(FrameTitle(), "First guide");
    for (USHORT id : kGuideButtons) EXPECT_TRUE(ButtonEnabled(id)) << id;
    EXPECT_TRUE(PaneHasFocus());
}

// What the first word of the command line stands for. The fixture's
// directory holds:
//   guide.ng          "Plain guide"
//   other.txt         "Text named guide" (a guide magic, another extension)
//   bad.ng            no guide magic
//   eh.ng             "EH guide" (the other magic)
//   guides/inner.ng   "Inner guide"
//   dir.old/guide.ng  "Old guide"
//   my guides/a guide.ng  "Spaced guide"
struct NameCase {
    // Becomes the end of the test's name, so it must be unique among the cases and hold just
    // letters, digits or underscores.
    const char* label;
    std::vector<std::string> args;
    // "Tomelens" where no guide gets opened, since the test cancels the dialog.
    const char* title;           // the frame's title afterwards
    bool dialog;                 // the open-guide dialog came up
    // Read just when `dialog` is true; "." stands for the fixture's directory itself, and is a
    // mere filler in the other cases.
    const char* listedDirectory; // the directory the dialog listed, under the fixture's
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside NameCase; a
// failure then shows the label instead of the struct's raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

class CommandLineTest : public AppFixture, public ::testing::WithParamInterface<NameCase> {
protected:
    // Returns void because a failing ASSERT_EQ leaves the function with a plain return.
    void WriteFiles() {
        WriteGuide("guide.ng", MakeSampleGuide("Plain guide").builder);
        WriteGuide("other.txt", MakeSampleGuide("Text named guide").builder);
        // A complete guide with just its magic replaced, so the magic alone decides whether it
        // opens: "XX" is refused here, "EH" below is accepted.
        GuideBuilder bad = MakeSampleGuide("Bad guide").builder;
        WriteGuide("bad.ng", bad.Magic("XX"));
        GuideBuilder eh = MakeSampleGuide("EH guide").builder;
        WriteGuide("eh.ng", eh.Magic("EH"));
        ASSERT_EQ(mkdir(dir_.File("guides").c_str(), 0755), 0);
        WriteGuide("guides/inner.ng", MakeSampleGuide("Inner guide").builder);
        ASSERT_EQ(mkdir(dir_.File("dir.old").c_str(), 0755), 0);
        WriteGuide("dir.old/guide.ng", MakeSampleGuide("Old guide").builder);
        ASSERT_EQ(mkdir(dir_.File("my guides").c_str(), 0755), 0);
        WriteGuide("my guides/a guide.ng", MakeSampleGuide("Spaced guide").builder);
    }
};

// One body serves both outcomes. For {"GUIDE"} no dialog may come and the title must be "Plain
// guide"; for {"guides"} the dialog must come, list from that directory and, once cancelled, leave
// the title "Tomelens".
TEST_P(CommandLineTest, FirstArgumentOpensAGuideOrLeadsToTheDialog) {
    const NameCase& c = GetParam();
    WriteFiles();
    std::vector<std::string> listed;
    std::string listedFrom;
    if (c.dialog) {
        // Capturing the locals by reference works because the dialog runs inside Start, while they
        // are alive. List and directory are read before the click that ends the dialog.
        WhenDialogShows([&](HWND dialog) {
            // An item's handle picks its slot in GuideNameTable; the title there is the guide's
            // own, not its file name.
            for (const ListItem& item : DialogListItems(dialog, kOpenGuideList))
                listed.push_back(GuideNameTable.slots.at(item.handle).title);
            listedFrom = RtCurrentDirectory();
            ClickDialogButton(dialog, kOpenGuideCancel);
        });
    }
    Start(c.args);

    EXPECT_EQ(FrameTitle(), c.title);
    EXPECT_EQ(!dialogsShown_.empty(), c.dialog);
    EXPECT_TRUE(unexpectedDialogs_.empty());
    if (c.dialog) {
        char real[PATH_MAX] = {};
        // Resolves "." and symbolic links, so the path can be compared as text with the current
        // directory.
        ASSERT_NE(realpath(dir_.File(c.listedDirectory).c_str(), real), nullptr);
        EXPECT_EQ(listedFrom, real);
        // Wrapped in std::string because == on two char pointers compares addresses. Of the files
        // there, other.txt is missing from the list for its extension and bad.ng for its magic;
        // guides in subdirectories are not listed either.
        if (std::string(c.listedDirectory) == ".") {
            EXPECT_EQ(listed, (std::vector<std::string>{"EH guide", "Plain guide"}));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, CommandLineTest,
    ::testing::Values(
        NameCase{"NoExtensionGetsNG", {"GUIDE"}, "Plain guide", false, "."},
        NameCase{"OtherExtensionKept", {"other.txt"}, "Text named guide", false, "."},
        NameCase{"OtherMagic", {"EH.NG"}, "EH guide", false, "."},
        NameCase{"ExtensionNotAdded", {"OTHER"}, "Tomelens", true, "."},
        NameCase{"NoMagic", {"bad.ng"}, "Tomelens", true, "."},
        NameCase{"Wildcards", {"*.NG"}, "Tomelens", true, "."},
        NameCase{"Missing", {"nothing"}, "Tomelens", true, "."},
        NameCase{"DirectoryBecomesCurrent", {"guides"}, "Tomelens", true, "guides"},
        NameCase{"DotInDirectoryIsNoExtension", {"dir.old/guide"}, "Old guide", false, "."},
        NameCase{"BackslashSeparates", {"DIR.OLD\\GUIDE"}, "Old guide", false, "."},
        NameCase{"OnlyTheFirstArgumentCounts", {"guide.ng", "bad.ng"}, "Plain guide", false, "."},
        // The shell has split the line already: one argument is one name.
        NameCase{"SpacesBelongToTheName", {"my guides/a guide.ng"}, "Spaced guide", false, "."},
        NameCase{"SpacedNameWithoutExtension", {"my guides/A GUIDE"}, "Spaced guide", false, "."},
        NameCase{"SpacedDirectory", {"my guides"}, "Tomelens", true, "my guides"},
        NameCase{"TwoNamesInOneArgument", {"guide.ng bad.ng"}, "Tomelens", true, "."}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

TEST_F(StartupTest, DirectoryArgumentListsItsGuides) {
    ASSERT_EQ(mkdir(dir_.File("guides").c_str(), 0755), 0);
    WriteGuide("guides/inner.ng", MakeSampleGuide("Inner guide").builder);
    // A decoy: were the starting directory listed instead of the argument's, "Outer guide" would
    // turn up in the list.
    WriteGuide("outer.ng", MakeSampleGuide("Outer guide").builder);
    std::vector<std::string> listed;
    WhenDialogShows([&](HWND dialog) {
        for (const ListItem& item : DialogListItems(dialog, kOpenGuideList))
                listed.push_back(GuideNameTable.slots.at(item.handle).title);
        // Opens instead of cancelling, which shows that a listed name also loads from the
        // directory given as argument.
        ClickDialogButton(dialog, kOpenGuideOpen);
    });
    Start({"guides"});
    EXPECT_EQ(listed, std::vector<std::string>{"Inner guide"});
    EXPECT_EQ(FrameTitle(), "Inner guide");
}

TEST_F(StartupTest, ClosingTheWindowClosesTheGuideAndEndsTheLoop) {
    WriteGuide("first.ng", MakeSampleGuide("First guide").builder);
    Start({"first.ng"});
    // Without an open guide the check after the close would pass without proving anything, so the
    // test stops here.
    ASSERT_TRUE(CurrentGuide.isOpen);
    CloseFrame();
    EXPECT_TRUE(quit_);
    EXPECT_FALSE(CurrentGuide.isOpen);
    // The program, not the frame, decides: the window is still there until shutdown.
    EXPECT_TRUE(WinIsWindow(hab_, frame_));
}

TEST_F(StartupTest, ClosingTheWindowWithoutGuideEndsTheLoop) {
    // Cancelling gets the start-up past its dialog with no guide loaded, so the close below runs
    // with nothing to close but the window.
    WhenDialogShows([](HWND dialog) { ClickDialogButton(dialog, kOpenGuideCancel); });
    Start();
    CloseFrame();
    EXPECT_TRUE(quit_);
}

}  // namespace
