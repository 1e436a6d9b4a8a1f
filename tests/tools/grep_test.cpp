// tomelens-grep run as a user runs it: every option, the output forms and
// the exit statuses.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tool_fixture.h"

namespace {

// Runs the built search program as a separate process and checks its standard output, standard
// error and exit status. Most tests search the guides of GrepFiles and put the offsets it recorded
// into the expected lines, so they depend on the guides' text and line order but not on where the
// builder places an entry. The damaged guide and the long run of many guides are built in their
// own tests. Throughout, exit status 0 means a line was found, 1 that none was, and 2 that
// something went wrong, even if other guides had matches.
const std::string kGrep = TOMELENS_GREP_PROGRAM;

// Two small guides and a file that is not one, in a folder with a subfolder.
struct GrepFiles {
    TempDir dir;
    // Absolute paths: the tests pass them as arguments and also expect them back, letter for
    // letter, in output and messages.
    std::string alpha, beta, text, sub;
    // File offsets of the three searched entries, which start the output lines.
    u32 alphaList = 0, alphaPage = 0, betaPage = 0;

    GrepFiles() {
        GuideBuilder a;
        // The menu is item 0, so the list is 1 and the page 2, and Ref() may name an item added
        // later. No expected result holds this "Apple": menus aren't searched.
        a.AddMenu("Menu", {{"Apple in a menu", GuideBuilder::Ref(1)}});
        const int list = a.AddShort({{"Apple pie", GuideBuilder::Ref(2)}, {"Pear", GuideBuilder::Ref(2)}});
        const int page = a.AddLong({"Apples and apples", "pineapple", "\x01 smile \"quoted\" back\\slash", "APPLE"});
        alphaList = a.OffsetOf(list);
        alphaPage = a.OffsetOf(page);
        alpha = dir.Write("alpha.ng", a.Build());
        GuideBuilder b;
        b.AddLong({"no fruit here", "an apple a day"});
        betaPage = b.OffsetOf(0);
        ::mkdir(dir.File("sub").c_str(), 0755);
        sub = dir.File("sub");
        beta = dir.Write("sub/beta.dat", b.Build());  // found by its magic, not its name
        // Holds the word searched for, so a folder search that read files other than guides would
        // show up as an extra hit.
        text = dir.Write("notes.txt", Bytes{'a', 'p', 'p', 'l', 'e', '\n'});
    }
};

ProgramRun Grep(const std::vector<std::string>& args) { return RunProgram(kGrep, args); }

// Splits at line feeds without making an empty line after the last one: "a\nb\n" gives a and b,
// and so does "a\nb". Empty lines in between are kept.
std::vector<std::string> OutputLines(const std::string& out) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < out.size()) {
        const std::size_t feed = out.find('\n', at);
        lines.push_back(out.substr(at, feed - at));
        // Without this break, npos + 1 would wrap to 0 and the loop would begin again at the first
        // line.
        if (feed == std::string::npos) break;
        at = feed + 1;
    }
    return lines;
}

TEST(GrepProgram, WritesOffsetLineAndTextOfEachMatchingLine) {
    GrepFiles f;
    const std::string page = std::to_string(f.alphaPage);
    ProgramRun run = Grep({"apple", f.alpha});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(OutputLines(run.out), (std::vector<std::string>{page + ":1:Apples and apples", page + ":2:pineapple"}));
    // Control bytes are written as the graphics the viewer shows.
    run = Grep({"-F", "smile", f.alpha});
    EXPECT_EQ(run.out, page + ":3:\u263A smile \"quoted\" back\\slash\n");
}

TEST(GrepProgram, OptionsChangeWhatMatchesAndWhatIsWritten) {
    GrepFiles f;
    const std::string list = std::to_string(f.alphaList), page = std::to_string(f.alphaPage);
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // With -i there are four hits in alpha, one in the list and three on the page, and one in
    // beta. The limit of -m holds for each guide separately, so -m2 gives 2 and 1. Names appear as
    // soon as two guides are given, even if only one of them matches, as the last case shows.
    const Case cases[] = {
        {{"-F", "App.e", f.alpha}, ""},
        {{"App.e", f.alpha}, list + ":1:Apple pie\n" + page + ":1:Apples and apples\n"},
        {{"-i", "apple", f.alpha}, list + ":1:Apple pie\n" + page + ":1:Apples and apples\n" + page + ":2:pineapple\n" + page + ":4:APPLE\n"},
        {{"-iw", "apple", f.alpha}, list + ":1:Apple pie\n" + page + ":4:APPLE\n"},
        {{"-i", "-w", "-F", "apple", f.alpha}, list + ":1:Apple pie\n" + page + ":4:APPLE\n"},
        {{"-c", "-i", "apple", f.alpha}, "4\n"},
        {{"-c", "kiwi", f.alpha}, "0\n"},
        {{"-ci", "apple", f.alpha, f.beta}, f.alpha + ":4\n" + f.beta + ":1\n"},
        {{"-l", "-i", "apple", f.alpha, f.beta}, f.alpha + "\n" + f.beta + "\n"},
        {{"-l", "Apple", f.beta, f.alpha}, f.alpha + "\n"},
        {{"-m", "1", "-i", "apple", f.alpha}, list + ":1:Apple pie\n"},
        {{"-m2", "-c", "-i", "apple", f.alpha, f.beta}, f.alpha + ":2\n" + f.beta + ":1\n"},
        {{"-m", "0", "apple", f.alpha}, ""},
        {{"-H", "pine", f.alpha}, f.alpha + ":" + page + ":2:pineapple\n"},
        {{"-h", "a day", f.alpha, f.beta}, std::to_string(f.betaPage) + ":2:an apple a day\n"},
        {{"-h", "-H", "pine", f.alpha}, f.alpha + ":" + page + ":2:pineapple\n"},  // the last one counts
        {{"-Hh", "pine", f.alpha}, page + ":2:pineapple\n"},
        {{"pine", f.beta, f.alpha}, f.alpha + ":" + page + ":2:pineapple\n"},
    };
    for (const Case& c : cases) {
        ProgramRun run = Grep(c.args);
        std::string args;
        for (const std::string& a : c.args) args += a + " ";
        EXPECT_EQ(run.out, c.out) << args;
        // The expected status is worked out from the expected output: nothing, or a lone count of
        // 0, means 1. A case with several guides that all count 0 would print names too and need a
        // different test here.
        EXPECT_EQ(run.exitCode, c.out.empty() || c.out == "0\n" ? 1 : 0) << args << run.err;
    }
}

TEST(GrepProgram, JsonIsOneObjectPerMatchingLineWithTheMatches) {
    GrepFiles f;
    ProgramRun run = Grep({"--json", "-i", "apple|smile", f.alpha});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = OutputLines(run.out);
    // One line from the list and four from the page. This must be an ASSERT, because the indexes
    // below would otherwise read past the end.
    ASSERT_EQ(lines.size(), 5u);
    const Json first = Json::parse(lines[1]);
    // Each match is a start and a length: "Apples and " is 11 characters, so the second begins at
    // 11. The path is pasted into the JSON unescaped, which works only while it has no quote or
    // backslash.
    EXPECT_EQ(first, Json::parse(R"({"guide": ")" + f.alpha + R"(", "entry": )" + std::to_string(f.alphaPage) +
                                 R"(, "line": 1, "text": "Apples and apples", "matches": [[0, 5], [11, 5]]})"));
    const Json odd = Json::parse(lines[3]);
    EXPECT_EQ(odd["text"], "\u263A smile \"quoted\" back\\slash");
    // The sign and the space make 2; counted in UTF-8 bytes the start would be 4, as ☺ takes
    // three.
    EXPECT_EQ(odd["matches"], Json::parse("[[2, 5]]"));  // characters, not bytes of UTF-8
    run = Grep({"--json", "-c", "apple", f.alpha});
    // Parsed objects are compared, so the order of the keys and the spacing don't matter.
    EXPECT_EQ(Json::parse(run.out), Json::parse(R"({"guide": ")" + f.alpha + R"(", "count": 2})"));
    run = Grep({"--json", "-l", "apple", f.alpha});
    EXPECT_EQ(Json::parse(run.out), Json::parse(R"({"guide": ")" + f.alpha + R"("})"));
}

// Each line names its entry by the address the viewer opens: its guide's
// absolute path, however the guide was named, escaped as in a URL.
TEST(GrepProgram, UrlStartsEachLineWithTheEntrysAddress) {
    GrepFiles f;
    const std::string bytes = ReadWholeFile(f.alpha);
    // A byte-for-byte copy of alpha, so alphaPage is valid for it as well. Only the space in its
    // name needs escaping.
    const std::string spaced = f.dir.Write("my guide.ng", Bytes(bytes.begin(), bytes.end()));
    const std::string url = "tomelens://" + f.dir.path() + "/my%20guide.ng#";
    const std::string page = std::to_string(f.alphaPage);
    // Two guides are given, yet no name stands before the line: the address takes its place.
    ProgramRun run = Grep({"--url", "-F", "pineapple", spaced, f.beta});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, url + page + ":2:pineapple\n");
    run = Grep({"--url", "-h", "-i", "an apple", f.beta});
    EXPECT_EQ(run.out, "tomelens://" + f.beta + "#" + std::to_string(f.betaPage) + ":2:an apple a day\n")
        << "with or without -h";
    // A relative name is made absolute, links resolved.
    run = RunProgram("/bin/sh", {"-c", "cd '" + f.dir.path() + "' && ln -s alpha.ng link.ng && '" + kGrep +
                                           "' --url -F pineapple link.ng"});
    EXPECT_EQ(run.out, "tomelens://" + f.alpha + "#" + page + ":2:pineapple\n");
    // In JSON the address is a key of its own and ends at the entry's offset, without the line
    // number.
    run = Grep({"--url", "--json", "-F", "pineapple", spaced});
    EXPECT_EQ(Json::parse(run.out)["url"], url + page);
}

TEST(GrepProgram, DirectoriesAreSearchedForGuidesByTheirMagic) {
    GrepFiles f;
    ProgramRun run = Grep({"-l", "apple", f.dir.path()});
    EXPECT_EQ(run.out, f.alpha + "\n");  // the subfolder waits for -r; notes.txt is no guide
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitCode, 0);
    run = Grep({"-r", "-l", "apple", f.dir.path()});
    EXPECT_EQ(run.out, f.alpha + "\n" + f.beta + "\n");
    EXPECT_EQ(run.exitCode, 0);
    run = Grep({"-r", "-c", "day", f.sub});
    EXPECT_EQ(run.out, f.beta + ":1\n");  // a directory shows the names
    // Status 1 and not 2: a file that is no guide is passed over in a folder search, while naming
    // it directly is an error, as the next test shows.
    run = Grep({"-r", "kiwi", f.dir.path()});
    EXPECT_EQ(run.exitCode, 1);
}

TEST(GrepProgram, ErrorsSayWhyAndTheOtherGuidesAreSearchedAllTheSame) {
    GrepFiles f;
    // The bad paths come first, so alpha's count proves that the search went on after them. The
    // hits don't lower the status from 2.
    ProgramRun run = Grep({"-c", "apple", f.text, f.dir.File("missing.ng"), f.alpha});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, f.alpha + ":2\n");
    EXPECT_NE(run.err.find("tomelens-grep: " + f.text + ": not a guide file"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("tomelens-grep: " + f.dir.File("missing.ng") + ": No such file or directory"),
              std::string::npos)
        << run.err;
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // Each of these stops the program before it writes any result. Only a piece of the message is
    // looked for, so the usage text that may follow is left open. The lone "apple" is taken as the
    // pattern, which leaves no path.
    const Case cases[] = {
        {{"a(", f.alpha}, "tomelens-grep: bad pattern: missing ): a("},
        {{"Appl\\C", f.alpha}, "tomelens-grep: bad pattern: \\C matches one byte of a character's UTF-8 form"},
        {{"5 \u20AC", f.alpha}, "tomelens-grep: bad pattern: the character U+20AC is in none of the code pages"},
        {{"apple"}, "PATH is required"},
        {{"-m", "x", "apple", f.alpha}, "tomelens-grep: invalid max count\n"},
        {{"-A", "-1", "apple", f.alpha}, "tomelens-grep: -1: invalid context length argument\n"},
        {{"--colour=sometimes", "apple", f.alpha}, "tomelens-grep: invalid argument 'sometimes' for '--color'"},
        {{"-k", "apple", f.alpha}, "tomelens-grep: invalid option -- 'k'\nUsage: tomelens-grep"},
        {{"-f", f.dir.File("none.txt"), f.alpha}, "tomelens-grep: " + f.dir.File("none.txt") + ": No such file"},
    };
    for (const Case& c : cases) {
        run = Grep(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.says;
        EXPECT_EQ(run.out, "") << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

TEST(GrepProgram, ADamagedGuideIsSearchedAsFarAsItGoesAndSaidToBeDamaged) {
    TempDir dir;
    GuideBuilder g;
    g.AddLong({"apple one"});
    g.AddLong({"apple two"});
    // Cuts the file 30 bytes into the second entry. The first stays whole and gives the count of
    // 1; damage is reported on standard error but, unlike a missing guide, leaves the status at 0.
    g.TruncateTo(g.OffsetOf(1) + 30);
    const std::string path = dir.Write("cut.ng", g.Build());
    ProgramRun run = Grep({"-c", "apple", path});
    EXPECT_EQ(run.out, "1\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.err.find(path + ": damaged at offset"), std::string::npos) << run.err;
}

TEST(GrepProgram, ManyGuidesAreWrittenOneAfterAnotherAsEachAloneWouldBe) {
    // Guides large enough to be searched in slices among small ones, and a
    // hit on every line: the later guides are searched while the first ones
    // are written, and wait for their turn.
    TempDir dir;
    std::vector<std::string> paths;
    for (int k = 0; k < 8; ++k) {
        GuideBuilder g;
        // Guides 0, 3 and 6 get 14 entries, 7000 lines of at least 70 characters; the other five
        // get 1000 lines each.
        for (int e = 0; e < (k % 3 == 0 ? 14 : 2); ++e) {
            std::vector<std::string> page;
            for (int l = 0; l < 500; ++l)
                page.push_back("line " + std::to_string(k) + "." + std::to_string(e) + "." + std::to_string(l) +
                               std::string(60 + l % 7, '='));
            g.AddLong(page);
        }
        paths.push_back(dir.Write("g" + std::to_string(k) + ".ng", g.Build()));
    }
    // Puts the missing guide between the third and the fourth, so an error falls in the middle of
    // the work and must not disturb the output around it.
    paths.insert(paths.begin() + 3, dir.File("missing.ng"));
    // Each form has -H because a guide searched alone is written without its name by default, and
    // the joined single runs could then never equal the common run.
    const std::vector<std::vector<std::string>> forms = {{"-H", "line"}, {"-H", "--json", "-F", "line"}, {"-c", "-H", "line"}};
    for (const std::vector<std::string>& form : forms) {
        std::string out, err;
        // The expected text is made by the program itself, one run for each path, joined in the
        // order of the arguments.
        for (const std::string& path : paths) {
            std::vector<std::string> args = form;
            args.push_back(path);
            const ProgramRun one = Grep(args);
            out += one.out;
            err += one.err;
        }
        std::vector<std::string> args = form;
        args.insert(args.end(), paths.begin(), paths.end());
        const ProgramRun all = Grep(args);
        EXPECT_EQ(all.exitCode, 2) << form[1];
        EXPECT_EQ(all.out.size(), out.size()) << form[1];
        // EXPECT_TRUE keeps a failure short; EXPECT_EQ would print both outputs, thousands of
        // lines each. The sizes compared just before give a first hint.
        EXPECT_TRUE(all.out == out) << form[1];
        EXPECT_EQ(all.err, err) << form[1];
    }
}

TEST(GrepProgram, HelpIsTheManualAndVersionTheVersion) {
    ProgramRun run = Grep({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.rfind("TOMELENS-GREP(1)", 0), 0u);
    // Every option the command line takes, as the manual's entries start.
    for (const char* option :
         {"-e PATTERNS, --regexp=PATTERNS", "-f FILE, --file=FILE", "-F, --fixed-strings", "-i, --ignore-case",
          "--no-ignore-case", "-w, --word-regexp", "-x, --line-regexp", "-v, --invert-match", "-c, --count",
          "-l, --files-with-matches", "-m NUM, --max-count=NUM", "-o, --only-matching", "-q, --quiet, --silent",
          "-s, --no-messages", "-n, --line-number", "-H, --with-filename", "-h, --no-filename",
          "--color[=WHEN], --colour[=WHEN]", "-A NUM, --after-context=NUM", "-B NUM, --before-context=NUM",
          "-C NUM, -NUM, --context=NUM", "-r, --recursive", "--include=GLOB", "--exclude=GLOB", "--code-page N",
          "--json", "--url", "--help", "-V, --version"}) {
        const std::string entry = std::string("\n       ") + option;
        std::size_t at = run.out.find(entry);
        // A hit counts only if a line feed or a space follows; otherwise it is the beginning of a
        // longer entry, as "--json" would be of "--jsonx", and the search moves on. At the very
        // end of the text the index equals the size, which std::string allows and answers with a
        // null character.
        while (at != std::string::npos && run.out[at + entry.size()] != '\n' && run.out[at + entry.size()] != ' ')
            at = run.out.find(entry, at + 1);
        EXPECT_NE(at, std::string::npos) << option;
    }
    EXPECT_NE(run.out.find("\nENVIRONMENT\n       GREP_COLORS\n"), std::string::npos);
    EXPECT_NE(run.out.find("\nEXIT STATUS\n"), std::string::npos);
    // "--vers" checks that a shortened long option is accepted. Only the program's name and the
    // space after it are compared, so a new version number doesn't break the test.
    for (const char* version : {"--version", "-V", "--vers"}) {
        run = Grep({version});
        EXPECT_EQ(run.exitCode, 0) << version;
        EXPECT_EQ(run.out.rfind("tomelens-grep ", 0), 0u) << version;
    }
}

}  // namespace
