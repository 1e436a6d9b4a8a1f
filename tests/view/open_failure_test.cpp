/*
 * Checks how a path that did not open as a guide is explained, and how that reason is kept for the
 * next dialog. WhyNoGuide sorts a path into missing, unreadable, not a guide, or no objection,
 * which is an empty reason. ReportGuideNotOpened writes the line to standard error and stores it
 * until it is taken.
 */
#include "view/open_failure.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/guide_builder.h"
#include "support/temp_file.h"

namespace {

TEST(WhyNoGuide, TellsMissingFromNotAGuideFromAGuide) {
    TempDir dir;
    GuideBuilder guide;
    guide.Title("A guide");
    guide.WriteTo(dir.File("guide.ng"));
    dir.Write("eh.ng", Bytes{'E', 'H'});
    dir.Write("junk.ng", Bytes{'M', 'Z', 0, 0});
    dir.Write("one.ng", Bytes{'N'});
    dir.Write("empty.ng", Bytes{});
    ASSERT_EQ(mkdir(dir.File("folder.ng").c_str(), 0755), 0);
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a plain
    // open would hang the test.
    ASSERT_EQ(mkfifo(dir.File("pipe.ng").c_str(), 0600), 0);
    // Two bytes, NG or EH, are enough to pass. A path that goes through a regular file, as in
    // guide.ng/inner, counts as not found.
    const struct {
        const char* name;
        std::string_view reason;
    } kCases[] = {
        {"guide.ng", ""},         {"eh.ng", ""},
        {"missing.ng", kNotFound}, {"nowhere/guide.ng", kNotFound},
        {"guide.ng/inner", kNotFound},
        {"junk.ng", kNotAGuide},  {"one.ng", kNotAGuide}, {"empty.ng", kNotAGuide},
        {"folder.ng", kNotAGuide}, {"pipe.ng", kNotAGuide},
    };
    for (const auto& c : kCases) EXPECT_EQ(WhyNoGuide(dir.File(c.name)), c.reason) << c.name;
}

TEST(WhyNoGuide, AFileThatCannotBeReadSaysSo) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    TempDir dir;
    dir.Write("locked.ng", Bytes{'N', 'G'});
    ASSERT_EQ(chmod(dir.File("locked.ng").c_str(), 0), 0);
    EXPECT_EQ(WhyNoGuide(dir.File("locked.ng")), kCannotBeRead);
}

TEST(OpenFailureNote, WrittenToStandardErrorAndHandedOutOnce) {
    EXPECT_EQ(TakeOpenFailureNote(), "");
    testing::internal::CaptureStderr();
    ReportGuideNotOpened("first.ng", kNotFound);
    ReportGuideNotOpened("junk.NG", kNotAGuide);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tomelens: first.ng was not found\ntomelens: junk.NG is not a guide file\n");
    // The latest reason is the one the next dialog shows.
    EXPECT_EQ(TakeOpenFailureNote(), "junk.NG is not a guide file");
    EXPECT_EQ(TakeOpenFailureNote(), "");
}

}  // namespace
