// The printer device "PRN": CUPS lp (a stand-in on PATH that records what it
// reads), or the file that TOMELENS_PRINTER names.
#include "platform/api/pm_printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "support/temp_file.h"

namespace {

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override { unsetenv("TOMELENS_PRINTER"); }

    // Puts a program named lp with this shell script body first on PATH.
    void InstallLp(const std::string& body) {
        const std::string bin = dir_.File("bin");
        ::mkdir(bin.c_str(), 0755);
        std::ofstream(bin + "/lp") << "#!/bin/sh\n" << body << "\n";
        ::chmod((bin + "/lp").c_str(), 0755);
        setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
    }
    // Opens, sends the text and closes; what PrnWrite took.
    ULONG PrintText(const std::string& text) {
        const HPRINTER printer = PrnOpen();
        EXPECT_NE(printer, NULLHANDLE);
        const ULONG taken = PrnWrite(printer, text.data(), static_cast<ULONG>(text.size()));
        EXPECT_TRUE(PrnClose(printer));
        return taken;
    }

    TempDir dir_;
};

TEST_F(PrinterTest, LpGetsTheTextAsUtf8WithItsLineEnds) {
    const std::string record = dir_.File("record");
    InstallLp("echo \"$# arguments\" > '" + record + "'; cat >> '" + record + "'");
    const std::string text = "\xC9\xCD\xBB caf\x82\r\n\tend\x01";
    EXPECT_EQ(PrintText(text), text.size());
    // Waited for: the record is complete once the printer is closed.
    EXPECT_EQ(ReadFileIfPresent(record), "0 arguments\n\u2554\u2550\u2557 caf\u00E9\r\n\tend\u263A");
}

TEST_F(PrinterTest, WithoutLpThereIsNoPrinter) {
    const std::string empty = dir_.File("empty");
    ::mkdir(empty.c_str(), 0755);
    setenv("PATH", empty.c_str(), 1);
    EXPECT_EQ(PrnOpen(), NULLHANDLE);
}

// An lp that ends without reading must not take the viewer with it (a write
// to a pipe with no reader raises SIGPIPE).
TEST_F(PrinterTest, LpThatStopsReadingCostsOnlyThePrintout) {
    InstallLp("exit 1");
    const std::string big(1 << 20, 'x');
    EXPECT_LT(PrintText(big), big.size());
    // And the next printout goes out as usual.
    const std::string record = dir_.File("record");
    InstallLp("cat > '" + record + "'");
    EXPECT_EQ(PrintText("again"), 5u);
    EXPECT_EQ(ReadFileIfPresent(record), "again");
}

TEST_F(PrinterTest, NamedPrinterGetsTheBytesUnchangedEachAfterTheLast) {
    const std::string file = dir_.File("printer.out");
    setenv("TOMELENS_PRINTER", file.c_str(), 1);
    InstallLp("exit 1");  // not used while a printer is named
    EXPECT_EQ(PrintText("\xC9\xCD\xBB\r\n"), 5u);
    EXPECT_EQ(PrintText("two"), 3u);
    EXPECT_EQ(ReadFileIfPresent(file), "\xC9\xCD\xBB\r\ntwo");

    setenv("TOMELENS_PRINTER", dir_.File("missing/printer.out").c_str(), 1);
    EXPECT_EQ(PrnOpen(), NULLHANDLE);
}

TEST_F(PrinterTest, UnknownHandlesAreRefused) {
    EXPECT_EQ(PrnWrite(NULLHANDLE, "x", 1), 0u);
    EXPECT_EQ(PrnWrite(77, "x", 1), 0u);
    EXPECT_FALSE(PrnClose(NULLHANDLE));
    setenv("TOMELENS_PRINTER", dir_.File("p.out").c_str(), 1);
    const HPRINTER printer = PrnOpen();
    ASSERT_NE(printer, NULLHANDLE);
    EXPECT_TRUE(PrnClose(printer));
    EXPECT_FALSE(PrnClose(printer)) << "closed twice";
    EXPECT_EQ(PrnWrite(printer, "x", 1), 0u);
}

}  // namespace
