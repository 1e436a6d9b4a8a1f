// The code page of a guide as a user meets it with the built program on a
// virtual X display: a Russian guide shown in the code page found in it,
// another chosen with File > "Code page...", the choice holding after a
// restart, and gone once another guide has taken the file's place; a table
// drawn in lines in 866 and 850, as the X server shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/e2e_support.h"
#include "reading/reading_state.h"
#include "runtime/code_page.h"
#include "support/code_page_text.h"
#include "support/guide_builder.h"
#include "support/temp_file.h"

namespace {

using G = GuideBuilder;

G RussianGuide(const std::string& title) {
    G g;
    g.Title(In866(title));
    g.AddShort({{In866("Выделение памяти"), G::Ref(1)}, {In866("Освобождение памяти"), G::Ref(2)}});
    g.AddLong({In866("Функция выделяет блок памяти заданного размера.")});
    g.AddLong({In866("Освобождает блок памяти, выделенный ранее.")});
    return g;
}

class CodePageProgramTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1); }
    // The record of the guide in the reading state.
    RecentGuide Stored() const {
        const std::optional<ReadingState> state =
            ParseReadingState(ReadFileIfPresent(dir_.File("data/tomelens/reading-state")).value_or(""));
        return state && !state->guides.empty() ? state->guides.front() : RecentGuide{};
    }
    TempDir dir_;
};

TEST_F(CodePageProgramTest, TheCodePageChosenHoldsAfterARestartUntilAnotherGuideTakesTheFilesPlace) {
    const std::string title = "Справочник по памяти";
    const std::string shownIn437 = CodePageToUtf8(Cp437(), In866(title));
    dir_.Write("russian.ng", RussianGuide(title).Build());

    // Found in its text: the title in Russian. File > "Code page..." (the
    // second item whose mnemonic is P), the list's first code page, 437,
    // and Enter: the title in 437's characters.
    const std::string choose =
        "xdotool key alt+f p p Return; "
        "D=$(timeout 30 xdotool search --sync --onlyvisible --name '^Code page$' | head -n 1); "
        "xdotool windowfocus --sync \"$D\"; sleep 1; xdotool key Home Return; sleep 1";
    ShellRun run = StartDriveAndClose(dir_.path(), "russian.ng", title, choose, shownIn437);
    EXPECT_TRUE(EndsWith(run.output, "exit=0\n")) << run.output;
    RecentGuide stored = Stored();
    EXPECT_EQ(stored.codePage, 437);
    EXPECT_TRUE(stored.codePageChosen);

    // Started again: in 437 at once.
    run = StartDriveAndClose(dir_.path(), "russian.ng", shownIn437, "true");
    EXPECT_TRUE(EndsWith(run.output, "exit=0\n")) << run.output;
    EXPECT_TRUE(Stored().codePageChosen);

    // A new edition in the file's place is in Russian again.
    const std::string second = "Справочник по памяти, издание 2";
    dir_.Write("russian.ng", RussianGuide(second).Build());
    run = StartDriveAndClose(dir_.path(), "russian.ng", second, "true");
    EXPECT_TRUE(EndsWith(run.output, "exit=0\n")) << run.output;
    stored = Stored();
    EXPECT_EQ(stored.codePage, 866);
    EXPECT_FALSE(stored.codePageChosen);
}

// A picture in PPM (P6, as x_window_pixels writes it): RGB of each pixel.
struct Ppm {
    int width = 0;
    int height = 0;
    std::string rgb;
    unsigned Pixel(int x, int y) const {
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return static_cast<unsigned char>(rgb[at]) << 16 | static_cast<unsigned char>(rgb[at + 1]) << 8 |
               static_cast<unsigned char>(rgb[at + 2]);
    }
};

Ppm ReadPpm(const std::string& bytes) {
    Ppm p;
    int max = 0;
    int used = 0;
    if (std::sscanf(bytes.c_str(), "P6 %d %d %d%n", &p.width, &p.height, &max, &used) != 3 || max != 255) return {};
    p.rgb = bytes.substr(static_cast<std::size_t>(used) + 1);
    if (p.rgb.size() != static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 3) return {};
    return p;
}

// The longest unbroken run of pixels of `colour`, along rows or columns.
int LongestRun(const Ppm& p, unsigned colour, bool down) {
    int best = 0;
    const int lines = down ? p.width : p.height, length = down ? p.height : p.width;
    for (int a = 0; a < lines; ++a) {
        int run = 0;
        for (int b = 0; b < length; ++b) {
            run = p.Pixel(down ? a : b, down ? b : a) == colour ? run + 1 : 0;
            best = std::max(best, run);
        }
    }
    return best;
}

struct BoxCase {
    int codePage;
    const char* words;  // a line in the guide's language
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.codePage; }

class BoxesOnScreen : public CodePageProgramTest, public ::testing::WithParamInterface<BoxCase> {};

// A table drawn in lines in a guide of 866 or 850, as the X server shows
// it: its edges are unbroken lines of the text's colour across rows and
// columns of cells, where the font's own glyphs would leave gaps between
// the lines of text and soften their edges.
TEST_P(BoxesOnScreen, LinesJoinAcrossTheCells) {
    const int number = GetParam().codePage;
    const auto in = [&](const std::string& utf8) { return InCodePage(number, utf8); };
    G g;
    g.Title("Boxes");
    g.AddShort({{in(GetParam().words), G::Ref(1)}});
    std::vector<std::string> page{in(GetParam().words), ""};
    for (const char* line : {"┌──────┬──────┐", "│ ab   │ cd   │", "├──────┼──────┤", "│ ef   │ gh   │",
                             "│ ij   │ kl   │", "└──────┴──────┘"})
        page.push_back(in(line));
    g.AddLong(page);
    dir_.Write("boxes.ng", g.Build());
    const std::string dump = dir_.File("boxes.ppm");
    // Enter on the list's one choice: the page with the table.
    const std::string args = "--code-page=" + std::to_string(number) + " boxes.ng";
    const std::string drive = "xdotool key Return; " + Quoted(X_WINDOW_PIXELS) + " Boxes dump " + Quoted(dump);
    const ShellRun run = StartDriveAndClose(dir_.path(), args, "Boxes", drive);
    ASSERT_TRUE(EndsWith(run.output, "exit=0\n")) << run.output;
    const Ppm picture = ReadPpm(ReadWholeFile(dump));
    ASSERT_GT(picture.width, 0) << "no picture";
    // Black text on white, as the viewer starts without options.
    const unsigned text = 0x000000;
    const int across = LongestRun(picture, text, false);
    const int down = LongestRun(picture, text, true);
    // 15 cells across, and down from the middle of the first line to the
    // middle of the sixth, each cell at least 6 pixels wide and each line 12
    // high; a letter's stroke is far shorter.
    EXPECT_GE(across, 15 * 6) << number;
    EXPECT_GE(down, 5 * 12) << number;
}

INSTANTIATE_TEST_SUITE_P(CodePages, BoxesOnScreen,
                         ::testing::Values(BoxCase{866, "Таблица регистров"}, BoxCase{850, "Tableau des régistres"}),
                         [](const ::testing::TestParamInfo<BoxCase>& info) {
                             return "CodePage" + std::to_string(info.param.codePage);
                         });

}  // namespace
