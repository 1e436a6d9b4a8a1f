// tomelens-grep beside GNU grep: the same options on the text of
// `tomelens-dump --json all` of a guide give the same lines and the same
// exit status.
//
// How the two are set side by side. tomelens-grep writes a line of a guide
// as "OFFSET:LINE:TEXT" (a line of context "OFFSET-LINE-TEXT"), and keeps
// context within an entry. So each entry's shown lines are written to a
// file named by the entry's offset, and GNU grep is run with -H -n on those
// files in file order, in their folder: it writes "OFFSET:LINE:TEXT" too,
// "--" between groups, and keeps context within a file. The two outputs are
// compared whole, colours included. Where tomelens-grep counts over the
// whole guide (-c, -l, -q, -m) grep reads instead one file holding every
// line of the guide, of the guide's own name in a folder of its own; what
// is compared then is each line's text (tomelens-grep's "OFFSET:LINE:" left
// out), counts and names as they are, and standard error with "grep" for
// "tomelens-grep". Regular expressions are given to grep with -E and are
// ones whose meaning RE2 and POSIX share.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "runtime/code_page.h"
#include "tool_fixture.h"

namespace {

const std::string kGrep = TOMELENS_GREP_PROGRAM;
const std::string kDump = TOMELENS_DUMP_PROGRAM;
const std::string kGnuGrep = "/usr/bin/grep";

std::string In866(const std::string& utf8) { return Utf8ToCodePage(*FindCodePage(866), utf8); }

// The guides searched: lines for each option, a Russian one in code page
// 866, and the sample guide.
Bytes FruitGuide() {
    GuideBuilder g;
    g.Title("Fruit");
    g.AddMenu("Fruit", {{"Apple in a menu", GuideBuilder::Ref(1)}});
    g.AddShort({{"Apple pie", GuideBuilder::Ref(2)},
                {"Pear tart", GuideBuilder::Ref(2)},
                {"apple_core", GuideBuilder::Ref(2)},
                {"Banana split", GuideBuilder::Ref(3)}});
    g.AddLong({"Apples and apples", "pineapple", "", "APPLE", "an apple a day", "the end", "x apple y apple", "--",
               "caf\x82 cr\x8Ame", "apple", "  indented apple", "last line"});
    g.AddLong({"no fruit here", "grape", "apple", "grape", "kiwi", "apple pie apple", "plum"});
    g.AddLong({"Pear", "PEAR", "pear tree", "apple2 apple", "", ""});
    g.ChainInOrder();
    return g.Build();
}

Bytes RussianGuide() {
    GuideBuilder g;
    g.Title(In866("Сад и огород"));
    g.AddShort({{In866("Яблоки"), GuideBuilder::Ref(1)}, {In866("Груши и сливы"), GuideBuilder::Ref(1)}});
    g.AddLong({In866("Яблоко и груша"), In866("груша"), "", In866("яблоко"), In866("ЯБЛОКО"), In866("слива"),
               In866("яблоня в саду"), In866("конец")});
    g.ChainInOrder();
    return g.Build();
}

struct Entry {
    u32 offset;
    std::vector<std::string> lines;  // UTF-8
};

// The guide's entries and their shown lines, as tomelens-dump gives them.
std::vector<Entry> DumpedEntries(const std::string& guide) {
    const ProgramRun run = RunProgram(kDump, {"--json", "all", guide});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<Entry> entries;
    for (const Json& e : ParseJson(run.out)) {
        Entry entry{e["offset"].get<u32>(), {}};
        for (const Json& line : e["lines"]) entry.lines.push_back(line.get<std::string>());
        entries.push_back(std::move(entry));
    }
    return entries;
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    WriteWholeFile(path, text);
}

// The folders both programs run in: guides/ (the guides, and a copy of
// some in sub/), texts/ (one file of every line of each guide, of the same
// names), entries/NAME/ (a file for each entry of a guide, named by its
// offset), and the pattern files.
class GrepBesideGnuGrep : public testing::Test {
protected:
    void SetUp() override {
        struct stat info {};
        if (::stat(kGnuGrep.c_str(), &info) != 0) GTEST_SKIP() << "GNU grep is not installed at " << kGnuGrep;
        const ProgramRun version = RunProgramIn(dir_.path(), {}, kGnuGrep, {"--version"});
        if (version.out.find("GNU grep") == std::string::npos) GTEST_SKIP() << kGnuGrep << " is not GNU grep";
        if (RunProgramIn(dir_.path(), {}, "/bin/sh", {"-c", "locale -a | grep -qix 'c.utf-\\?8'"}).exitCode != 0)
            GTEST_SKIP() << "the C.UTF-8 locale is not installed";
        for (const char* d : {"guides", "guides/sub", "texts", "texts/sub", "entries"})
            ::mkdir(dir_.File(d).c_str(), 0755);
        AddGuide("fruit.ng", FruitGuide());
        AddGuide("russian.ng", RussianGuide());
        AddGuide("sub/fruit.ng", FruitGuide());
        AddGuide("tour.ng", [] {
            const std::string bytes = ReadWholeFile(TOMELENS_TOUR_GUIDE);
            return Bytes(bytes.begin(), bytes.end());
        }());
        WriteWholeFile(Pattern("two"), "apple\npie\n");
        WriteWholeFile(Pattern("empty-line"), "kiwi\n\n");
        WriteWholeFile(Pattern("none"), "");
        WriteWholeFile(Pattern("russian"), "ГРУША\nслив\n");
    }

    void AddGuide(const std::string& name, const Bytes& bytes) {
        const std::string guide = dir_.Write("guides/" + name, bytes);
        const std::vector<Entry> entries = DumpedEntries(guide);
        ASSERT_FALSE(entries.empty()) << name;
        std::vector<std::string> all;
        std::vector<std::string> files;
        ::mkdir(dir_.File("entries/" + name).c_str(), 0755);
        for (const Entry& e : entries) {
            WriteLines(dir_.File("entries/" + name + "/" + std::to_string(e.offset)), e.lines);
            files.push_back(std::to_string(e.offset));
            all.insert(all.end(), e.lines.begin(), e.lines.end());
        }
        WriteLines(dir_.File("texts/" + name), all);
        entryFiles_[name] = files;
    }

    std::string Pattern(const std::string& name) const { return dir_.File("pattern-" + name); }

    TempDir dir_;
    std::map<std::string, std::vector<std::string>> entryFiles_;
};

// Where grep reads the guide: one file for each entry, or one for all.
enum class Mapping { Entries, Guide };

struct Case {
    std::vector<std::string> args;  // options and pattern
    Mapping mapping = Mapping::Entries;
    std::vector<std::string> guides = {"fruit.ng"};
    std::vector<std::string> env = {};
    bool sorted = false;  // -r: grep lists a folder in its own order, tomelens-grep by name
    bool terminal = false;  // standard output is a terminal
};

// Whether -F is among the options (alone or in a cluster of flags).
bool Fixed(const std::vector<std::string>& args) {
    for (const std::string& a : args)
        if (a == "--fixed-strings" || (a.size() > 1 && a[0] == '-' && a[1] != '-' && a.find('F') != std::string::npos))
            return true;
    return false;
}

// A line of tomelens-grep's text form without its "OFFSET:LINE:" (or
// "OFFSET-LINE-"), after the guide's name if it starts with one.
std::string WithoutPlace(const std::string& line, const std::vector<std::string>& guides) {
    std::size_t at = 0;
    for (const std::string& g : guides)
        if (line.size() > g.size() && line.compare(0, g.size(), g) == 0 && (line[g.size()] == ':' || line[g.size()] == '-'))
            at = std::max(at, g.size() + 1);
    std::size_t k = at;
    while (k < line.size() && std::isdigit(static_cast<unsigned char>(line[k]))) ++k;
    if (k == at || k >= line.size() || (line[k] != ':' && line[k] != '-')) return line;
    const char separator = line[k];
    std::size_t n = k + 1;
    while (n < line.size() && std::isdigit(static_cast<unsigned char>(line[n]))) ++n;
    if (n == k + 1 || n >= line.size() || line[n] != separator) return line;
    return line.substr(0, at) + line.substr(n + 1);
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t feed = text.find('\n', at);
        lines.push_back(text.substr(at, feed - at));
        at = feed == std::string::npos ? text.size() : feed + 1;
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& args) {
    std::string s;
    for (const std::string& a : args) s += (s.empty() ? "" : " ") + a;
    return s;
}

// Runs `c` with both programs on `guide` (for Mapping::Entries) and compares.
void Compare(const GrepBesideGnuGrep* fixture, const TempDir& dir, const std::map<std::string, std::vector<std::string>>& entryFiles,
             const Case& c) {
    (void)fixture;
    std::vector<std::string> ours = c.args, theirs;
    if (!Fixed(c.args)) theirs.push_back("-E");
    if (c.mapping == Mapping::Entries) {
        theirs.push_back("-H");
        theirs.push_back("-n");
    }
    theirs.insert(theirs.end(), c.args.begin(), c.args.end());
    std::string ourFolder = dir.File("guides"), theirFolder = dir.File("texts");
    for (const std::string& g : c.guides) ours.push_back(g);
    if (c.mapping == Mapping::Entries) {
        theirFolder = dir.File("entries/" + c.guides.at(0));
        for (const std::string& e : entryFiles.at(c.guides.at(0))) theirs.push_back(e);
    } else {
        for (const std::string& g : c.guides) theirs.push_back(g);
    }
    const auto run = c.terminal ? RunProgramInTerminal : RunProgramIn;
    const ProgramRun a = run(ourFolder, c.env, kGrep, ours);
    const ProgramRun b = run(theirFolder, c.env, kGnuGrep, theirs);
    if (a.exitCode == -2 || b.exitCode == -2) {
        ADD_FAILURE() << "no terminal could be had for " << Joined(ours);
        return;
    }
    const std::string name = Joined(c.env) + (c.env.empty() ? "" : " ") + "grep " + Joined(ours);
    EXPECT_EQ(a.exitCode, b.exitCode) << name << "\n" << a.err << b.err;
    std::vector<std::string> ourLines = SplitLines(a.out), theirLines = SplitLines(b.out);
    if (c.mapping == Mapping::Guide)
        for (std::string& l : ourLines) l = WithoutPlace(l, c.guides);
    if (c.sorted) {
        std::sort(ourLines.begin(), ourLines.end());
        std::sort(theirLines.begin(), theirLines.end());
    }
    EXPECT_EQ(ourLines, theirLines) << name;
    std::string err = a.err, theirErr = b.err;
    for (std::size_t at; (at = err.find("tomelens-grep:")) != std::string::npos;) err.replace(at, 14, "grep:");
    for (std::size_t at; (at = theirErr.find(kGnuGrep + ":")) != std::string::npos;)
        theirErr.replace(at, kGnuGrep.size() + 1, "grep:");
    EXPECT_EQ(err, theirErr) << name;
}

TEST_F(GrepBesideGnuGrep, WritesTheSameLinesOfEachEntry) {
    const std::string two = Pattern("two"), emptyLine = Pattern("empty-line"), none = Pattern("none");
    const Case cases[] = {
        // What matches.
        {{"apple"}},
        {{"-F", "a.p"}},
        {{"a.p"}},
        {{"-i", "apple"}},
        {{"--ignore-case", "--no-ignore-case", "apple"}},
        {{"-w", "apple"}},
        {{"-w", "-i", "APPLE"}},
        {{"-x", "apple"}},
        {{"-x", "-i", "pear"}},
        {{"-x", "-w", "apple"}},  // -x wins
        {{"-x", "-w", "x apple y apple"}},
        {{"-x", ""}},             // the empty lines
        {{"-w", ""}},
        {{"-w", "-v", ""}},
        {{"-x", "-v", ""}},
        {{"-x", "-i", "-F", "-e", "PEAR", "-e", "grape"}},
        {{"-o", "-F", "-e", "apple", "-e", "apple pie"}},  // the longer where both begin
        {{"^[A-Z]+$"}},
        {{"e$"}},
        {{"caf. cr"}},
        {{"-F", "--", "--"}},
        {{"-e", "--"}},
        {{"-iwF", "café"}},
        // Several patterns.
        {{"-e", "apple", "-e", "pie"}},
        {{"-e", "kiwi", "-e", "plum", "-e", "PEAR", "-i"}},
        {{"-F", "-e", "pie", "-e", "tart"}},
        {{"-f", two}},
        {{"-f", two, "-e", "plum"}},
        {{"-f", emptyLine}},        // an empty line matches every line
        {{"-f", emptyLine, "-v"}},
        {{"-f", none}},             // no pattern matches nothing
        {{"-f", none, "-v"}},
        {{"-e", "kiwi\npear"}},     // one line a pattern
        {{"--regexp=plum", "--file=" + two}},
        // The lines that do not match.
        {{"-v", "apple"}},
        {{"-v", "-i", "-w", "apple"}},
        {{"-v", "-x", "pear tree"}},
        {{"-vn", "e"}},
        // Only the matches.
        {{"-o", "apple"}},
        {{"-o", "-i", "ap+le"}},
        {{"-o", "-w", "apple"}},
        {{"-o", "-e", "apple", "-e", "pie"}},
        {{"-o", "[a-z]+e\\b"}},
        {{"-o", "-v", "apple"}},   // selected lines have none
        {{"-on", "-F", "-x", "grape"}},
        // Context, within an entry, and "--" between groups.
        {{"-A", "1", "grape"}},
        {{"-A1", "apple"}},
        {{"-B", "2", "apple"}},
        {{"-C", "1", "kiwi"}},
        {{"-C1", "-i", "pear"}},
        {{"--context=2", "end"}},
        {{"-2", "kiwi"}},
        {{"-A", "0", "apple"}},   // -A 0: no lines, but "--" between groups
        {{"-B", "1", "-A", "3", "day"}},
        {{"-C", "5", "-A", "0", "plum"}},  // -A before or after -C wins over it
        {{"-A", "0", "-C", "5", "plum"}},
        {{"-C", "100", "kiwi"}},
        {{"-v", "-A", "1", "e"}},
        {{"-v", "-B", "1", "-w", "apple"}},
        {{"-o", "-A", "1", "apple"}},    // "--" as if the lines of context were there
        {{"-o", "-v", "-A", "1", "a"}},  // the matches of the lines of context
        {{"-o", "-C", "2", "-w", "pear"}},
        {{"-x", "-A", "1", ""}},
        // Colours, as grep writes them (the entry's offset in the colour of a
        // file name: grep's name for it is the offset).
        {{"--color=always", "apple"}, Mapping::Entries, {"fruit.ng"}, {"GREP_COLORS=fn=32"}},
        {{"--colour=always", "-i", "a.p"}, Mapping::Entries, {"fruit.ng"}, {"GREP_COLORS=fn=32"}},
        {{"--color=always", "-A", "1", "-B", "1", "grape"}, Mapping::Entries, {"fruit.ng"}, {"GREP_COLORS=fn=32"}},
        {{"--color=always", "-v", "-A", "1", "apple"}, Mapping::Entries, {"fruit.ng"}, {"GREP_COLORS=fn=32"}},
        {{"--color=always", "-o", "-w", "apple"}, Mapping::Entries, {"fruit.ng"}, {"GREP_COLORS=fn=32"}},
        {{"--color=always", "-o", "-v", "-A", "1", "a"}, Mapping::Entries, {"fruit.ng"}, {"GREP_COLORS=fn=32"}},
        {{"--color=always", "-C", "1", "apple"}, Mapping::Entries, {"fruit.ng"}, {"GREP_COLORS=fn=32:sl=1:cx=2"}},
        {{"--color=always", "-v", "-C", "1", "apple"}, Mapping::Entries, {"fruit.ng"}, {"GREP_COLORS=fn=32:sl=1:cx=2"}},
        {{"--color=always", "-v", "-C", "1", "apple"}, Mapping::Entries, {"fruit.ng"}, {"GREP_COLORS=sl=1:cx=2:rv:fn=32"}},
        {{"--color=always", "apple"}, Mapping::Entries, {"fruit.ng"}, {"GREP_COLORS=fn=32:ms=4:ne"}},
        {{"--color=always", "-A", "1", "-v", "e"}, Mapping::Entries, {"fruit.ng"}, {"GREP_COLORS=mt=01;34:se=:fn=32:ln=1"}},
        {{"--color=always", "apple"}, Mapping::Entries, {"fruit.ng"}, {"GREP_COLORS=fn=32:ms=4:mc=4x:ln=7:bn=7"}},
        {{"--color=always", "pie"}, Mapping::Entries, {"fruit.ng"}, {"GREP_COLOR=1;32", "GREP_COLORS=fn=32"}},
        {{"--color=always", "-x", ""}, Mapping::Entries, {"fruit.ng"}, {"GREP_COLORS=fn=32:sl=1"}},
        {{"--color=never", "apple"}},
        {{"--color", "apple"}},  // auto: not on a terminal
        {{"--color=auto", "apple"}},
        // Code page 866: the pattern in Cyrillic, the lines of context too.
        {{"груша"}, Mapping::Entries, {"russian.ng"}},
        {{"-i", "яблоко"}, Mapping::Entries, {"russian.ng"}},
        {{"-i", "-w", "яблоко"}, Mapping::Entries, {"russian.ng"}},
        {{"-C", "1", "-i", "ЯБЛОКО"}, Mapping::Entries, {"russian.ng"}},
        {{"-v", "-A", "1", "-i", "я"}, Mapping::Entries, {"russian.ng"}},
        {{"-o", "-i", "[яю]бл.ко"}, Mapping::Entries, {"russian.ng"}},
        {{"-x", "-i", "груша"}, Mapping::Entries, {"russian.ng"}},
        {{"-i", "-f", Pattern("russian")}, Mapping::Entries, {"russian.ng"}},
        {{"--color=always", "-B", "1", "-i", "слив"}, Mapping::Entries, {"russian.ng"}, {"GREP_COLORS=fn=32"}},
        // The sample guide: box lines, lists of keys.
        {{"-i", "search"}, Mapping::Entries, {"tour.ng"}},
        {{"-C", "2", "-w", "Back"}, Mapping::Entries, {"tour.ng"}},
        {{"-o", "-i", "F[0-9]+"}, Mapping::Entries, {"tour.ng"}},
        {{"-v", "-c", "x"}, Mapping::Guide, {"tour.ng"}},
        {{"-x", "-v", "-e", "", "-A", "1", "-B", "1"}, Mapping::Entries, {"tour.ng"}},
        {{"--color=always", "-i", "-A", "1", "guide"}, Mapping::Entries, {"tour.ng"}, {"GREP_COLORS=fn=32"}},
    };
    for (const Case& c : cases) Compare(this, dir_, entryFiles_, c);
}

TEST_F(GrepBesideGnuGrep, CountsListsAndLimitsOverTheWholeGuide) {
    const Case cases[] = {
        {{"-c", "apple"}, Mapping::Guide},
        {{"-c", "-v", "apple"}, Mapping::Guide},
        {{"-c", "-i", "-w", "apple"}, Mapping::Guide},
        {{"-c", "-o", "apple"}, Mapping::Guide},  // lines, not matches
        {{"-c", "-x", "-F", "grape"}, Mapping::Guide},
        {{"-c", "-m", "2", "apple"}, Mapping::Guide},
        {{"-c", "-v", "-m", "3", "apple"}, Mapping::Guide},
        {{"-c", "kiwi"}, Mapping::Guide, {"fruit.ng", "russian.ng"}},
        {{"-c", "-h", "-i", "pear"}, Mapping::Guide, {"fruit.ng", "russian.ng"}},
        {{"-c", "-A", "2", "-B", "1", "apple"}, Mapping::Guide},  // no context in counts
        {{"-l", "-q", "apple"}, Mapping::Guide, {"fruit.ng", "russian.ng"}},
        {{"-l", "-m", "0", "apple"}, Mapping::Guide},
        {{"-c", "-v", ""}, Mapping::Guide},
        {{"-c", "-v", "-e", "", "-e", ""}, Mapping::Guide},
        {{"-c", "-v", "-x", ""}, Mapping::Guide},
        {{"-c", "-f", Pattern("none")}, Mapping::Guide},
        {{"-l", "apple"}, Mapping::Guide, {"fruit.ng", "russian.ng"}},
        {{"-l", "-v", "apple"}, Mapping::Guide, {"fruit.ng", "russian.ng"}},
        {{"-l", "-c", "груша"}, Mapping::Guide, {"fruit.ng", "russian.ng"}},  // -l wins
        {{"-l", "kiwi"}, Mapping::Guide, {"russian.ng"}},
        {{"-q", "apple"}, Mapping::Guide},
        {{"-q", "kiwi"}, Mapping::Guide, {"russian.ng"}},
        {{"-q", "-c", "apple"}, Mapping::Guide},
        {{"-m", "1", "apple"}, Mapping::Guide},
        {{"-m", "3", "-i", "apple"}, Mapping::Guide},
        {{"-m", "0", "apple"}, Mapping::Guide},
        {{"-m", "-1", "apple"}, Mapping::Guide},   // no limit
        {{"--max-count=99999999999", "kiwi"}, Mapping::Guide},
        {{"-m", "2", "-A", "1", "grape"}, Mapping::Guide},  // the context after the last line still comes
        {{"-m", "1", "-A", "2", "grape"}, Mapping::Guide},  // whatever it holds
        {{"-m", "1", "-B", "1", "kiwi"}, Mapping::Guide},
        {{"-m", "2", "-v", "-A", "1", "-i", "a"}, Mapping::Guide},
        {{"-m", "1", "-o", "apple"}, Mapping::Guide},
        {{"-m", "1", "-c", "-v", "zz"}, Mapping::Guide},
        // Two guides and their names.
        {{"kiwi"}, Mapping::Guide, {"fruit.ng", "russian.ng"}},
        {{"-h", "-i", "груш"}, Mapping::Guide, {"fruit.ng", "russian.ng"}},
        {{"-H", "plum"}, Mapping::Guide},
        {{"-A", "1", "kiwi"}, Mapping::Guide, {"russian.ng", "fruit.ng"}},
        {{"-c", "-H", "--color=always", "apple"}, Mapping::Guide, {"fruit.ng"}},
        {{"-l", "--color=always", "apple"}, Mapping::Guide, {"fruit.ng", "russian.ng"}},
    };
    for (const Case& c : cases) Compare(this, dir_, entryFiles_, c);
}

TEST_F(GrepBesideGnuGrep, QuietAndSilentWithErrors) {
    const Case cases[] = {
        // -q: a match is exit status 0 even when a guide is missing.
        {{"-q", "apple"}, Mapping::Guide, {"missing.ng", "fruit.ng"}},
        {{"-q", "apple"}, Mapping::Guide, {"fruit.ng", "missing.ng"}},
        {{"-q", "kiwi"}, Mapping::Guide, {"russian.ng", "missing.ng"}},
        {{"-qs", "apple"}, Mapping::Guide, {"missing.ng", "fruit.ng"}},
        {{"-sq", "zzz"}, Mapping::Guide, {"missing.ng", "fruit.ng"}},
        // -s: no word of the missing guide; the exit status tells.
        {{"-s", "kiwi"}, Mapping::Guide, {"missing.ng", "fruit.ng"}},
        {{"-s", "zzz"}, Mapping::Guide, {"missing.ng"}},
        {{"--no-messages", "-c", "kiwi"}, Mapping::Guide, {"fruit.ng", "missing.ng"}},
        {{"kiwi"}, Mapping::Guide, {"fruit.ng", "missing.ng"}},
        {{"-l", "kiwi"}, Mapping::Guide, {"missing.ng", "fruit.ng"}},
    };
    for (const Case& c : cases) Compare(this, dir_, entryFiles_, c);
}

TEST_F(GrepBesideGnuGrep, ColourIsAutomaticOnlyOnATerminal) {
    const ProgramRun probe = RunProgramInTerminal(dir_.path(), {}, "/bin/true", {});
    if (probe.exitCode == -2) GTEST_SKIP() << "this machine gives no pseudo-terminal";
    Case cases[] = {
        {{"--color", "apple"}, Mapping::Entries, {"fruit.ng"}, {"TERM=xterm", "GREP_COLORS=fn=32"}},
        {{"--color=auto", "-C", "1", "grape"}, Mapping::Entries, {"fruit.ng"}, {"TERM=xterm", "GREP_COLORS=fn=32"}},
        {{"--colour=tty", "-o", "-i", "pear"}, Mapping::Entries, {"fruit.ng"}, {"TERM=xterm", "GREP_COLORS=fn=32"}},
        {{"--color=auto", "-c", "apple"}, Mapping::Guide, {"fruit.ng", "russian.ng"}, {"TERM=xterm"}},
        {{"--color=auto", "apple"}, Mapping::Entries, {"fruit.ng"}, {"TERM=dumb"}},  // no colour
        {{"--color=auto", "apple"}, Mapping::Entries, {"fruit.ng"}, {}},             // nor without TERM
        {{"--color=never", "apple"}, Mapping::Entries, {"fruit.ng"}, {"TERM=xterm"}},
        {{"apple"}, Mapping::Entries, {"fruit.ng"}, {"TERM=xterm"}},  // never, without the option
    };
    for (Case& c : cases) {
        c.terminal = true;
        Compare(this, dir_, entryFiles_, c);
    }
    // (Both in colour, not both without.)
    const ProgramRun coloured = RunProgramInTerminal(dir_.File("guides"), {"TERM=xterm"}, kGrep, {"--color", "pie", "fruit.ng"});
    EXPECT_NE(coloured.out.find("\33[01;31m\33[Kpie\33[m\33[K"), std::string::npos) << coloured.out;
}

TEST_F(GrepBesideGnuGrep, IncludeAndExcludeChooseTheFilesOfAFolder) {
    const Case cases[] = {
        {{"-r", "-l", "kiwi"}, Mapping::Guide, {"."}, {}, true},
        {{"-r", "-c", "apple"}, Mapping::Guide, {"."}, {}, true},
        {{"-r", "-l", "--include=f*", "e"}, Mapping::Guide, {"."}, {}, true},
        {{"-r", "-l", "--exclude=f*", "e"}, Mapping::Guide, {"."}, {}, true},
        {{"-r", "-l", "--include=*.ng", "--exclude=r*", "e"}, Mapping::Guide, {"."}, {}, true},
        {{"-r", "-l", "--exclude=r*", "--include=*.ng", "e"}, Mapping::Guide, {"."}, {}, true},
        {{"-r", "-l", "--exclude=t*", "--include=f*", "e"}, Mapping::Guide, {"."}, {}, true},
        {{"-r", "-l", "--exclude=sub", "e"}, Mapping::Guide, {"."}, {}, true},  // not for folders
        {{"-r", "-l", "--exclude=sub/fruit.ng", "e"}, Mapping::Guide, {"."}, {}, true},  // a name, not a path
        {{"-r", "-l", "--exclude=[a-s]*.ng", "e"}, Mapping::Guide, {"."}, {}, true},
        {{"-r", "-c", "kiwi"}, Mapping::Guide, {"sub"}, {}, true},
        {{"-r", "-l", "kiwi"}, Mapping::Guide, {}, {}, true},  // no path: the working folder, without "./"
        // Guides named on the command line: by any end of their paths.
        {{"-l", "--exclude=*.ng", "e"}, Mapping::Guide, {"fruit.ng", "russian.ng"}},
        {{"-l", "--include=r*", "e"}, Mapping::Guide, {"fruit.ng", "russian.ng"}},
        {{"-l", "--exclude=fruit.ng", "e"}, Mapping::Guide, {"sub/fruit.ng", "russian.ng"}},
        {{"-l", "--exclude=b/fruit.ng", "e"}, Mapping::Guide, {"sub/fruit.ng"}},
        {{"-l", "--exclude=s*/fruit.ng", "e"}, Mapping::Guide, {"./sub/fruit.ng"}},
    };
    for (const Case& c : cases) Compare(this, dir_, entryFiles_, c);
}

TEST_F(GrepBesideGnuGrep, WrongUseIsWordedAsGrepWordsIt) {
    // The first line of what each says; the usage lines name each program.
    const std::vector<std::vector<std::string>> cases = {
        {"-m", "x", "apple", "fruit.ng"},      {"-m", "", "apple", "fruit.ng"},
        {"-m", "0x10", "apple", "fruit.ng"},   {"-A", "x", "apple", "fruit.ng"},
        {"-B", "-1", "apple", "fruit.ng"},     {"-C", "1x", "apple", "fruit.ng"},
        {"-k", "apple", "fruit.ng"},           {"--bogus", "apple", "fruit.ng"},
        {"--bogus=3", "apple", "fruit.ng"},    {"fruit.ng", "-e"},
        {"fruit.ng", "--regexp"},              {"--count=3", "apple", "fruit.ng"},
        {"fruit.ng", "-A"},                    {"--include"},
        {"-f", "no-such-file", "fruit.ng"},    {},
    };
    for (const std::vector<std::string>& args : cases) {
        const ProgramRun a = RunProgramIn(dir_.File("guides"), {}, kGrep, args);
        const ProgramRun b = RunProgramIn(dir_.File("texts"), {}, kGnuGrep, args);
        EXPECT_EQ(a.exitCode, b.exitCode) << Joined(args);
        const std::string first = a.err.substr(0, a.err.find('\n'));
        std::string expected = b.err.substr(0, b.err.find('\n'));
        if (expected.rfind(kGnuGrep + ":", 0) == 0) expected.replace(0, kGnuGrep.size() + 1, "grep:");
        if (expected.rfind("Usage: " + kGnuGrep, 0) == 0) expected.replace(7, kGnuGrep.size(), "grep");
        std::string ours = first;
        if (ours.rfind("tomelens-grep:", 0) == 0) ours.replace(0, 14, "grep:");
        // Guides are never read from standard input: PATH is not optional.
        if (ours == "Usage: tomelens-grep [OPTION]... PATTERNS PATH...") ours = "Usage: grep [OPTION]... PATTERNS [FILE]...";
        EXPECT_EQ(ours, expected) << Joined(args) << "\n" << a.err;
    }
}

}  // namespace
