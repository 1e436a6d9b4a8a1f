// The output commands as a user gives them: mark text in the pane, then
// Ctrl+Insert, Alt+P, Alt+C or Alt+A; what ends up on the clipboard, at the
// printer and in "Tomelens.tmp", and the message box that tells a failure.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/app_fixture.h"
#include "platform/api/pm_printer.h"
#include "resources/resource_ids.h"
#include "support/full_disk.h"
#include "support/temp_file.h"
#include "view/viewer_handles.h"

namespace {

// Offsets in the pane: "abc" 0, "de" 4, "more text" 7, the box line 17.
const std::vector<std::string> kPage{"abc", "de", "more text", "\xC9\xCD\xBB box"};
const std::vector<std::string> kNextPage{"next entry line"};

class OutputCommandsTest : public AppFixture {
protected:
    void StartOnPage(const std::vector<std::string>& lines = kPage) {
        GuideBuilder g;
        g.Title("Output guide");
        g.AddShort({{"Page", GuideBuilder::Ref(1)}});
        g.AddLong(lines);
        g.AddLong(kNextPage);
        g.Next(1, GuideBuilder::Ref(2)).Previous(2, GuideBuilder::Ref(1));
        WriteGuide("output.ng", g);
        Start({"output.ng"});
        PressKey(Qt::Key_Return);
        ASSERT_EQ(PaneLines(), lines);
    }

public:
    // The commands, by their keys (public, so that Told can be given them).
    void CopyToFile() { PressKey(Qt::Key_C, Qt::AltModifier, QStringLiteral("c")); }
    void AppendToFile() { PressKey(Qt::Key_A, Qt::AltModifier, QStringLiteral("a")); }
    void Print() { PressKey(Qt::Key_P, Qt::AltModifier, QStringLiteral("p")); }
    void CopyToClipboard() { PressKey(Qt::Key_Insert, Qt::ControlModifier); }

protected:

    std::optional<std::string> OutputFile() const { return ReadFileIfPresent(dir_.File("Tomelens.tmp")); }

    // Runs the program until `done`, or gives up after some seconds.
    bool RunUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 500; ++i) {
            RunUntilIdle();
            if (done()) return true;
            QTest::qWait(10);
        }
        return done();
    }
    // Reads the text of the next message box that comes, and presses its OK.
    void ReadNextMessage() {
        WhenDialogShows([this](HWND box) {
            char text[2048] = {};
            WinQueryWindowTextUtf8(WinWindowFromID(box, MBID_TEXT), sizeof text, text);
            messages_.push_back(text);
            ClickDialogButton(box, DID_OK);
        });
    }
    // What `command` told: the texts of the message boxes it showed.
    std::vector<std::string> Told(void (OutputCommandsTest::*command)()) {
        messages_.clear();
        ReadNextMessage();
        (this->*command)();
        RunUntil([this] { return !messages_.empty(); });
        return messages_;
    }
    std::string Path(const std::string& name) const { return "\"" + dir_.File(name) + "\""; }

    std::vector<std::string> messages_;

    // A stand-in for CUPS lp on PATH: it adds what it reads to a record file.
    std::string InstallRecordingLp() {
        // The script's directory goes in front of PATH, so it is found before a real lp, while the
        // rest stays because the script itself needs cat. It writes its "args" line before
        // reading, so the record exists even if lp is started with no input. TOMELENS_PRINTER is
        // cleared because a printer named there would get the job instead.
        const std::string bin = dir_.File("bin");
        ::mkdir(bin.c_str(), 0755);
        const std::string record = dir_.File("lp.record");
        WriteWholeFile(bin + "/lp", "#!/bin/sh\necho \"args: $#\" >> '" + record + "'\ncat >> '" + record + "'\n");
        ::chmod((bin + "/lp").c_str(), 0755);
        const char* path = std::getenv("PATH");
        setenv("PATH", (bin + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
        unsetenv("TOMELENS_PRINTER");
        return record;
    }
};

TEST_F(OutputCommandsTest, CopyToFileWritesTheMarkedTextInClipboardForm) {
    StartOnPage();
    // From the start of "abc" to the end of "de", without its line end, by keys.
    PutCursorOnLine(0);
    // Shift+Down marks up to the start of "de", offset 4, and Shift+End up to offset 6. The line
    // end is one character in the pane but two bytes in the file, so 6 characters become 7 bytes.
    PressKey(Qt::Key_Down, Qt::ShiftModifier);
    PressKey(Qt::Key_End, Qt::ShiftModifier);
    CopyToFile();
    EXPECT_EQ(OutputFile(), "abc\r\nde");

    // Code page 437 bytes are written as they are in the guide.
    SetPaneSelection(17, 24);
    CopyToFile();
    EXPECT_EQ(OutputFile(), "\xC9\xCD\xBB box");
}

TEST_F(OutputCommandsTest, CopyReplacesAndAppendAddsDirectlyAfter) {
    StartOnPage();
    SetPaneSelection(0, 3);
    CopyToFile();
    SetPaneSelection(4, 6);
    CopyToFile();
    EXPECT_EQ(OutputFile(), "de");
    SetPaneSelection(7, 16);
    AppendToFile();
    EXPECT_EQ(OutputFile(), "de\r\nmore text");
    EXPECT_TRUE(unexpectedDialogs_.empty()) << "success is not told";
}

// Pieces appended one after the other each start on a line of their own.
TEST_F(OutputCommandsTest, AppendStartsAtTheEndOrOverAnEndOfFileMark) {
    struct Case {
        std::optional<std::string> before;  // nullopt: no file
        std::string after;
    } cases[] = {
        {std::nullopt, "abc"},
        {"", "abc"},
        {"x", "x\r\nabc"},
        {"xy\x1A", "xy\r\nabc"},
        {"\x1A", "abc"},
        {"\x1A\x1Ax", "\x1A\x1Ax\r\nabc"},
        {"\x1A\x1A", "\x1A\r\nabc"},
        {"line\r\n", "line\r\nabc"},
        {"line\r\n\x1A", "line\r\nabc"},
        {"unix line\n", "unix line\nabc"},
        {"\r\n\x1A", "\r\nabc"},
    };
    StartOnPage();
    SetPaneSelection(0, 3);
    for (const Case& c : cases) {
        ::unlink(dir_.File("Tomelens.tmp").c_str());
        if (c.before) WriteWholeFile(dir_.File("Tomelens.tmp"), *c.before);
        AppendToFile();
        EXPECT_EQ(OutputFile(), c.after) << (c.before ? *c.before : "(no file)");
    }
}

TEST_F(OutputCommandsTest, NothingMarkedOpensAndCreatesNothing) {
    StartOnPage();
    const std::string record = InstallRecordingLp();
    SetPaneSelection(4, 4);
    Print();
    CopyToFile();
    AppendToFile();
    EXPECT_EQ(OutputFile(), std::nullopt);
    EXPECT_EQ(ReadFileIfPresent(record), std::nullopt) << "lp was started";

    // Set after the check of lp, since from here on the named printer takes the jobs. Its file
    // must not even be created, which is why the result is compared with nullopt and not with an
    // empty string.
    setenv("TOMELENS_PRINTER", dir_.File("printer.out").c_str(), 1);
    Print();
    EXPECT_EQ(ReadFileIfPresent(dir_.File("printer.out")), std::nullopt);
}

TEST_F(OutputCommandsTest, ReadOnlyOutputFileIsLeftUnchanged) {
    StartOnPage();
    const std::string path = dir_.File("Tomelens.tmp");
    WriteWholeFile(path, "kept\x1A");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    SetPaneSelection(0, 6);
    EXPECT_EQ(Told(&OutputCommandsTest::CopyToFile),
              std::vector<std::string>{"The marked text was not written to " + Path("Tomelens.tmp") +
                                       ".\nIt is read-only."});
    EXPECT_EQ(OutputFile(), "kept\x1A");
    EXPECT_EQ(Told(&OutputCommandsTest::AppendToFile),
              std::vector<std::string>{"The marked text was not added to " + Path("Tomelens.tmp") +
                                       ".\nIt is read-only."});
    EXPECT_EQ(OutputFile(), "kept\x1A");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);
}

// 20000 lines of "ab": 60000 characters in the pane, 80000 bytes with CR LF,
// more than 16 bits can count.
TEST_F(OutputCommandsTest, SelectionOver64KiBIsWrittenWhole) {
    StartOnPage(std::vector<std::string>(20000, "ab"));
    SetPaneSelection(0, -1);
    CopyToFile();
    std::string expected;
    for (int i = 0; i < 20000; ++i) expected += "ab\r\n";
    const std::optional<std::string> written = OutputFile();
    ASSERT_TRUE(written);
    EXPECT_EQ(written->size(), 80000u);
    EXPECT_TRUE(*written == expected);
    AppendToFile();
    EXPECT_EQ(OutputFile()->size(), 160000u) << "the text ends with a line end: no CR LF added";
}

TEST_F(OutputCommandsTest, CopyPutsUnicodeTextOnTheClipboard) {
    StartOnPage();
    QApplication::clipboard()->setText(QStringLiteral("before"));
    SetPaneSelection(4, 4);
    CopyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before")) << "nothing marked";
    SetPaneSelection(4, 24);
    CopyToClipboard();
    // The clipboard gets plain line feeds and the box characters as Unicode, unlike the file,
    // which gets CR LF and the guide's own bytes.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("de\nmore text\n\u2554\u2550\u2557 box"));
    EXPECT_EQ(OutputFile(), std::nullopt);
}

TEST_F(OutputCommandsTest, PrintGoesToTheNamedPrinterAsBytes) {
    StartOnPage();
    const std::string printer = dir_.File("printer.out");
    setenv("TOMELENS_PRINTER", printer.c_str(), 1);
    SetPaneSelection(0, 6);
    Print();
    EXPECT_EQ(ReadFileIfPresent(printer), "abc\r\nde");
    // Each printout follows the one before, as on paper.
    SetPaneSelection(17, 24);
    Print();
    // The box line follows "de" with nothing between, since neither selection included a line end.
    EXPECT_EQ(ReadFileIfPresent(printer), "abc\r\nde\xC9\xCD\xBB box");
    EXPECT_EQ(OutputFile(), std::nullopt);
}

TEST_F(OutputCommandsTest, PrintHandsTheTextToLpAsUtf8) {
    StartOnPage();
    const std::string record = InstallRecordingLp();
    SetPaneSelection(4, 24);
    Print();
    const std::string expected = "args: 0\nde\r\nmore text\r\n\u2554\u2550\u2557 box";
    EXPECT_TRUE(RunUntil([&] { return ReadFileIfPresent(record) == expected; })) << ReadWholeFile(record);
    EXPECT_TRUE(unexpectedDialogs_.empty()) << "success is not told";
}

TEST_F(OutputCommandsTest, WithoutLpPrintIsToldAndTheViewerGoesOn) {
    StartOnPage();
    const std::string empty = dir_.File("empty-bin");
    ::mkdir(empty.c_str(), 0755);
    setenv("PATH", empty.c_str(), 1);
    unsetenv("TOMELENS_PRINTER");
    SetPaneSelection(0, 6);
    EXPECT_EQ(Told(&OutputCommandsTest::Print),
              std::vector<std::string>{"The marked text was not printed.\nThe print program lp was not found in PATH."});
    CopyToFile();
    EXPECT_EQ(OutputFile(), "abc\r\nde");
}

// A folder of guides may hold "Tomelens.tmp -> ../../.bashrc": Alt+C and
// Alt+A never write the file it leads to, and a dangling link makes no file
// where it points; a pipe of that name holds nothing up. Each is told.
TEST_F(OutputCommandsTest, OnlyARegularFileIsWrittenAndAnythingElseIsTold) {
    StartOnPage();
    const std::string target = dir_.File("bashrc");
    WriteWholeFile(target, "the user's file\n");
    ::mkdir(dir_.File("folder").c_str(), 0755);
    const struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* reason;
    } cases[] = {
        {"a link to a file", [&](const std::string& p) { ::symlink(target.c_str(), p.c_str()); },
         "It is a symbolic link, which is not followed."},
        {"a dangling link", [&](const std::string& p) { ::symlink(dir_.File("made").c_str(), p.c_str()); },
         "It is a symbolic link, which is not followed."},
        {"a pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, "It is not a regular file."},
        {"a folder", [](const std::string& p) { ::mkdir(p.c_str(), 0755); }, "It is not a regular file."},
        {"a link to a folder", [&](const std::string& p) { ::symlink(dir_.File("folder").c_str(), p.c_str()); },
         "It is a symbolic link, which is not followed."},
    };
    const std::string path = dir_.File("Tomelens.tmp");
    SetPaneSelection(0, 6);
    for (const Case& c : cases) {
        std::filesystem::remove_all(path);
        c.make(path);
        const std::string told = std::string(".\n") + c.reason;
        EXPECT_EQ(Told(&OutputCommandsTest::CopyToFile),
                  std::vector<std::string>{"The marked text was not written to " + Path("Tomelens.tmp") + told})
            << c.what;
        EXPECT_EQ(Told(&OutputCommandsTest::AppendToFile),
                  std::vector<std::string>{"The marked text was not added to " + Path("Tomelens.tmp") + told})
            << c.what;
    }
    EXPECT_EQ(ReadWholeFile(target), "the user's file\n");
    EXPECT_FALSE(std::filesystem::exists(dir_.File("made")));
    EXPECT_TRUE(std::filesystem::is_empty(dir_.File("folder")));
    EXPECT_TRUE(unexpectedDialogs_.empty());
}

TEST_F(OutputCommandsTest, ANewFileIsMadeForTheUserToRead) {
    StartOnPage();
    const mode_t mask = ::umask(022);
    SetPaneSelection(0, 3);
    CopyToFile();
    struct stat info {};
    ASSERT_EQ(::stat(dir_.File("Tomelens.tmp").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    ::unlink(dir_.File("Tomelens.tmp").c_str());
    AppendToFile();
    ASSERT_EQ(::stat(dir_.File("Tomelens.tmp").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    ::umask(mask);
}

// A full disk: Copy to file leaves the old file whole, Append cuts it back
// to what it was (its end-of-file mark too), and both tell why.
TEST_F(OutputCommandsTest, OnAFullDiskNothingIsLostAndTheFailureIsTold) {
    StartOnPage(std::vector<std::string>(5000, "ab"));
    FullDisk disk(dir_.File("disk"));
    const std::string old = "the old text\x1A";
    WriteWholeFile(disk.File("Tomelens.tmp"), old);
    disk.Fill(4096);
    ASSERT_EQ(::chdir(disk.path().c_str()), 0);
    const std::string file = "\"" + disk.File("Tomelens.tmp") + "\"";
    SetPaneSelection(0, -1);  // 20000 bytes with CR LF
    EXPECT_EQ(Told(&OutputCommandsTest::CopyToFile),
              std::vector<std::string>{"The marked text was not written to " + file + ".\nNo space left on device."})
        << (disk.mounted() ? "tmpfs" : "write hook");
    EXPECT_EQ(ReadWholeFile(disk.File("Tomelens.tmp")), old);
    EXPECT_FALSE(std::filesystem::exists(disk.File("Tomelens.tmp.new")));
    EXPECT_EQ(Told(&OutputCommandsTest::AppendToFile),
              std::vector<std::string>{"The marked text was not added to " + file + ".\nNo space left on device."});
    EXPECT_EQ(ReadWholeFile(disk.File("Tomelens.tmp")), old);
    ASSERT_EQ(::chdir(dir_.path().c_str()), 0);
}

// Under `ulimit -f` the viewer died of SIGXFSZ: now the write fails, and says so.
TEST_F(OutputCommandsTest, PastTheFileSizeLimitTheViewerLivesAndTellsIt) {
    StartOnPage(std::vector<std::string>(5000, "ab"));
    WriteWholeFile(dir_.File("Tomelens.tmp"), "old");
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small{4096, limit.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    SetPaneSelection(0, -1);
    const std::vector<std::string> copied = Told(&OutputCommandsTest::CopyToFile);
    const std::vector<std::string> appended = Told(&OutputCommandsTest::AppendToFile);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    EXPECT_EQ(copied, std::vector<std::string>{"The marked text was not written to " + Path("Tomelens.tmp") +
                                               ".\nFile too large."});
    EXPECT_EQ(appended, std::vector<std::string>{"The marked text was not added to " + Path("Tomelens.tmp") +
                                                 ".\nFile too large."});
    EXPECT_EQ(OutputFile(), "old");
}

// lp's own words go into the message.
TEST_F(OutputCommandsTest, AFailingLpIsToldWithWhatItSaid) {
    StartOnPage();
    InstallRecordingLp();
    WriteWholeFile(dir_.File("bin/lp"), "#!/bin/sh\necho 'lp: Error - no default destination available.' >&2\nexit 1\n");
    SetPaneSelection(0, 6);
    EXPECT_EQ(Told(&OutputCommandsTest::Print),
              std::vector<std::string>{"The marked text was not printed.\nlp ended with exit status 1.\n"
                                       "lp said: lp: Error - no default destination available."});
}

// A stuck print server: the window goes on answering while lp runs, and the
// printout ends at the time limit with a message.
TEST_F(OutputCommandsTest, ASlowLpNeitherFreezesTheWindowNorHangsForEver) {
    StartOnPage();
    InstallRecordingLp();
    const std::string go = dir_.File("go");
    WriteWholeFile(dir_.File("bin/lp"), "#!/bin/sh\ncat > '" + dir_.File("got") + "'\nwhile [ ! -e '" + go +
                                            "' ]; do sleep 0.02; done\ntouch '" + dir_.File("done") + "'\n");
    SetPaneSelection(0, 3);
    Print();
    // The command has returned while lp still waits: the pane answers keys.
    ASSERT_TRUE(RunUntil([&] { return ReadFileIfPresent(dir_.File("got")) == "abc"; }));
    PutCursorOnLine(0);
    PressKey(Qt::Key_Down);
    EXPECT_EQ(PaneSelection().cursor, 4);
    WriteWholeFile(go, "");
    ASSERT_TRUE(RunUntil([&] { return std::filesystem::exists(dir_.File("done")); }));
    for (int i = 0; i < 10; ++i) RunUntil([] { return true; });
    EXPECT_TRUE(unexpectedDialogs_.empty()) << "a printout that went through is not told";

    // One that never ends is told at the time limit.
    WriteWholeFile(dir_.File("bin/lp"), "#!/bin/sh\nexec sleep 30\n");
    PrnSetTimeLimit(200);
    SetPaneSelection(0, 3);
    EXPECT_EQ(Told(&OutputCommandsTest::Print),
              std::vector<std::string>{"The marked text was not printed.\nThe printer did not take it within 0.2 seconds."});
}

// TOMELENS_PRINTER naming a pipe: without a reader the failure is told at
// once; with one that never reads, at the time limit.
TEST_F(OutputCommandsTest, APrinterPipeNeverHangsTheViewer) {
    StartOnPage(std::vector<std::string>(20000, "ab"));
    const std::string fifo = dir_.File("printer.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    setenv("TOMELENS_PRINTER", fifo.c_str(), 1);
    SetPaneSelection(0, -1);
    EXPECT_EQ(Told(&OutputCommandsTest::Print),
              std::vector<std::string>{"The marked text was not printed on " + Path("printer.fifo") +
                                       ".\nNo such device or address."});
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    PrnSetTimeLimit(200);
    EXPECT_EQ(Told(&OutputCommandsTest::Print),
              std::vector<std::string>{"The marked text was not printed on " + Path("printer.fifo") +
                                       ".\nThe printer did not take it within 0.2 seconds."});
    ::close(reader);
}

TEST_F(OutputCommandsTest, APrinterFileBehindALinkIsNotWritten) {
    StartOnPage();
    const std::string target = dir_.File("target");
    WriteWholeFile(target, "the user's file");
    ASSERT_EQ(::symlink(target.c_str(), dir_.File("printer.out").c_str()), 0);
    setenv("TOMELENS_PRINTER", "printer.out", 1);
    SetPaneSelection(0, 6);
    EXPECT_EQ(Told(&OutputCommandsTest::Print),
              std::vector<std::string>{"The marked text was not printed on " + Path("printer.out") +
                                       ".\nIt is a symbolic link, which is not followed."});
    EXPECT_EQ(ReadWholeFile(target), "the user's file");
}

// `tomelens DIR` makes a folder of guides the current directory, and an
// empty or relative entry of PATH names it: an "lp" there is never started.
TEST_F(OutputCommandsTest, AnLpInTheFolderOfGuidesIsNeverStarted) {
    StartOnPage();
    const std::string ran = dir_.File("ran");
    const std::string planted = "#!/bin/sh\ntouch '" + ran + "'\ncat >/dev/null\n";
    std::filesystem::create_directories(dir_.File("bin"));
    std::filesystem::create_directories(dir_.File("empty"));
    WriteWholeFile(dir_.File("lp"), planted);
    WriteWholeFile(dir_.File("bin/lp"), planted);
    ::chmod(dir_.File("lp").c_str(), 0755);
    ::chmod(dir_.File("bin/lp").c_str(), 0755);
    unsetenv("TOMELENS_PRINTER");
    SetPaneSelection(0, 3);
    for (const std::string& path : {":" + dir_.File("empty"), dir_.File("empty") + "::bin", std::string("bin:.")}) {
        setenv("PATH", path.c_str(), 1);
        EXPECT_EQ(Told(&OutputCommandsTest::Print),
                  std::vector<std::string>{"The marked text was not printed.\nThe print program lp was not found in PATH."})
            << path;
    }
    EXPECT_FALSE(std::filesystem::exists(ran)) << "an lp of the folder of guides was started";
}

// A terminal would act on the guide's escape sequences: it gets the
// characters the pane shows, in UTF-8, with line ends and tabs kept.
TEST_F(OutputCommandsTest, ATerminalGetsTheShownCharactersNotControlBytes) {
    StartOnPage({"\x1B]0;title\x07\xC4\x10", "x"});
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string terminal = ::ptsname(master);
    // Raw, so that the line discipline hands the bytes on as written.
    const int slave = ::open(terminal.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    termios raw{};
    ASSERT_EQ(::tcgetattr(slave, &raw), 0);
    ::cfmakeraw(&raw);
    ASSERT_EQ(::tcsetattr(slave, TCSANOW, &raw), 0);
    setenv("TOMELENS_PRINTER", terminal.c_str(), 1);
    SetPaneSelection(0, 14);
    Print();
    std::string got;
    const int flags = ::fcntl(master, F_GETFL);
    ::fcntl(master, F_SETFL, flags | O_NONBLOCK);
    RunUntil([&] {
        char buffer[256];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
        return got.find('x') != std::string::npos;
    });
    EXPECT_EQ(got, "\u2190]0;title\u2022\u2500\u25BA\r\nx");
    EXPECT_TRUE(unexpectedDialogs_.empty());
    ::close(slave);
    ::close(master);
}

}  // namespace
