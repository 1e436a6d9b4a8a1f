// The code page of a guide as a user meets it with the built program on a
// virtual X display: a Russian guide shown in the code page found in it,
// another chosen with File > "Code page...", the choice holding after a
// restart, and gone once another guide has taken the file's place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

}  // namespace
