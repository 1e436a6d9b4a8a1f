// A guide that does not open says why: on standard error with its name, and
// in the title bar of the open-guide dialog that follows.
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QWidget>
#include <sstream>

#include "app/app_fixture.h"
#include "app/sample_guide.h"
#include "guide/guide_reader.h"
#include "resources/resource_ids.h"

namespace {

// The title of the dialog on the screen, as Qt shows it (UTF-8).
std::string ShownDialogTitle() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowType() == Qt::Dialog) return top->windowTitle().toStdString();
    return "";
}

// The lines the program wrote to standard error (Qt's own lines left out).
std::vector<std::string> ProgramLines(const std::string& err) {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("tomelens:", 0) == 0) lines.push_back(line);
    return lines;
}

struct FailureCase {
    const char* label;
    std::vector<std::string> args;
    const char* note;  // what follows the name in both places; empty: nothing to say
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.label; }

// The fixture's directory holds:
//   junk.NG            no guide magic          folder.ng/     a directory
//   nothing here/      only a file that is no guide
//   guides/inner.ng    a guide
class OpenFailureTest : public AppFixture, public ::testing::WithParamInterface<FailureCase> {
protected:
    void WriteFiles() {
        dir_.Write("junk.NG", Bytes{'M', 'Z', 0x90, 0});
        ASSERT_EQ(mkdir(dir_.File("folder.ng").c_str(), 0755), 0);
        ASSERT_EQ(mkdir(dir_.File("nothing here").c_str(), 0755), 0);
        dir_.Write("nothing here/fake.ng", Bytes{'N', 'O'});
        ASSERT_EQ(mkdir(dir_.File("guides").c_str(), 0755), 0);
        WriteGuide("guides/inner.ng", MakeSampleGuide("Inner guide").builder);
    }
};

TEST_P(OpenFailureTest, TheReasonGoesToStandardErrorAndTheDialogTitle) {
    const FailureCase& c = GetParam();
    WriteFiles();
    std::string title;
    WhenDialogShows([&](HWND dialog) {
        title = ShownDialogTitle();
        ClickDialogButton(dialog, kOpenGuideCancel);
    });
    testing::internal::CaptureStderr();
    Start(c.args);
    const std::vector<std::string> written = ProgramLines(testing::internal::GetCapturedStderr());

    const std::string note = c.note;
    if (note.empty()) {
        EXPECT_TRUE(written.empty()) << written.front();
        EXPECT_EQ(title, "Open a guide");
    } else {
        EXPECT_EQ(written, std::vector<std::string>{"tomelens: " + note});
        EXPECT_EQ(title, "Open a guide \u2014 " + note);
    }
    EXPECT_FALSE(CurrentGuide.isOpen);
}

INSTANTIATE_TEST_SUITE_P(
    Names, OpenFailureTest,
    ::testing::Values(
        FailureCase{"NotAGuide", {"junk.NG"}, "junk.NG is not a guide file"},
        FailureCase{"NotAGuideAsTyped", {"JUNK.ng"}, "JUNK.ng is not a guide file"},
        FailureCase{"NotAGuideWithoutExtension", {"junk"}, "junk.NG is not a guide file"},
        FailureCase{"Missing", {"missing.ng"}, "missing.ng was not found"},
        FailureCase{"MissingWithoutExtension", {"missing"}, "missing.NG was not found"},
        FailureCase{"MissingDirectory", {"nowhere/guide.ng"}, "nowhere/guide.ng was not found"},
        FailureCase{"ADirectoryIsNoGuide", {"folder.ng"}, "folder.ng is not a guide file"},
        FailureCase{"DirectoryWithoutGuides", {"nothing here"}, "nothing here holds no guides"},
        FailureCase{"Wildcards", {"*.NG"}, "*.NG was not found"},
        FailureCase{"NoName", {}, ""},
        FailureCase{"DirectoryWithGuides", {"guides"}, ""}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.label); });

using OpenFailureDialogTest = AppFixture;

// A guide chosen in the dialog that has gone meanwhile: the dialog ends as
// before (nothing opened), and says why the next time it comes, once.
TEST_F(OpenFailureDialogTest, AGuideChosenInTheDialogThatFailsIsNamedByTheNextDialog) {
    WriteGuide("shown.ng", MakeSampleGuide("Shown").builder);
    WriteGuide("gone.ng", MakeSampleGuide("Gone").builder);
    Start({"shown.ng"});
    WhenDialogShows([&](HWND dialog) {
        // "Gone" sorts first and is selected.
        ASSERT_EQ(unlink(dir_.File("gone.ng").c_str()), 0);
        ClickDialogButton(dialog, kOpenGuideOpen);
    });
    testing::internal::CaptureStderr();
    PressKey(Qt::Key_F2);
    EXPECT_EQ(ProgramLines(testing::internal::GetCapturedStderr()),
              std::vector<std::string>{"tomelens: gone.ng was not found"});
    EXPECT_EQ(FrameTitle(), "Shown");

    std::vector<std::string> titles;
    for (int run = 0; run < 2; ++run) {
        WhenDialogShows([&](HWND dialog) {
            titles.push_back(ShownDialogTitle());
            ClickDialogButton(dialog, kOpenGuideCancel);
        });
        PressKey(Qt::Key_F2);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Open a guide \u2014 gone.ng was not found", "Open a guide"}));
    EXPECT_TRUE(unexpectedDialogs_.empty());
}

}  // namespace
