// The output commands as a user gives them: mark text in the pane, then
// Ctrl+Insert, Alt+P, Alt+C or Alt+A; what ends up on the clipboard, at the
// printer and in "Tomelens.tmp".
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <cstdlib>
#include <optional>

#include "app/app_fixture.h"
#include "resources/resource_ids.h"
#include "support/temp_file.h"
#include "view/viewer_handles.h"

namespace {

// Offsets in the pane: "abc" 0, "de" 4, "more text" 7, the box line 17.
const std::vector<std::string> kPage{"abc", "de", "more text", "\xC9\xCD\xBB box"};
const std::vector<std::string> kNextPage{"next entry line"};

class OutputCommandsTest : public AppFixture {
protected:
    // Entry 0 is the menu whose line "Page" leads to entry 1, the given lines; Return opens it.
    // The ASSERT makes sure the pane shows them, so that the tests' offsets hold, but when it
    // fails it leaves this helper and not the test that called it.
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
    void CopyToFile() { PressKey(Qt::Key_C, Qt::AltModifier, QStringLiteral("c")); }
    void AppendToFile() { PressKey(Qt::Key_A, Qt::AltModifier, QStringLiteral("a")); }
    void Print() { PressKey(Qt::Key_P, Qt::AltModifier, QStringLiteral("p")); }
    void CopyToClipboard() { PressKey(Qt::Key_Insert, Qt::ControlModifier); }

    std::optional<std::string> OutputFile() const { return ReadFileIfPresent(dir_.File("Tomelens.tmp")); }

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
    // The second text is shorter on purpose: if the old file were not cut, "dec" would remain.
    EXPECT_EQ(OutputFile(), "de");
    SetPaneSelection(7, 16);
    AppendToFile();
    EXPECT_EQ(OutputFile(), "demore text");
}

TEST_F(OutputCommandsTest, AppendStartsAtTheEndOrOverAnEndOfFileMark) {
    // A 0x1A is overwritten if it is the very last byte, and then just that one: "xy\x1A" becomes
    // "xyabc", while in "\x1A\x1Ax" the last byte is x and both marks stay. An empty file has no
    // last byte to look at and must work like a missing one.
    struct Case {
        std::optional<std::string> before;  // nullopt: no file
        std::string after;
    } cases[] = {
        {std::nullopt, "abc"},
        {"", "abc"},
        {"x", "xabc"},
        {"xy\x1A", "xyabc"},
        {"\x1A", "abc"},
        {"\x1A\x1Ax", "\x1A\x1Axabc"},
        {"line\r\n", "line\r\nabc"},
    };
    StartOnPage();
    // Marked once for the whole loop, so the test also relies on AppendToFile leaving the
    // selection in place.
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
    // The mark at the end makes both commands visible: a copy would replace "kept", an append
    // would overwrite the 0x1A. The mode is read again at the end because a file deleted and made
    // anew could have other permissions.
    WriteWholeFile(path, "kept\x1A");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    SetPaneSelection(0, 6);
    CopyToFile();
    EXPECT_EQ(OutputFile(), "kept\x1A");
    AppendToFile();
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
    // Stops here if there is no file, as the next lines dereference the optional. The texts are
    // compared inside EXPECT_TRUE so that a failure does not print 80000 bytes.
    ASSERT_TRUE(written);
    EXPECT_EQ(written->size(), 80000u);
    EXPECT_TRUE(*written == expected);
    AppendToFile();
    EXPECT_EQ(OutputFile()->size(), 160000u);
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
    // lp gets no arguments, so the job reaches it through standard input. The characters are
    // converted, but the line ends stay CR LF as in the file.
    Print();
    // The command returns once lp has taken the whole job.
    EXPECT_EQ(ReadFileIfPresent(record), "args: 0\nde\r\nmore text\r\n\u2554\u2550\u2557 box");
}

TEST_F(OutputCommandsTest, WithoutLpPrintDoesNothingAndTheViewerGoesOn) {
    StartOnPage();
    const std::string empty = dir_.File("empty-bin");
    ::mkdir(empty.c_str(), 0755);
    // Replaces PATH as a whole instead of adding to it, so that an lp installed on the machine is
    // not found either. The copy after Print uses the same selection and shows that the viewer
    // still takes commands.
    setenv("PATH", empty.c_str(), 1);
    unsetenv("TOMELENS_PRINTER");
    SetPaneSelection(0, 6);
    Print();
    CopyToFile();
    EXPECT_EQ(OutputFile(), "abc\r\nde");
}

}  // namespace
