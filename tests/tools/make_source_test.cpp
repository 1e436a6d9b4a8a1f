// tomelens-make's reading of a source: text lines in their stored form, and
// every error with the line it belongs to.
#include <gtest/gtest.h>

#include "guide_layout.h"
#include "guide_source.h"
#include "text_line.h"
#include "view/entry_text.h"

namespace {

// Follows a guide source from single lines of text to whole guides that must be refused.
// StoreTextLine gives a line's stored bytes and the number of characters it shows, and that number
// is checked against the viewer's own ConvertLine. MakeGuide then runs over faulty sources and
// leaves its findings in a SourceErrors, where the tests look for a line number and a piece of the
// message. The last tests pin down how errors are ordered, how many are kept and that the others
// are still counted.
TEST(StoreTextLine, KeepsCodesAndCompressesRunsOfSpaces) {
    struct Case {
        std::string in;
        std::string stored;
        u32 shown;
    };
    // The shown count leaves out what the codes hide. In "^C41^B^^x" the first code shows one
    // character, ^B none, ^^ a caret and x itself, which makes 3. In "^C41   ^C00 after" the A and
    // three spaces make 4, and ^C00 ends what is shown, so " after" does not count. The literal
    // "\x03" "b" is split because b is a hexadecimal digit and would be read as part of the
    // escape.
    const Case cases[] = {
        {"plain", "plain", 5},
        {"a  b", "a  b", 4},                       // two spaces: stored as they are
        {"a   b", "a\xFF\x03" "b", 5},             // three: a run
        {"^C41^B^^x", "^C41^B^^x", 3},
        {"^A  xy", "^A  xy", 2},                   // the code's own bytes are never a run
        {"^C41   ^C00 after", "^C41\xFF\x03^C00 after", 4},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        StoredLine line;
        std::string error;
        ASSERT_TRUE(StoreTextLine(c.in, &line, &error)) << c.in << ": " << error;
        EXPECT_EQ(line.bytes, c.stored) << c.in;
        EXPECT_EQ(line.shown, c.shown) << c.in;
    }
}

TEST(StoreTextLine, ShownCountMatchesTheViewersConversion) {
    const std::string lines[] = {"a   b    c", "^C41^b^Axy^^^Z  end", "x^C00hidden", "     ", "^C0A^C09"};
    for (const std::string& in : lines) {
        StoredLine line;
        std::string error;
        ASSERT_TRUE(StoreTextLine(in, &line, &error)) << in;
        // ConvertLine is given no length, so the zeros left after the copied bytes are what ends
        // the line.
        u8 buffer[kLineBufferSize] = {};
        u8 shown[kLineBufferSize];
        std::copy(line.bytes.begin(), line.bytes.end(), buffer);
        ConvertLine(buffer, shown);
        // The maker's count and the viewer's must agree, because the limit on shown characters is
        // tested at making time with the maker's count alone.
        EXPECT_EQ(ShownLineLength(shown), line.shown) << in;
    }
}

TEST(StoreTextLine, RejectsWhatCannotBeStoredAsWritten) {
    struct Case {
        std::string in;
        const char* message;
    };
    // A plain 0xFF would be read back as the start of a run of spaces, which is why it has to be
    // written as a code. The last two rows show that the limits are separate: 256 letters take 256
    // stored bytes, one too many, while 257 spaces shrink to a few bytes of runs and fail by the
    // number of characters shown.
    const Case cases[] = {
        {"no-break\xFFspace", "write ^CFF"},
        {"end ^", "write ^^ for a caret"},
        {"^C4", "needs two more characters"},
        {"^A1", "needs two more characters"},
        {"^C4g", "two hexadecimal digits"},
        {"^Cab", "upper-case"},
        {std::string(256, 'x'), "takes 256 bytes as stored; a guide line holds at most 255"},
        {std::string(257, ' '), "shows 257 characters; the viewer shows at most 256"},
    };
    for (const Case& c : cases) {
        StoredLine line;
        std::string error;
        EXPECT_FALSE(StoreTextLine(c.in, &line, &error)) << c.in;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.in << ": " << error;
    }
}

// The line counts from 1, and message is a piece that the full message must contain, so the rest
// of the wording may change without touching the table.
struct ErrorCase {
    const char* name;
    std::string source;
    int line;
    const char* message;
};

// A small valid guide around the line that is wrong.
const char* kValid = "title T\nshort s\nchoice s back\n";

TEST(MakeErrors, AreReportedWithTheirLine) {
    const std::string long255(255, 'y');
    const ErrorCase cases[] = {
        {"no title", "short s\n", 1, "no title"},
        {"empty title", "title\nshort s\n", 1, "the title is empty"},
        {"title too long", "title " + std::string(41, 'T') + "\nshort s\n", 1, "at most 40"},
        {"sixth credit", "title T\ncredit 1\ncredit 2\ncredit 3\ncredit 4\ncredit 5\ncredit 6\nshort s\n", 7,
         "at most 5 credit lines"},
        {"credit too long", "title T\ncredit " + std::string(67, 'c') + "\nshort s\n", 2, "at most 66"},
        {"bad magic", "title T\nmagic XY\nshort s\n", 2, "\"NG\" or \"EH\""},
        {"header after entries", std::string(kValid) + "title U\n", 4, "belongs before the first menu"},
        {"no short entry", "title T\nlong l\n| x\n", 1, "no short entry"},
        {"unknown keyword", std::string(kValid) + "chioce s x\n", 4, "unknown keyword \"chioce\""},
        {"unknown label", std::string(kValid) + "choice nowhere x\n", 4, "unknown label \"nowhere\""},
        {"label defined twice", std::string(kValid) + "long s\n", 4, "defined already, at line 2"},
        {"bad label", "title T\nshort a/b\n", 2, "may hold only"},
        {"entry without label", "title T\nshort\n", 2, "needs a label"},
        {"text line outside a long entry", std::string(kValid) + "| text\n", 4, "belongs to a long entry"},
        {"see outside a long entry", std::string(kValid) + "see s x\n", 4, "belongs to a long entry"},
        {"choice outside", "title T\nchoice s x\nshort s\n", 2, "belongs to a menu or a short entry"},
        {"line too long as stored", std::string(kValid) + "long l\n| " + long255 + "z\n", 5,
         "a guide line holds at most 255"},
        {"line showing too much", std::string(kValid) + "long l\n| " + std::string(257, ' ') + "\n", 5,
         "the viewer shows at most 256"},
        {"character outside code page 437", std::string(kValid) + "long l\n| 5 €\n", 5,
         "the character U+20AC (€) is not in code page 437"},
        {"tab in text", std::string(kValid) + "long l\n| a\tb\n", 5, "a tab in text"},
        {"invalid UTF-8", std::string(kValid) + "long l\n| \xC3(\n", 5, "not valid UTF-8"},
        {"fifth menu", "title T\nmenu 1\nmenu 2\nmenu 3\nmenu 4\nmenu 5\nshort s\n", 6, "at most 4 menus"},
        {"tenth choice",
         "title T\nmenu M\nchoice s 1\nchoice s 2\nchoice s 3\nchoice s 4\nchoice s 5\nchoice s 6\n"
         "choice s 7\nchoice s 8\nchoice s 9\nchoice s 10\nshort s\n",
         12, "at most 9 choices"},
        {"empty menu title", "title T\nmenu\nshort s\n", 2, "menu title is empty"},
        {"menu title too long", "title T\nmenu " + std::string(80, 'm') + "\nshort s\n", 2, "at most 79"},
        {"empty menu choice", "title T\nmenu M\nchoice s\nshort s\n", 3, "would end the menu there"},
        {"menu choice without target", "title T\nmenu M\nchoice - x\nshort s\n", 3, "needs the label"},
        {"entry text past 62000 bytes",
         [] {
             std::string s = "title T\nshort s\nlong big\n";
             for (int i = 0; i < 300; ++i) s += "| " + std::string(250, 'b') + "\n";
             return s;
         }(),
         3, "at most 62000"},
    };
    for (const ErrorCase& c : cases) {
        MadeGuide guide;
        SourceErrors errors;
        EXPECT_FALSE(MakeGuide(c.source, &guide, &errors)) << c.name;
        // Line and message must match in the same error. Further errors beside it are let pass, so
        // this table does not show that a fault is reported just once.
        bool found = false;
        for (const SourceError& e : errors.Kept())
            found |= e.line == c.line && e.message.find(c.message) != std::string::npos;
        std::string all;
        for (const SourceError& e : errors.Kept()) all += std::to_string(e.line) + ": " + e.message + "\n";
        EXPECT_TRUE(found) << c.name << ", got:\n" << all;
    }
}

// A title line that is wrong is reported for what is wrong with it, once:
// the guide has a title line, so "no title" would be a second, false error.
TEST(MakeErrors, AWrongTitleLineIsNotAlsoAMissingTitle) {
    // These sources have a short entry with a choice, so the title is the one thing wrong with
    // them and exactly one error can be demanded.
    const ErrorCase cases[] = {
        {"42 characters", "title " + std::string(42, 'T') + "\nshort s\nchoice s x\n", 1, "has 42 characters"},
        {"empty", "title\nshort s\nchoice s x\n", 1, "the title is empty"},
        {"outside the code page", "title 5 \u20AC\nshort s\nchoice s x\n", 1, "U+20AC"},
        {"after an entry", "short s\nchoice s x\ntitle T\n", 3, "belongs before the first menu or entry"},
    };
    for (const ErrorCase& c : cases) {
        MadeGuide guide;
        SourceErrors errors;
        EXPECT_FALSE(MakeGuide(c.source, &guide, &errors, 437)) << c.name;
        std::string all;
        for (const SourceError& e : errors.Kept()) all += std::to_string(e.line) + ": " + e.message + "\n";
        // The count has to be exact, since a second error would be the false "no title"; it also
        // guards the use of the first kept error below.
        ASSERT_EQ(errors.Count(), 1u) << c.name << ", got:\n" << all;
        EXPECT_EQ(errors.Kept()[0].line, c.line) << c.name;
        EXPECT_NE(errors.Kept()[0].message.find(c.message), std::string::npos) << c.name << ": " << all;
    }
    // Two title lines are still one too many, the first one wrong or not.
    for (const std::string& first : std::vector<std::string>{"title T\n", "title " + std::string(42, 'T') + "\n"}) {
        MadeGuide guide;
        SourceErrors errors;
        EXPECT_FALSE(MakeGuide(first + "title U\nshort s\nchoice s x\n", &guide, &errors));
        ASSERT_FALSE(errors.Kept().empty());
        EXPECT_EQ(errors.Kept().back().line, 2);
        EXPECT_NE(errors.Kept().back().message.find("has a title already"), std::string::npos);
    }
}

// Labels are checked in the same run as the rest: an unknown or doubled
// label beside other errors is not left for the next run to find.
TEST(MakeErrors, LabelsAreCheckedBesideTheOtherErrors) {
    MadeGuide guide;
    SourceErrors errors;
    const std::string source =
        "title T\nshort s\nchoice nowhere x\nfoo\nlong l\n| 5 \u20AC\nsee missing Missing\nlong s\n";
    EXPECT_FALSE(MakeGuide(source, &guide, &errors, 437));
    std::vector<std::pair<int, std::string>> found;
    for (const SourceError& e : errors.Kept()) found.emplace_back(e.line, e.message);
    // A fatal check, because the loop below uses the same index for the expected table of five.
    ASSERT_EQ(found.size(), 5u);
    const std::pair<int, const char*> expected[] = {
        {3, "unknown label \"nowhere\""}, {4, "unknown keyword \"foo\""}, {6, "U+20AC"},
        {7, "unknown label \"missing\""}, {8, "defined already, at line 2"}};
    for (std::size_t k = 0; k < found.size(); ++k) {
        EXPECT_EQ(found[k].first, expected[k].first) << found[k].second;
        EXPECT_NE(found[k].second.find(expected[k].second), std::string::npos) << found[k].second;
    }
    // A refused source leaves no bytes that a caller could write out by mistake.
    EXPECT_TRUE(guide.bytes.empty());
}

TEST(MakeErrors, AFileReadsAsAGuideSourceWhenOneOfItsFirstStatementsIs) {
    struct Case {
        const char* name;
        std::string text;
        bool looks;
    };
    // Blank lines and comments do not count as statements. Of the rest the first five are looked
    // at: a keyword in fifth place is enough, one in sixth place is too late. A text with no
    // statement at all still passes, so an empty source is not called something else. In the
    // README the # lines are comments, which leaves two lines of prose and no keyword. A keyword
    // must be a whole word, so "titles" is not "title".
    const Case cases[] = {
        {"a source", "title T\nshort s\n", true},
        {"comments and blanks first", "# made by hand\n\n   \n\t# more\ntitle T\n", true},
        {"byte-order mark, CR LF", "\xEF\xBB\xBFtitle T\r\n", true},
        {"a text line", "| text\n", true},
        {"wrong statements, the fifth a keyword", "a\nb\nc\nd\nshort s\n", true},
        {"nothing but comments", "# nothing yet\n", true},
        {"empty", "", true},
        {"a README", "# Tomelens\n\nTomelens is a desktop viewer for guide files\n\n## Tools\nFour programs\n", false},
        {"five wrong statements first", "a\nb\nc\nd\ne\ntitle T\n", false},
        {"a keyword inside a word", "titles and more\nshorter\n", false},
    };
    for (const Case& c : cases) EXPECT_EQ(LooksLikeGuideSource(c.text), c.looks) << c.name;
}

TEST(MakeErrors, BodyPast65535BytesIsAnError) {
    // Short choices show nothing much but store 6 bytes of item each.
    std::string s = "title T\nshort s\n";
    // At 6 bytes of item and 4 of text, 7000 choices need 70,000 bytes, past 65535. The text alone
    // stays far below 62000, so it is the limit on the whole entry that is met here and not the
    // one on its text.
    for (int i = 0; i < 7000; ++i) s += "choice s " + std::string(4, 'c') + "\n";
    MadeGuide guide;
    SourceErrors errors;
    EXPECT_FALSE(MakeGuide(s, &guide, &errors));
    // One error for the entry, on the line of its label, and not one for each choice past the
    // limit.
    ASSERT_EQ(errors.Count(), 1u);
    EXPECT_EQ(errors.Kept()[0].line, 2);
    EXPECT_NE(errors.Kept()[0].message.find("an entry holds at most 65535"), std::string::npos);
}

TEST(MakeErrors, EveryErrorOfASourceIsReported) {
    MadeGuide guide;
    SourceErrors errors;
    EXPECT_FALSE(MakeGuide("title T\nshort s\nfoo\nlong l\n| \xC3(\nbar\n", &guide, &errors));
    ASSERT_EQ(errors.Count(), 3u);
    ASSERT_EQ(errors.Kept().size(), 3u);
    EXPECT_EQ(errors.Kept()[0].line, 3);
    EXPECT_EQ(errors.Kept()[1].line, 5);
    EXPECT_EQ(errors.Kept()[2].line, 6);
}

TEST(MakeErrors, OfASourceOfErrorsTheFirstFiftyByLineAreKeptAndTheRestCounted) {
    // 20,000 lines of unknown keywords and, found last, two more errors of
    // line 1 (no title, no short entry): the first by line are kept, those
    // of one line in the order found.
    std::string s;
    for (int i = 0; i < 20000; ++i) s += "bogus" + std::to_string(i) + " " + std::string(200, 'x') + "\n";
    MadeGuide guide;
    SourceErrors errors;
    EXPECT_FALSE(MakeGuide(s, &guide, &errors));
    // Count includes the errors that were dropped, which lets a caller say how many more there
    // are.
    EXPECT_EQ(errors.Count(), 20002u);
    ASSERT_EQ(errors.Kept().size(), SourceErrors::kKept);
    EXPECT_NE(errors.Kept()[0].message.find("\"bogus0\""), std::string::npos) << errors.Kept()[0].message;
    EXPECT_NE(errors.Kept()[1].message.find("no title"), std::string::npos) << errors.Kept()[1].message;
    EXPECT_NE(errors.Kept()[2].message.find("no short entry"), std::string::npos) << errors.Kept()[2].message;
    for (std::size_t k = 3; k < SourceErrors::kKept; ++k) EXPECT_EQ(errors.Kept()[k].line, static_cast<int>(k - 1));
    // Errors found out of line order take their place among the kept: 20
    // each on lines 90, 10, 60, 10 again and 5, named by the order found.
    SourceErrors late;
    int found = 0;
    for (int line : {90, 10, 60, 10, 5})
        for (int k = 0; k < 20; ++k) late.Add(line, std::to_string(found++));
    EXPECT_EQ(late.Count(), 100u);
    std::vector<std::string> kept;
    for (const SourceError& e : late.Kept()) kept.push_back(e.message);
    std::vector<std::string> first;
    for (int k : {80, 20, 60})  // the 5s, the first 10s, half the second 10s
        for (int n = 0; n < (k == 60 ? 10 : 20); ++n) first.push_back(std::to_string(k + n));
    EXPECT_EQ(kept, first);
}

}  // namespace
