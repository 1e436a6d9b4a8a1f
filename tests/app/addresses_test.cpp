// An address for every entry: `tomelens --at OFFSET GUIDE` and a tomelens:
// URL open the guide at that entry, an offset that names no entry opens it
// at its first entry and says why, and File > "Copy address" hands the URL
// of the entry on show to the clipboard.
#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QWidget>
#include <sstream>

#include "app/app_fixture.h"
#include "app/open_place.h"
#include "app/sample_guide.h"
#include "reading/entry_address.h"
#include "resources/resource_ids.h"

namespace {

// The lines the program wrote to standard error (Qt's own lines left out).
std::vector<std::string> ProgramLines(const std::string& err) {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("tomelens:", 0) == 0) lines.push_back(line);
    return lines;
}

// Titles as Qt shows them (UTF-8): the main window's, and the dialog's on the screen.
std::string ShownTitle() { return AppFixture::MainWindowTitle(); }
std::string ShownDialogTitle() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowType() == Qt::Dialog) return top->windowTitle().toStdString();
    return "";
}

class AddressesTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        sample_ = MakeSampleGuide("Sample guide");
        // A page the file ends inside, after the sample's entries.
        damaged_ = sample_.builder.AddLong({"A page the file ends inside"});
        sample_.builder.TruncateTo(sample_.builder.OffsetOf(damaged_) + 30);
        path_ = WriteGuide("sample.ng", sample_.builder);
        size_ = static_cast<u32>(sample_.builder.Build().size());
    }
    u32 At(int entry) const { return sample_.builder.OffsetOf(entry); }
    // Starts the program, keeping what it says on standard error.
    void StartTelling(const std::vector<std::string>& args) {
        testing::internal::CaptureStderr();
        Start(args);
        err_ = testing::internal::GetCapturedStderr();
        said_ = ProgramLines(err_);
    }

    SampleGuide sample_;
    int damaged_ = 0;
    std::string path_;
    u32 size_ = 0;
    std::string err_;
    std::vector<std::string> said_;
};

TEST_F(AddressesTest, AtOpensTheGuideAtTheEntry) {
    StartTelling({"--at", std::to_string(At(sample_.beta)), "sample.ng"});
    EXPECT_EQ(FrameTitle(), "Sample guide");
    EXPECT_EQ(PaneLines(), kBetaLines);
    EXPECT_TRUE(said_.empty()) << err_;
    EXPECT_TRUE(unexpectedDialogs_.empty());
    // Back has nowhere to go: the entry is the first shown.
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(PaneLines(), kBetaLines);
}

TEST_F(AddressesTest, AtJoinedToItsOffsetAndAfterTheName) {
    StartTelling({"sample.ng", "--at=" + std::to_string(At(sample_.alpha))});
    EXPECT_EQ(PaneLines(), kAlphaLines);
}

// Each offset that is no entry's start: the first entry, and why.
struct BadOffset {
    const char* name;
    const char* why;
};

class BadOffsetTest : public AddressesTest, public ::testing::WithParamInterface<BadOffset> {
protected:
    u32 Offset() {
        const std::string name = GetParam().name;
        if (name == "header") return 100;
        if (name == "inside") return At(sample_.alpha) + 3;
        if (name == "menu") return At(0);
        if (name == "beyond") return size_ + 10;
        return At(damaged_);
    }
};

TEST_P(BadOffsetTest, ShowsTheFirstEntryAndSaysWhy) {
    const u32 offset = Offset();
    StartTelling({"--at", std::to_string(offset), "sample.ng"});
    EXPECT_EQ(PaneLines(), kContentsLines) << "never bytes read as an entry";
    const std::string why = std::to_string(offset) + " " + GetParam().why + "; its first entry is shown";
    EXPECT_EQ(said_, std::vector<std::string>{"tomelens: " + path_ + ": " + why}) << err_;
    EXPECT_EQ(ShownTitle(), "Sample guide \u2014 " + why);
    EXPECT_TRUE(unexpectedDialogs_.empty());
    // A moment later the title is the guide's again.
    WinSendMsg(client_, WM_TIMER, MPFROMSHORT(kPlaceNoteTimer), 0);
    EXPECT_EQ(FrameTitle(), "Sample guide");
}

INSTANTIATE_TEST_SUITE_P(Offsets, BadOffsetTest,
                         ::testing::Values(BadOffset{"header", "lies in the guide's header"},
                                           BadOffset{"inside", "lies inside an entry"},
                                           BadOffset{"menu", "is a menu, not an entry"},
                                           BadOffset{"beyond", "lies beyond the end of the guide"},
                                           BadOffset{"damaged", "is an entry that the file ends inside"}),
                         [](const ::testing::TestParamInfo<BadOffset>& info) { return std::string(info.param.name); });

TEST_F(AddressesTest, ATomelensUrlOpensItsGuideAtItsEntry) {
    StartTelling({MakeEntryAddress(path_, At(sample_.list))});
    EXPECT_EQ(FrameTitle(), "Sample guide");
    EXPECT_EQ(PaneLines(), kListLines);
    EXPECT_TRUE(said_.empty()) << err_;
}

TEST_F(AddressesTest, AFileUrlOpensItsGuide) {
    StartTelling({"file://" + path_});
    EXPECT_EQ(PaneLines(), kContentsLines);
    EXPECT_TRUE(unexpectedDialogs_.empty());
}

TEST_F(AddressesTest, AnAddressThatIsNotExactlyOneShowsTheDialogAndSaysWhy) {
    const std::string bad = "tomelens://host" + path_ + "#" + std::to_string(At(sample_.beta));
    std::string title;
    WhenDialogShows([&](HWND dialog) {
        title = ShownDialogTitle();
        ClickDialogButton(dialog, kOpenGuideCancel);
    });
    StartTelling({bad});
    const std::string why = bad + " is not an entry's address (tomelens:///PATH#OFFSET)";
    EXPECT_EQ(said_, std::vector<std::string>{"tomelens: " + why}) << err_;
    EXPECT_EQ(title, "Open a guide \u2014 " + why);
}

TEST_F(AddressesTest, AnAddressOfAGuideThatIsGoneSaysSo) {
    std::string title;
    WhenDialogShows([&](HWND dialog) {
        title = ShownDialogTitle();
        ClickDialogButton(dialog, kOpenGuideCancel);
    });
    StartTelling({MakeEntryAddress(dir_.File("gone.ng"), 378)});
    EXPECT_NE(err_.find("gone.ng was not found"), std::string::npos) << err_;
    EXPECT_NE(title.find("gone.ng was not found"), std::string::npos) << title;
}

TEST_F(AddressesTest, CopyAddressPutsTheEntrysUrlOnTheClipboard) {
    Start({"sample.ng"});
    PutCursorOnLine(1);
    PressKey(Qt::Key_Return);  // beta
    ASSERT_EQ(PaneLines(), kBetaLines);
    ASSERT_FALSE(MenuItemDisabled(kCmdCopyAddress));
    WinPostMsg(client_, WM_COMMAND, MPFROMSHORT(kCmdCopyAddress), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    RunUntilIdle();
    const std::string url = QApplication::clipboard()->text().toStdString();
    EXPECT_EQ(url, MakeEntryAddress(path_, At(sample_.beta)));
    // The address opens what it was copied from.
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(OpenPlace(client_, path_, At(sample_.beta)), PlaceOpened::kShown);
    EXPECT_EQ(PaneLines(), kBetaLines);
}

TEST_F(AddressesTest, NoAddressToCopyWithoutAGuide) {
    WhenDialogShows([](HWND dialog) { ClickDialogButton(dialog, kOpenGuideCancel); });
    Start();
    EXPECT_TRUE(MenuItemDisabled(kCmdCopyAddress));
}

TEST_F(AddressesTest, OpenPlaceOfABadOffsetShowsTheFirstEntryAndSaysWhy) {
    Start({"sample.ng"});
    PutCursorOnLine(1);
    PressKey(Qt::Key_Return);
    testing::internal::CaptureStderr();
    EXPECT_EQ(OpenPlace(client_, path_, At(sample_.beta) + 1), PlaceOpened::kFirstEntryShown);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(PaneLines(), kContentsLines);
    EXPECT_NE(err.find("lies inside an entry"), std::string::npos) << err;
    // Opened as a place: Back returns to the entry on show before.
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(PaneLines(), kBetaLines);
    // A guide that does not open changes nothing.
    testing::internal::CaptureStderr();
    EXPECT_EQ(OpenPlace(client_, dir_.File("nothing.ng"), 378), PlaceOpened::kNotOpened);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("nothing.ng was not found"), std::string::npos);
    EXPECT_EQ(PaneLines(), kBetaLines);
    EXPECT_NE(ShownTitle().find("nothing.ng was not found"), std::string::npos) << ShownTitle();
}

}  // namespace
