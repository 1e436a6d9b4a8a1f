// The help compiler: the panels the program names, and what it refuses to
// make a library of.
#include <gtest/gtest.h>

#include "help_compile.h"

namespace {

TEST(HelpCompiler, ThePanelsTheProgramNames) {
    // Help table 1 and its subtables (with "Search the guide", the reader's
    // dialogs, "Code page..." and their windows), Help for Help, the keys help, the guide menus' keys and
    // product information.
    const std::vector<USHORT> expected = {
        100,  101,  1000, 1100, 1101, 1102, 1103, 1104, 1105, 1107, 1300,  2000,  2002,  2004,
        5001, 5002, 5003, 5004, 5005, 5007, 6000, 6001, 6003, 6004, 6005,  6006,  7000,  7001,
        7002, 7005, 7006, 8002, 9050, 9061, 9062, 9063, 9064, 9065, 9066, 9067, 9068, 9069,
        9070, 9100, 9101, 9102, 9131, 9132, 9133, 9134, 9151, 9152, 9153, 9154, 9155, 9156,
        9158, 9161, 9162, 9163, 9164, 9165, 9166, 9167, 9168, 9169, 9176, 9177, 9178, 9179,
        9185, 9500, 9501, 9502, 9503, 9504, 30001, 30002, 30003, 30004, 30005, 30010,
    };
    EXPECT_EQ(PanelsTheProgramNames(), expected);
}

TEST(HelpCompiler, MakesALibraryWithTheVersionPutIn) {
    const CompiledHelp compiled =
        CompileHelpSource("@panel 1 One\nVersion @VERSION@, see [[2|two]].\n@panel 2 Two\nx\n", "3.4.5", {1, 2});
    ASSERT_TRUE(compiled.errors.empty()) << compiled.errors.front();
    const HelpReadResult read = ReadHelpLibrary(compiled.library);
    ASSERT_TRUE(read.library) << read.error;
    EXPECT_EQ(read.library->Find(1)->blocks[0].text[0].text, "Version 3.4.5, see ");
}

TEST(HelpCompiler, RefusesMissingPanelsBrokenLinksAndFaults) {
    const struct {
        const char* source;
        std::vector<USHORT> wanted;
        std::vector<std::string> errors;
    } kCases[] = {
        {"@panel 1 One\nx\n", {1, 30010}, {"no panel 30010, which the program names"}},
        {"@panel 1 One\n[[9|nine]]\n", {1}, {"panel 1 links to panel 9, which does not exist"}},
        {"@panel 1 One\n[[9 nine]]\n", {1}, {"line 2: a link is written [[panel id|text]]"}},
    };
    for (const auto& c : kCases) {
        const CompiledHelp compiled = CompileHelpSource(c.source, "1", c.wanted);
        EXPECT_EQ(compiled.errors, c.errors) << c.source;
        EXPECT_TRUE(compiled.library.empty()) << c.source;
    }
}

TEST(HelpCompiler, RefusesAPanelOrALibraryLargerThanTheViewerTakes) {
    // Panels of 10,000 bytes of text each, until the library passes its limit.
    const std::string text = std::string(99, 'w') + "\n";
    std::string source;
    std::size_t panels = 0;
    while (source.size() <= kHelpLibraryMaxBytes) {
        source += "@panel " + std::to_string(++panels) + " Topic\n";
        for (int i = 0; i < 100; ++i) source += text;
    }
    const CompiledHelp large = CompileHelpSource(source, "1", {1});
    ASSERT_EQ(large.errors.size(), 1u);
    EXPECT_EQ(large.errors[0].substr(0, 15), "the library is ");
    EXPECT_TRUE(large.library.empty());

    std::string panel = "@panel 1 One\n";
    for (int i = 0; i < 170; ++i) panel += text;
    const CompiledHelp longer = CompileHelpSource(panel, "1", {1});
    EXPECT_EQ(longer.errors, std::vector<std::string>{"line 165: the panel is longer than 16384 bytes"});
}

}  // namespace
