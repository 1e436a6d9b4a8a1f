// The tools on a guide written in code page 866: the dump and tomelens-grep,
// the code page found by itself or chosen with --code-page, and the bytes
// written as bytes; and tomelens-make, which encodes its source in a code
// page and refuses a character the code page lacks.
#include <gtest/gtest.h>

#include <cstring>

#include "guide_layout.h"
#include "runtime/code_page.h"
#include "tool_fixture.h"

namespace {

// The build passes in the three program paths as macros, so this code compiles only when they are
// defined. RunProgram gets one of them with its arguments and hands back the exit code, standard
// output and standard error that the tests compare.
const std::string kDumpProgram = TOMELENS_DUMP_PROGRAM;
const std::string kGrepProgram = TOMELENS_GREP_PROGRAM;
const std::string kMakeProgram = TOMELENS_MAKE_PROGRAM;

using G = GuideBuilder;

// A character that 866 lacks fails the test that asked for it, but EXPECT_TRUE lets the test run
// on with whatever bytes were written.
std::string In866(const std::string& utf8) {
    std::string bytes;
    char32_t bad = 0;
    EXPECT_TRUE(Utf8ToCodePageExactly(*FindCodePage(866), utf8, &bytes, &bad));
    return bytes;
}

// A small reference guide in Russian: a menu, a list and two pages, with a
// frame drawn around a table.
G RussianGuide() {
    G g;
    g.Title(In866("Справочник по памяти"));
    // Entries are numbered in the order they are added: the menu is 0, the list 1, the pages 2 and
    // 3. Ref(2) and Ref(3) therefore name pages added further down, and the tests pass the same
    // numbers to OffsetOf. An entry put in between would shift them.
    g.AddMenu(In866("Память"), {{In866("Выделение"), G::Ref(2)}, {In866("Освобождение"), G::Ref(3)}});
    g.AddShort({{In866("Выделение памяти"), G::Ref(2)}, {In866("Освобождение памяти"), G::Ref(3)}});
    // ПАМЯТИ is in capitals only here, while the list and the other page have it in small letters.
    // The grep tests need this difference to tell a search with -i from one without.
    g.AddLong({In866("Функция выделяет блок ПАМЯТИ заданного размера и"),
               In866("возвращает указатель на него; при ошибке возвращается ноль."),
               In866("┌────────┬──────────┐"), In866("│Регистр │Значение  │"), In866("└────────┴──────────┘")},
              {{In866("Освобождение"), G::Ref(3)}});
    // Two details serve the grep tests: the capital Ё, to be found by a small ё, and "блока",
    // which holds "блок" without being that word.
    g.AddLong({In866("Освобождает блок памяти, выделенный ранее."), In866("Ёмкость блока: см. выше.")});
    g.ChainInOrder();
    return g;
}

class CodePageDumpTest : public testing::Test {
protected:
    void SetUp() override { path_ = dir_.Write("russian.ng", guide_.Build()); }
    // Adds the guide's path as the last argument. This does not suit "entry", which takes an
    // offset after the path, so the test of that command calls RunProgram itself.
    ProgramRun Run(std::vector<std::string> args) {
        args.push_back(path_);
        return RunProgram(kDumpProgram, args);
    }
    // Kept after the file is written, because the tests ask it for the offsets they expect in the
    // output.
    G guide_ = RussianGuide();
    TempDir dir_;
    std::string path_;
};

TEST_F(CodePageDumpTest, InfoSaysWhichCodePageItFound) {
    ProgramRun info = Run({"info"});
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("title: Справочник по памяти\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("\ncode page: 866 Cyrillic (Russian) (found)\n"), std::string::npos) << info.out;

    // With the page chosen by hand the line must end right after the name: the newline in the
    // searched text would not match if "(found)" followed.
    ProgramRun chosen = Run({"--code-page", "437", "info"});
    EXPECT_NE(chosen.out.find("\ncode page: 437 English (United States)\n"), std::string::npos) << chosen.out;

    const Json json = ParseJson(Run({"--json", "info"}).out);
    EXPECT_EQ(json["codePage"], 866);
    EXPECT_EQ(json["codePageName"], "Cyrillic (Russian)");
    EXPECT_EQ(json["codePageFound"], true);
}

TEST_F(CodePageDumpTest, EntriesMenusAndJsonAreShownInTheGuidesCodePage) {
    ProgramRun all = Run({"all"});
    EXPECT_EQ(all.exitCode, 0) << all.err;
    EXPECT_NE(all.out.find("Функция выделяет блок ПАМЯТИ заданного размера и\n"), std::string::npos) << all.out;
    EXPECT_NE(all.out.find("│Регистр │Значение  │\n"), std::string::npos) << all.out;
    EXPECT_NE(all.out.find("Ёмкость блока"), std::string::npos) << all.out;
    const std::string second = std::to_string(guide_.OffsetOf(3));
    // The whole output is compared, so this also fixes the layout: the title alone on its line,
    // then each choice indented by two spaces, with a tab and an arrow before its offset.
    EXPECT_EQ(Run({"menus"}).out, "Память\n  Выделение\t-> " + std::to_string(guide_.OffsetOf(2)) +
                                      "\n  Освобождение\t-> " + second + "\n");

    const Json first = ParseJson(Run({"--json", "first"}).out);
    EXPECT_EQ(first["lines"], Json({"Выделение памяти", "Освобождение памяти"}));
    const Json page =
        ParseJson(RunProgram(kDumpProgram, {"--json", "entry", path_, std::to_string(guide_.OffsetOf(2))}).out);
    EXPECT_EQ(page["seeAlso"][0]["title"], "Освобождение");
}

TEST_F(CodePageDumpTest, ACodePageChosenIsUsedAndRawBytesStayTheGuidesOwn) {
    // The same bytes read as 437: accented letters where the Cyrillic ones were.
    ProgramRun wrong = Run({"--code-page", "437", "first"});
    // In 866 В is byte 0x82 and ы is 0xEB; 437 shows these as é and δ, which is how this text
    // begins.
    EXPECT_NE(wrong.out.find("éδñÑ½Ñ¡¿Ñ"), std::string::npos) << wrong.out;  // "Выделение"
    EXPECT_EQ(wrong.out.find("Выделение"), std::string::npos);

    ProgramRun raw = Run({"--raw", "first"});
    // The expected text is encoded to 866 first, since --raw puts out the guide's bytes without
    // turning them into UTF-8.
    EXPECT_NE(raw.out.find(In866("Выделение памяти") + "\t-> "), std::string::npos);
    EXPECT_EQ(Run({"--raw", "--code-page", "437", "first"}).out, raw.out);
}

TEST_F(CodePageDumpTest, ACodePageThatIsNotOfferedIsAUsageError) {
    // Besides a well-formed number that is not on the list, these try an empty value, a number cut
    // short, one with a letter behind it, one with a minus sign and one too large for 16 bits.
    for (const char* value : {"1252", "", "86", "866x", "-866", "99999"}) {
        ProgramRun run = Run({"--code-page", value, "info"});
        EXPECT_EQ(run.exitCode, kDumpUsage) << value;
        EXPECT_NE(run.err.find("--code-page must be one of 437, 737, 775, 850, 852, 855, 857, 860, 861, 862, 863, "
                               "865, 866, 869, not \"" + std::string(value) + "\""),
                  std::string::npos)
            << run.err;
    }
}

class CodePageGrepTest : public CodePageDumpTest {
protected:
    void SetUp() override {
        // This writes the Russian guide and sets path_, so a search of path_ would have no file
        // without it.
        CodePageDumpTest::SetUp();
        G english;
        english.AddLong({"The memory block is freed.", "Memory: see above."});
        englishPath_ = dir_.Write("english.ng", english.Build());
        // Despite its name this is no file path: it is the offset of entry 2 as decimal text, the
        // form in which grep puts it before a hit.
        pagePath_ = std::to_string(guide_.OffsetOf(2));
    }
    ProgramRun Grep(std::vector<std::string> args) { return RunProgram(kGrepProgram, args); }
    std::string englishPath_;
    std::string pagePath_;
};

TEST_F(CodePageGrepTest, FindsCyrillicTextWithCaseFoldedInTheGuidesCodePage) {
    // "ПАМЯТИ" in capitals, "памяти" in small letters: -i pairs them.
    ProgramRun found = Grep({"-i", "-F", "памяти", path_});
    EXPECT_EQ(found.exitCode, 0) << found.err;
    // Each hit reads offset, line number within the entry, text. Since the whole output is
    // compared, this also shows that the guide's title, which holds "памяти" too, is not searched.
    EXPECT_EQ(found.out, std::to_string(guide_.OffsetOf(1)) + ":1:Выделение памяти\n" +
                             std::to_string(guide_.OffsetOf(1)) + ":2:Освобождение памяти\n" + pagePath_ +
                             ":1:Функция выделяет блок ПАМЯТИ заданного размера и\n" +
                             std::to_string(guide_.OffsetOf(3)) + ":1:Освобождает блок памяти, выделенный ранее.\n");
    EXPECT_EQ(Grep({"-F", "памяти", path_}).out.find("ПАМЯТИ"), std::string::npos) << "case counts without -i";
    // The same with a regular expression, and Ё with ё.
    EXPECT_EQ(Grep({"-i", "-c", "^ёмкость", path_}).out, "1\n");
    // Whole words: "блок" is not in "блока".
    EXPECT_EQ(Grep({"-w", "-c", "-F", "блок", path_}).out, "2\n");
    // The first line of each page has the word by itself; the third hit is "блока" on the last
    // page's second line.
    EXPECT_EQ(Grep({"-c", "-F", "блок", path_}).out, "3\n");
}

TEST_F(CodePageGrepTest, OneSearchReadsEachGuideInItsOwnCodePage) {
    // The English guide can match only through "memory". The Cyrillic half, which its code page
    // cannot hold, must not stop the search there.
    ProgramRun run = Grep({"-i", "-l", "памят|memory", path_, englishPath_});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, path_ + "\n" + englishPath_ + "\n");
    // A fixed string the English guide's code page cannot hold finds nothing there.
    ProgramRun fixed = Grep({"-i", "-F", "-c", "памят", path_, englishPath_});
    // The four are two list lines and the first line of each page, one of them in capitals. With
    // two files each count gets its path in front, and a count of zero is still printed.
    EXPECT_EQ(fixed.out, path_ + ":4\n" + englishPath_ + ":0\n");
    EXPECT_EQ(fixed.err, "");
}

TEST_F(CodePageGrepTest, ACodePageChosenReadsEveryGuideInIt) {
    // Read as 437, the Russian guide holds no "памяти"...
    ProgramRun run = Grep({"--code-page", "437", "-i", "памяти", path_});
    // Exit code 1 means that nothing matched; the refused code page further down gives 2.
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.out, "");
    // ...but the accented letters its bytes show there.
    EXPECT_EQ(Grep({"--code-page", "437", "-c", "-F", "»á¼∩Γ¿", path_}).out, "3\n");
    const Json hit = ParseJson(Grep({"--json", "-F", "Регистр", path_}).out);
    EXPECT_EQ(hit["text"], "│Регистр │Значение  │");
    ProgramRun bad = Grep({"--code-page", "1251", "x", path_});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("--code-page must be one of 437,"), std::string::npos) << bad.err;
}

// A source in Russian, one character on line 5 that only some code pages
// have: "№" (866 has it, 855 too, 437 not).
constexpr const char* kRussianSource =
    "title Справочник\n"
    "short list\n"
    "choice page Страница памяти\n"
    "long page\n"
    "| Номер: №5, ёмкость ╔═╗\n";

TEST(CodePageMake, ASourceIsWrittenInTheFirstCodePageThatHoldsItsText) {
    struct Case {
        const char* source;
        int page;
    };
    // The order of preference shows in the first two cases. Plain text with é and a frame would
    // fit 850 as well, yet 437 is expected; the Russian source would fit 855, yet 866 is expected,
    // so the order is not simply by number.
    const Case cases[] = {
        {"title Plain\nshort s\nchoice s Self ╔═╗ é\n", 437},
        {kRussianSource, 866},
        {"title Ελληνικά\nshort s\nchoice s Μνήμη\n", 737},
        {"title Zarządzanie\nshort s\nchoice s Pamięć\n", 852},
        {"title Caf\u00e9 \u00f5\nshort s\nchoice s \u00c3\n", 850},  // õ and Ã: not in 437
    };
    for (const Case& c : cases) {
        MadeGuide guide;
        SourceErrors errors;
        // No code page is passed, so MakeGuide picks one. The message reads the first kept error,
        // which is evaluated only when the call has failed.
        ASSERT_TRUE(MakeGuide(c.source, &guide, &errors)) << c.source << ": " << errors.Kept()[0].message;
        EXPECT_EQ(guide.codePage->number, c.page) << c.source;
    }
    // Made, then dumped: the dump finds the code page the maker chose.
    TempDir dir;
    MadeGuide guide;
    SourceErrors errors;
    ASSERT_TRUE(MakeGuide(kRussianSource, &guide, &errors));
    const DumpResult all = Dump(dir, guide.bytes, DumpCommand::All, false);
    EXPECT_NE(all.out.find("Номер: №5, ёмкость ╔═╗\n"), std::string::npos) << all.out;
    EXPECT_NE(all.out.find("Страница памяти\t-> "), std::string::npos) << all.out;
}

TEST(CodePageMake, RefusesACharacterTheCodePageLacksWithItsLineAndColumn) {
    struct Case {
        const char* source;
        // Zero asks for no particular page and leaves the choice to MakeGuide, as in the last
        // case.
        u16 page;
        int line;
        int column;
        const char* message;
    };
    // Lines and columns count from 1, and columns count characters, not UTF-8 bytes. In the last
    // source "choice s " takes columns 1 to 9, Ц is 10 and € is 18; counted in bytes, € would be
    // at 22.
    const Case cases[] = {
        {kRussianSource, 437, 1, 7, "the character U+0421 (С) is not in code page 437"},
        {kRussianSource, 850, 1, 7, "the character U+0421 (С) is not in code page 850"},
        {"title T\nshort s\nchoice s Caf\u00e9\n", 866, 3, 13, "the character U+00E9 (é) is not in code page 866"},
        // No code page has both: the one lacking fewest is named.
        {"title Справочник\nshort s\nchoice s Цена: 5 €\n", 0, 3, 18, "the character U+20AC (€) is not in code page 866"},
    };
    for (const Case& c : cases) {
        MadeGuide guide;
        SourceErrors errors;
        EXPECT_FALSE(MakeGuide(c.source, &guide, &errors, c.page)) << c.message;
        // An assertion that ends the test, because the next line takes the first element and needs
        // the list to hold one.
        ASSERT_FALSE(errors.Kept().empty()) << c.message;
        const SourceError& e = errors.Kept()[0];
        EXPECT_EQ(e.line, c.line) << c.message;
        EXPECT_EQ(e.column, c.column) << c.message;
        EXPECT_EQ(e.message, c.message);
    }
}

TEST(CodePageMake, TheProgramTakesCodePageAndSaysWhereTheSourceDoesNotFit) {
    TempDir dir;
    // The range stops at strlen, so the closing zero byte of the string does not get into the
    // source file.
    const std::string source = dir.Write("russian.ngs", Bytes(kRussianSource, kRussianSource + std::strlen(kRussianSource)));
    ProgramRun refused = RunProgram(kMakeProgram, {"--code-page", "437", source, "-o", dir.File("out.ng")});
    EXPECT_EQ(refused.exitCode, 1);
    // Position 0 means that standard error must begin with this message, with path, line and
    // column in front.
    EXPECT_EQ(refused.err.find(source + ":1:7: the character U+0421 (С) is not in code page 437\n"), 0u) << refused.err;
    // Must come before the next run, which writes a file of this same name.
    EXPECT_FALSE(FileExists(dir.File("out.ng")));

    ProgramRun made = RunProgram(kMakeProgram, {"--code-page", "866", source, "-o", dir.File("out.ng")});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // No code page is given here, so the dump has to find 866 from the bytes that the maker wrote.
    ProgramRun dump = RunProgram(kDumpProgram, {"first", dir.File("out.ng")});
    EXPECT_NE(dump.out.find("Страница памяти"), std::string::npos) << dump.out;

    ProgramRun bad = RunProgram(kMakeProgram, {"--code-page", "65001", source});
    // A bad option gives 2, apart from the 1 given for a source that does not fit its code page.
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("--code-page must be one of"), std::string::npos) << bad.err;
}

}  // namespace
