// The printer device "PRN": CUPS lp (stand-ins on a private PATH that record
// what they read, fail, or never end), or the file, pipe or terminal that
// TOMELENS_PRINTER names. Every printout ends in the message it was given,
// however the printer behaves, and PrnEndJob tells how it went.
#include "platform/api/pm_printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "layer_fixture.h"
#include "support/full_disk.h"
#include "support/temp_file.h"

namespace {

namespace fs = std::filesystem;

constexpr ULONG kPrinted = WM_USER + 7;

class PrinterTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        unsetenv("TOMELENS_PRINTER");
        window_ = MakeTopWindow(100, 100);
    }

    // Puts a program named lp with this shell script body in a folder of its
    // own, the only one on PATH but the system's.
    void InstallLp(const std::string& body) {
        const std::string bin = dir_.File("bin");
        fs::create_directories(bin);
        WriteWholeFile(bin + "/lp", "#!/bin/sh\n" + body + "\n");
        ::chmod((bin + "/lp").c_str(), 0755);
        setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
    }
    // Starts the printout and waits for its message; how it went.
    PRNRESULT Print(const std::string& text, ULONG codePage = 437) {
        RecordedMessages().clear();
        const HPRINTER job = PrnPrint(window_, kPrinted, text.data(), static_cast<ULONG>(text.size()), codePage);
        EXPECT_NE(job, NULLHANDLE);
        PRNRESULT result{};
        result.outcome = 0xFFFF;
        if (!PumpUntilRecorded(kPrinted, 2000)) {
            ADD_FAILURE() << "the printout never ended";
            return result;
        }
        const Recorded told = RecordedOf(kPrinted).front();
        EXPECT_EQ(told.hwnd, window_);
        EXPECT_EQ(told.mp1, MPFROMLONG(static_cast<LONG>(job)));
        EXPECT_TRUE(PrnEndJob(job, &result));
        EXPECT_FALSE(PrnEndJob(job, &result)) << "ended twice";
        return result;
    }

    TempDir dir_;
    HWND window_ = NULLHANDLE;
};

TEST_F(PrinterTest, LpGetsTheTextAsUtf8WithItsLineEnds) {
    const std::string record = dir_.File("record");
    InstallLp("echo \"$# arguments\" > '" + record + "'; cat >> '" + record + "'");
    const PRNRESULT r = Print("\xC9\xCD\xBB caf\x82\r\n\tend\x01\x1B[2J");
    EXPECT_EQ(r.outcome, PRN_DONE);
    EXPECT_TRUE(r.spooler);
    // Told once lp has ended: the record is complete.
    EXPECT_EQ(ReadFileIfPresent(record), "0 arguments\n\u2554\u2550\u2557 caf\u00E9\r\n\tend\u263A\u2190[2J");
}

// The text of a guide in another code page: lp gets what the pane shows,
// a printer file the guide's own bytes.
TEST_F(PrinterTest, TheTextOfAGuideInAnotherCodePageIsPrintedAsItShows) {
    const std::string record = dir_.File("record");
    InstallLp("cat > '" + record + "'");
    const std::string text = "\x8F\xA0\xAC\xEF\xE2\xEC \xB3\r\n";  // "Память │" in 866
    EXPECT_EQ(Print(text, 866).outcome, PRN_DONE);
    EXPECT_EQ(ReadFileIfPresent(record), "\u041F\u0430\u043C\u044F\u0442\u044C \u2502\r\n");
    EXPECT_EQ(Print(text, 1252).outcome, PRN_DONE) << "a code page without a table is read as 437";
    EXPECT_EQ(ReadFileIfPresent(record), "\u00C5\u00E1\u00BC\u2229\u0393\u221E \u2502\r\n");
    const std::string file = dir_.File("printer.out");
    setenv("TOMELENS_PRINTER", file.c_str(), 1);
    EXPECT_EQ(Print(text, 866).outcome, PRN_DONE);
    EXPECT_EQ(ReadFileIfPresent(file), text);
}

TEST_F(PrinterTest, WithoutLpTheFailureIsTold) {
    fs::create_directories(dir_.File("empty"));
    setenv("PATH", dir_.File("empty").c_str(), 1);
    const PRNRESULT r = Print("text");
    EXPECT_EQ(r.outcome, PRN_NO_SPOOLER);
    EXPECT_STREQ(r.device, "lp");
}

// An lp that ends without reading must not take the viewer with it (a write
// to a pipe with no reader raises SIGPIPE); its own words are kept.
TEST_F(PrinterTest, LpThatFailsIsToldWithWhatItSaid) {
    InstallLp("echo 'lp: The printer or class does not exist.' >&2; exit 1");
    const PRNRESULT r = Print(std::string(1 << 20, 'x'));
    EXPECT_EQ(r.outcome, PRN_SPOOLER_FAILED);
    EXPECT_EQ(r.status, 1);
    EXPECT_STREQ(r.message, "lp: The printer or class does not exist.");

    InstallLp("kill -TERM $$");
    const PRNRESULT killed = Print("text");
    EXPECT_EQ(killed.outcome, PRN_SPOOLER_FAILED);
    EXPECT_EQ(killed.status, 128 + SIGTERM);

    // And the next printout goes out as usual.
    const std::string record = dir_.File("record");
    InstallLp("cat > '" + record + "'");
    EXPECT_EQ(Print("again").outcome, PRN_DONE);
    EXPECT_EQ(ReadFileIfPresent(record), "again");
}

// A stuck print server: lp is ended at the time limit, with what it started.
TEST_F(PrinterTest, LpThatNeverEndsIsStoppedAtTheTimeLimit) {
    const std::string pidFile = dir_.File("pid");
    InstallLp("sleep 30 & echo $! > '" + pidFile + "'; wait");
    PrnSetTimeLimit(300);
    const PRNRESULT r = Print("text");
    EXPECT_EQ(r.outcome, PRN_TIMED_OUT);
    EXPECT_EQ(r.timeLimit, 300u);
    const pid_t sleeper = static_cast<pid_t>(std::atoi(ReadWholeFile(pidFile).c_str()));
    ASSERT_GT(sleeper, 0);
    // Gone, or ended and waiting to be reaped by whoever took it over.
    const auto ended = [sleeper] {
        const std::string stat = ReadWholeFile("/proc/" + std::to_string(sleeper) + "/stat");
        const std::size_t paren = stat.rfind(')');
        return paren == std::string::npos || stat.compare(paren, 3, ") Z") == 0;
    };
    bool gone = false;
    for (int i = 0; i < 200 && !gone; ++i) {
        gone = ended();
        if (!gone) QTest::qWait(10);
    }
    EXPECT_TRUE(gone) << "what lp started lives on";
}

TEST_F(PrinterTest, AtMostFourPrintoutsAreUnderWayAtOnce) {
    InstallLp("sleep 30");
    PrnSetTimeLimit(300);
    HPRINTER jobs[4];
    for (HPRINTER& job : jobs) {
        job = PrnPrint(window_, kPrinted, "x", 1);
        EXPECT_NE(job, NULLHANDLE);
    }
    EXPECT_EQ(PrnPrint(window_, kPrinted, "x", 1), NULLHANDLE);
    for (int i = 0; i < 2000 && RecordedOf(kPrinted).size() < 4; ++i) {
        Pump();
        QTest::qWait(5);
    }
    ASSERT_EQ(RecordedOf(kPrinted).size(), 4u);
    for (HPRINTER job : jobs) {
        PRNRESULT r{};
        EXPECT_TRUE(PrnEndJob(job, &r));
        EXPECT_EQ(r.outcome, PRN_TIMED_OUT);
    }
}

TEST_F(PrinterTest, NamedFileGetsTheBytesUnchangedEachAfterTheLast) {
    const std::string file = dir_.File("printer.out");
    setenv("TOMELENS_PRINTER", file.c_str(), 1);
    InstallLp("exit 1");  // not used while a printer is named
    EXPECT_EQ(Print("\xC9\xCD\xBB\x01\r\n").outcome, PRN_DONE);
    const PRNRESULT second = Print("two");
    EXPECT_EQ(second.outcome, PRN_DONE);
    EXPECT_FALSE(second.spooler);
    EXPECT_EQ(std::string(second.device), file);
    EXPECT_EQ(ReadFileIfPresent(file), "\xC9\xCD\xBB\x01\r\ntwo");

    setenv("TOMELENS_PRINTER", dir_.File("missing/printer.out").c_str(), 1);
    const PRNRESULT missing = Print("x");
    EXPECT_EQ(missing.outcome, PRN_SYSTEM);
    EXPECT_EQ(missing.error, ENOENT);
}

// TOMELENS_PRINTER=printer.out names a file of the current directory, which
// may be a folder of guides: a link there is not followed to a file.
TEST_F(PrinterTest, NamedFileThatIsALinkIsRefused) {
    const std::string target = dir_.File("target");
    WriteWholeFile(target, "the user's file");
    ASSERT_EQ(::symlink(target.c_str(), dir_.File("link.out").c_str()), 0);
    ASSERT_EQ(::symlink(dir_.File("nowhere").c_str(), dir_.File("dangling.out").c_str()), 0);
    ASSERT_EQ(::mkdir(dir_.File("folder").c_str(), 0755), 0);
    const std::string readOnly = dir_.File("ro.out");
    WriteWholeFile(readOnly, "kept");
    ::chmod(readOnly.c_str(), 0444);
    const struct {
        const char* name;
        ULONG outcome;
    } cases[] = {
        {"link.out", PRN_SYMBOLIC_LINK},
        {"dangling.out", PRN_SYMBOLIC_LINK},
        {"folder", PRN_NOT_A_FILE},
        {"ro.out", PRN_READ_ONLY},
    };
    for (const auto& c : cases) {
        setenv("TOMELENS_PRINTER", dir_.File(c.name).c_str(), 1);
        EXPECT_EQ(Print("the guide's line").outcome, c.outcome) << c.name;
    }
    EXPECT_EQ(ReadWholeFile(target), "the user's file");
    EXPECT_EQ(ReadWholeFile(readOnly), "kept");
    EXPECT_FALSE(fs::exists(dir_.File("nowhere")));
}

// A printout that fills the disk is cut off again: the file is as it was.
TEST_F(PrinterTest, APrinterFileOnAFullDiskIsCutBack) {
    FullDisk disk(dir_.File("disk"));
    const std::string file = disk.File("printer.out");
    WriteWholeFile(file, "earlier printout\r\n");
    disk.Fill(4096);
    setenv("TOMELENS_PRINTER", file.c_str(), 1);
    const PRNRESULT r = Print(std::string(20000, 'x'));
    EXPECT_EQ(r.outcome, PRN_SYSTEM);
    EXPECT_EQ(r.error, ENOSPC) << (disk.mounted() ? "tmpfs" : "write hook");
    EXPECT_EQ(ReadWholeFile(file), "earlier printout\r\n");
}

// A pipe: without a reader the open fails at once; with a reader that
// never reads, the printout ends at the time limit.
TEST_F(PrinterTest, APipeNeverHoldsThePrintoutForEver) {
    const std::string fifo = dir_.File("printer.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    setenv("TOMELENS_PRINTER", fifo.c_str(), 1);
    const PRNRESULT alone = Print("text");
    EXPECT_EQ(alone.outcome, PRN_SYSTEM);
    EXPECT_EQ(alone.error, ENXIO);

    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    PrnSetTimeLimit(300);
    EXPECT_EQ(Print(std::string(1 << 20, 'x')).outcome, PRN_TIMED_OUT);
    ::close(reader);
}

TEST_F(PrinterTest, UnknownJobsAndWindowsAreRefused) {
    PRNRESULT r{};
    EXPECT_FALSE(PrnEndJob(NULLHANDLE, &r));
    EXPECT_FALSE(PrnEndJob(77, &r));
    EXPECT_EQ(PrnPrint(NULLHANDLE, kPrinted, "x", 1), NULLHANDLE);
    EXPECT_EQ(PrnPrint(12345, kPrinted, "x", 1), NULLHANDLE);
    // A job is not ended before its message came.
    InstallLp("sleep 30");
    PrnSetTimeLimit(200);
    const HPRINTER job = PrnPrint(window_, kPrinted, "x", 1);
    ASSERT_NE(job, NULLHANDLE);
    EXPECT_FALSE(PrnEndJob(job, &r));
    ASSERT_TRUE(PumpUntilRecorded(kPrinted, 2000));
    EXPECT_TRUE(PrnEndJob(job, &r));
}

}  // namespace
