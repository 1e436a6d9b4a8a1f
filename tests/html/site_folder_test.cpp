// Writing a site: the folder names of guides, the manifest and --force,
// nothing written outside DIR, guides found in folders, and the program's
// exit statuses and messages.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "html_fixture.h"
#include "site_folder.h"
#include "tool_fixture.h"

namespace {

using G = GuideBuilder;

// The last test starts the program itself by this path, so it sees a real process: its exit status
// and what it wrote to standard output and standard error.
const std::string kHtmlProgram = TOMELENS_HTML_PROGRAM;

// Two entries that link to each other by their index in the order of adding, so a reordering of
// the Add calls would change where the links lead. The short entry comes first and lands at offset
// 378 for the titles used here, which is why the tests look for its page as 378.html and know it
// by the words "to the page".
Bytes SmallGuide(const std::string& title = "Small") {
    G g;
    g.Title(title).Credit(0, "credits");
    g.AddShort({{"to the page", G::Ref(1)}});
    g.AddLong({"a page"}, {{"back", G::Ref(0)}});
    g.ChainInOrder();
    return g.Build();
}

void WriteText(const std::string& path, const std::string& text) { WriteWholeFile(path, text); }

// The name comes from the last part of the path alone, less its last extension: "/a/b/c.d.ng"
// leaves "c.d", and the dot left over becomes a dash. Replacement goes byte by byte, so the two
// UTF-8 bytes of an accented letter give two dashes. A name is cut at 100 characters, and an empty
// path still gets one, "guide".
TEST(SiteGuideName, TakesTheFilesNameAndNothingElse) {
    struct Case {
        std::string path;
        // Folder names already given to other guides. A clash adds "-2", then "-3", until the name
        // is free, and the guide keeps its own case: "tour" beside "Tour" becomes "tour-2".
        std::vector<std::string> taken;
        std::string name;
    };
    const Case cases[] = {
        {"guides/Tour.NG", {}, "Tour"},
        {"/a/b/c.d.ng", {}, "c-d"},
        {"my guide (1).ng", {}, "my-guide--1-"},
        {"../../etc/passwd", {}, "passwd"},
        {"..", {}, "-"},
        {"", {}, "guide"},
        {"dir/", {}, "dir"},
        {"caf\xC3\xA9.ng", {}, "caf--"},
        {"x/tour.ng", {"Tour"}, "tour-2"},  // folders are told apart without case
        {"tour.ng", {"tour", "tour-2"}, "tour-3"},
        {std::string(300, 'a') + ".ng", {}, std::string(100, 'a')},
    };
    for (const Case& c : cases) EXPECT_EQ(SiteGuideName(c.path, c.taken), c.name) << c.path;
}

TEST(SiteFolder, ASecondExportReplacesWhatTheFirstWrote) {
    TempDir dir;
    ASSERT_EQ(ExportGuide(dir, SmallGuide("First")).exitCode, kHtmlOk);
    const std::string manifest = ReadWholeFile(dir.File("site/.tomelens-html"));
    // The line break on both sides makes the whole manifest line match. Without it "index.html"
    // would also be found inside "guide/index.html".
    for (const char* name : {"index.html", "tomelens.css", "tomelens.js", "tomelens-mono.woff",
                             "tomelens-mono-bold.woff", "guide/index.html", "guide/378.html", "guide/search-1.js"})
        EXPECT_NE(manifest.find(std::string("\n") + name + "\n"), std::string::npos) << name << " in\n" << manifest;
    // No force is given here: the manifest of the first run is what lets this one replace the
    // pages.
    const SiteRun again = ExportGuide(dir, SmallGuide("Second"));
    EXPECT_EQ(again.exitCode, kHtmlOk) << again.Messages();
    EXPECT_NE(ReadPage(dir, 378).find("Second"), std::string::npos);
    // The files looked for have names that begin with a dot, which ls leaves out without -A.
    ProgramRun ls = RunProgram("/bin/ls", {"-A", dir.File("site/guide")});
    EXPECT_EQ(ls.out.find(".tomelens-html-"), std::string::npos) << "no file written beside is left: " << ls.out;
}

TEST(SiteFolder, FilesItDidNotWriteAreLeftAloneUnlessForced) {
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.File("site").c_str(), 0777), 0);
    // There is no manifest in this folder, so the index counts as somebody else's file.
    WriteText(dir.File("site/index.html"), "mine");
    const std::string guide = dir.Write("guide.ng", SmallGuide());
    SiteRun run = ExportToSite({guide}, dir.File("site"));
    EXPECT_EQ(run.exitCode, kHtmlErrors);
    EXPECT_EQ(run.Messages(), dir.File("site/index.html") +
                                  ": is there already and was not written by tomelens-html (--force replaces it)\n");
    EXPECT_EQ(ReadWholeFile(dir.File("site/index.html")), "mine");
    EXPECT_FALSE(FileExists(dir.File("site/guide"))) << "nothing is written when a site file is in the way";

    // A page in the way: the guide stops there, the others go on.
    ::unlink(dir.File("site/index.html").c_str());
    // The index had to go first, or the run would stop at it again before reaching any guide. Now
    // only one page of one guide is in the way.
    ASSERT_EQ(::mkdir(dir.File("site/guide").c_str(), 0777), 0);
    WriteText(dir.File("site/guide/378.html"), "mine too");
    const std::string other = dir.Write("other.ng", SmallGuide("Other"));
    run = ExportToSite({guide, other}, dir.File("site"));
    EXPECT_EQ(run.exitCode, kHtmlErrors);
    EXPECT_NE(run.Messages().find("site/guide/378.html: is there already"), std::string::npos) << run.Messages();
    EXPECT_EQ(ReadWholeFile(dir.File("site/guide/378.html")), "mine too");
    // The status reports the error of the first guide although the second was written in full.
    EXPECT_TRUE(FileExists(dir.File("site/other/378.html")));

    run = ExportToSite({guide}, dir.File("site"), /*force=*/true);
    EXPECT_EQ(run.exitCode, kHtmlOk) << run.Messages();
    EXPECT_NE(ReadWholeFile(dir.File("site/guide/378.html")).find("to the page"), std::string::npos);
}

TEST(SiteFolder, NothingIsWrittenThroughALink) {
    TempDir dir;
    TempDir outside;
    WriteText(outside.File("kept"), "outside");
    const std::string guide = dir.Write("guide.ng", SmallGuide());
    // An earlier export whose page was replaced by a link to a file outside.
    ASSERT_EQ(ExportToSite({guide}, dir.File("site")).exitCode, kHtmlOk);
    ::unlink(dir.File("site/guide/378.html").c_str());
    // The manifest still lists this page, so the export may replace it without force. Opening the
    // name for writing would follow the link and overwrite "outside".
    ASSERT_EQ(::symlink(outside.File("kept").c_str(), dir.File("site/guide/378.html").c_str()), 0);
    ASSERT_EQ(ExportToSite({guide}, dir.File("site")).exitCode, kHtmlOk);
    EXPECT_EQ(ReadWholeFile(outside.File("kept")), "outside");
    struct stat info {};
    // lstat looks at the name itself. stat would follow a link left in place and report the
    // regular file behind it, and the check would pass wrongly.
    ASSERT_EQ(::lstat(dir.File("site/guide/378.html").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode)) << "the link was replaced by the page";

    // A guide's folder that is a link to a folder outside.
    TempDir site;
    // Unlike a linked page, a linked folder is refused and not replaced, since pages written below
    // it would land outside the site.
    ASSERT_EQ(::symlink(outside.path().c_str(), site.File("guide").c_str()), 0);
    const SiteRun run = ExportToSite({guide}, site.path());
    EXPECT_EQ(run.exitCode, kHtmlErrors);
    EXPECT_NE(run.Messages().find(site.File("guide") + ": not a folder"), std::string::npos) << run.Messages();
    ProgramRun ls = RunProgram("/bin/ls", {"-A", outside.path()});
    EXPECT_EQ(ls.out, "kept\n");
}

TEST(SiteFolder, AFifoInThePlaceOfAPageIsNoFileAndNoWait) {
    TempDir dir;
    const std::string guide = dir.Write("guide.ng", SmallGuide());
    ASSERT_EQ(ExportToSite({guide}, dir.File("site")).exitCode, kHtmlOk);
    ::unlink(dir.File("site/guide/378.html").c_str());
    // Opening a FIFO waits until its other end is opened too, so an export that simply opened the
    // page would hang this test. Force replaces files only, so even with it the run ends in an
    // error.
    ASSERT_EQ(::mkfifo(dir.File("site/guide/378.html").c_str(), 0666), 0);
    const SiteRun run = ExportToSite({guide}, dir.File("site"), /*force=*/true);
    EXPECT_EQ(run.exitCode, kHtmlErrors);
    EXPECT_NE(run.Messages().find("378.html: is there already and is not a file"), std::string::npos)
        << run.Messages();
}

TEST(SiteFolder, FoldersGiveTheirGuidesFoundByTheirFirstBytes) {
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.File("guides").c_str(), 0777), 0);
    ASSERT_EQ(::mkdir(dir.File("guides/sub").c_str(), 0777), 0);
    dir.Write("guides/b.NG", SmallGuide("B"));
    dir.Write("guides/a-guide.txt", SmallGuide("A"));  // any name
    // The extension says guide but the bytes do not. Found in a folder, such a file is passed over
    // and the status stays kHtmlOk.
    WriteText(dir.File("guides/notes.ng"), "not a guide at all");
    dir.Write("guides/sub/c.ng", SmallGuide("C"));
    SiteRun run = ExportToSite({dir.File("guides")}, dir.File("site"));
    EXPECT_EQ(run.exitCode, kHtmlOk) << run.Messages();
    const std::string index = ReadWholeFile(dir.File("site/index.html"));
    EXPECT_NE(index.find("<a href=\"a-guide/index.html\">A</a>"), std::string::npos) << index;
    EXPECT_NE(index.find("<a href=\"b/index.html\">B</a>"), std::string::npos);
    EXPECT_EQ(index.find("notes"), std::string::npos);
    // Folders inside the given one are not entered unless asked for.
    EXPECT_FALSE(FileExists(dir.File("site/c")));
    // b.NG was written first above, so the order of creation would fail here.
    EXPECT_LT(index.find("a-guide/index.html"), index.find("b/index.html")) << "in name order";

    // A fresh site folder, so that what is found in it comes from this run. The guide from
    // guides/sub gets its folder directly under the site, with no "sub" between.
    run = ExportToSite({dir.File("guides")}, dir.File("site2"), false, /*recursive=*/true);
    EXPECT_EQ(run.exitCode, kHtmlOk) << run.Messages();
    EXPECT_TRUE(FileExists(dir.File("site2/c/index.html")));

    // Named on the command line, a file that is no guide is an error.
    run = ExportToSite({dir.File("guides/notes.ng"), dir.File("guides/b.NG")}, dir.File("site3"));
    EXPECT_EQ(run.exitCode, kHtmlErrors);
    EXPECT_NE(run.Messages().find("notes.ng: not a guide file"), std::string::npos) << run.Messages();
    // The wrong file, though named first, does not keep the guide after it from being exported.
    EXPECT_TRUE(FileExists(dir.File("site3/b/index.html")));
}

TEST(SiteFolder, AFolderWithoutGuidesIsAnError) {
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.File("empty").c_str(), 0777), 0);
    const SiteRun run = ExportToSite({dir.File("empty")}, dir.File("site"));
    EXPECT_EQ(run.exitCode, kHtmlErrors);
    // The whole output is compared, so no other message may go with this one.
    EXPECT_EQ(run.Messages(), "found no guide to export\n");
}

TEST(SiteFolder, ADamagedGuideIsExportedAsFarAsItShowsWithWarnings) {
    G g;
    g.AddShort({{"a", G::Ref(1)}, {"b", G::Ref(1)}});
    g.AddLong({"a page that is cut off", "and its second line"});
    Bytes bytes = g.Build();
    // The last line takes 20 bytes with its closing zero. Cutting 10 removes "cond line" and the
    // zero, which leaves "and its se" for the page.
    bytes.resize(bytes.size() - 10);
    TempDir dir;
    const SiteRun run = ExportGuide(dir, bytes);
    EXPECT_EQ(run.exitCode, kHtmlWarnings);
    // The offset reported is where the damaged entry starts, not where the file ends. The builder
    // can still tell it, as only the copy in bytes was cut.
    EXPECT_NE(run.Messages().find(dir.File("guide.ng") + ": damaged at offset " + std::to_string(g.OffsetOf(1)) +
                                  ": the file ends inside this entry"),
              std::string::npos)
        << run.Messages();
    EXPECT_EQ(PreText(ReadPage(dir, g.OffsetOf(1))), "a page that is cut off\nand its se\n");
}

TEST(HtmlProgram, ExitStatusesAndMessages) {
    TempDir dir;
    const std::string guide = dir.Write("tour.ng", SmallGuide());
    ProgramRun run = RunProgram(kHtmlProgram, {guide, "-o", dir.File("site")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "") << "no progress line when standard error is no terminal";
    EXPECT_TRUE(FileExists(dir.File("site/tour/index.html")));

    run = RunProgram(kHtmlProgram, {guide});
    EXPECT_EQ(run.exitCode, 2);
    // rfind with position 0 tries the start of the string only, so a result of 0 means that the
    // text begins with the prefix.
    EXPECT_EQ(run.err.rfind("tomelens-html: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("--output is required"), std::string::npos) << run.err;

    run = RunProgram(kHtmlProgram, {dir.File("missing.ng"), "-o", dir.File("site")});
    EXPECT_EQ(run.exitCode, 2);
    // The end of the message is the system's own text for ENOENT.
    EXPECT_EQ(run.err, "tomelens-html: " + dir.File("missing.ng") + ": No such file or directory\n");

    // An ordinary file where the site folder should be.
    WriteText(dir.File("file"), "x");
    run = RunProgram(kHtmlProgram, {guide, "-o", dir.File("file")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "tomelens-html: " + dir.File("file") + ": not a folder\n");

    run = RunProgram(kHtmlProgram, {"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.rfind("TOMELENS-HTML(1)", 0), 0u) << run.out.substr(0, 80);
    run = RunProgram(kHtmlProgram, {"--version"});
    // Only the start is compared, so a new version number does not break the test.
    EXPECT_EQ(run.out.rfind("tomelens-html ", 0), 0u);
}

}  // namespace
