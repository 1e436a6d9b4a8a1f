// Save Options (Ctrl+V) where the profile cannot be written: nothing of what
// is there changes, and a message box says which file and why. A profile
// that is a pipe holds up neither the start nor the save. Success is silent.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "app/app_fixture.h"
#include "app/sample_guide.h"
#include "options/options_profile.h"
#include "platform/api/pm_prf.h"

namespace {

namespace fs = std::filesystem;

const std::string kProfile = "[Tomelens]\nOptions = 01\n";

class SaveOptionsTest : public AppFixture {
protected:
    void StartWithGuide() {
        WriteGuide("sample.ng", MakeSampleGuide("Sample guide").builder);
        Start({"sample.ng"});
    }
    // Ctrl+V, and the texts of the message boxes it showed.
    std::vector<std::string> Save() {
        std::vector<std::string> told;
        WhenDialogShows([&told](HWND box) {
            char text[2048] = {};
            WinQueryWindowTextUtf8(WinWindowFromID(box, MBID_TEXT), sizeof text, text);
            told.push_back(text);
            ClickDialogButton(box, DID_OK);
        });
        PressKey(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
        return told;
    }
    std::string Profile() const { return dir_.File("MOSS.INI"); }
    std::string NotSaved(const std::string& reason) const {
        return "The options were not saved in \"" + Profile() + "\".\n" + reason;
    }
};

TEST_F(SaveOptionsTest, AProfileThatCannotBeWrittenIsLeftAsItIsAndTheReasonTold) {
    const std::string target = dir_.File("elsewhere.ini");
    const std::string link = "It is a symbolic link, which is not followed.";
    const struct Case {
        const char* what;
        std::function<void(const std::string& profile)> make;
        std::string reason;
    } cases[] = {
        {"read-only", [](const std::string& p) {
             WriteWholeFile(p, kProfile);
             ::chmod(p.c_str(), 0444);
         }, "It is read-only."},
        {"a link", [&](const std::string& p) { ::symlink(target.c_str(), p.c_str()); }, link},
        {"a dangling link", [&](const std::string& p) { ::symlink(dir_.File("made").c_str(), p.c_str()); }, link},
        {"not a profile", [](const std::string& p) { WriteWholeFile(p, "<html>\n"); },
         "It is not a profile: it is left as it is."},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, "It is not a regular file."},
        {"its new file a link", [&](const std::string& p) {
             WriteWholeFile(p, kProfile);
             ::symlink(target.c_str(), (p + ".new").c_str());
         }, "The file \"" + dir_.File("MOSS.INI.new") + "\" beside it: " + link},
    };
    StartWithGuide();
    for (const Case& c : cases) {
        fs::remove_all(Profile());
        fs::remove(Profile() + ".new");
        WriteWholeFile(target, kProfile);
        c.make(Profile());
        const std::string before = fs::is_regular_file(Profile()) ? ReadWholeFile(Profile()) : "";
        EXPECT_EQ(Save(), std::vector<std::string>{NotSaved(c.reason)}) << c.what;
        EXPECT_EQ(ReadWholeFile(target), kProfile) << c.what;
        if (fs::is_regular_file(Profile())) {
            EXPECT_EQ(ReadWholeFile(Profile()), before) << c.what;
        }
        EXPECT_FALSE(fs::exists(dir_.File("made"))) << c.what;
    }
    EXPECT_TRUE(unexpectedDialogs_.empty());
}

// A pipe named "MOSS.INI" blocked the start before any window showed.
TEST_F(SaveOptionsTest, APipeAsTheProfileHoldsNothingUp) {
    ASSERT_EQ(::mkfifo(Profile().c_str(), 0644), 0);
    StartWithGuide();
    EXPECT_EQ(FrameTitle().find("Sample guide") != std::string::npos, true) << FrameTitle();
    EXPECT_EQ(Save(), std::vector<std::string>{NotSaved("It is not a regular file.")});
}

// Another program that keeps the lock (stopped, or on a dead network disk)
// costs the save a short wait and a message, not the window for good.
TEST_F(SaveOptionsTest, AHeldLockIsWaitedForBrieflyThenTold) {
    WriteWholeFile(Profile(), kProfile);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const int fd = ::open((Profile() + ".new").c_str(), O_RDWR | O_CREAT, 0644);
        ::flock(fd, LOCK_EX);
        (void)!::write(ready[1], "x", 1);
        ::sleep(5);
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    StartWithGuide();
    PrfSetLockWait(200);
    EXPECT_EQ(Save(), std::vector<std::string>{NotSaved("Another program is saving it and holds its lock.")});
    EXPECT_EQ(ReadWholeFile(Profile()), kProfile);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_TRUE(Save().empty()) << "a save that goes through is not told";
    EXPECT_NE(ReadWholeFile(Profile()), kProfile);
    ::close(ready[0]);
    ::close(ready[1]);
}

}  // namespace
