/*
 * Tests the rules for names as plain text: extensions, wildcards, case, the guide pattern, hidden
 * names and joining. No file is made or looked up, so the results depend on the characters alone.
 */
#include "runtime/file_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ExtensionCase {
    const char* name;
    bool hasExtension;
};

class ExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(ExtensionTest, DotCountsOnlyInTheLastPart) {
    EXPECT_EQ(NameHasExtension(GetParam().name), GetParam().hasExtension) << GetParam().name;
}

// A colon ends a part just as "/" and "\" do, so the dot in "X.Y:GUIDE" does not count. Within the
// last part any dot is enough, be it the first character, as in ".hidden", or the last, as in
// "trailing.". After "dir/" the last part is empty and has none.
INSTANTIATE_TEST_SUITE_P(Names, ExtensionTest,
                         ::testing::Values(ExtensionCase{"GUIDE", false},
                                           ExtensionCase{"GUIDE.NG", true},
                                           ExtensionCase{"guide.txt", true},
                                           ExtensionCase{"DIR.OLD\\GUIDE", false},
                                           ExtensionCase{"dir.old/guide", false},
                                           ExtensionCase{"DIR.OLD\\GUIDE.NG", true},
                                           ExtensionCase{"dir.old/sub\\guide", false},
                                           ExtensionCase{"C:GUIDE", false},
                                           ExtensionCase{"X.Y:GUIDE", false},
                                           ExtensionCase{"C:GUIDE.NG", true},
                                           ExtensionCase{".hidden", true},
                                           ExtensionCase{"trailing.", true},
                                           ExtensionCase{"dir/", false},
                                           ExtensionCase{"", false}));

// Neither the case nor the separators are adapted, so on a file system that keeps case apart,
// "guide.NG" reaches "guide.ng" only through a case-blind lookup.
TEST(FileNames, DefaultExtensionIsAppendedAsIs) {
    EXPECT_EQ(WithDefaultExtension("guide"), "guide.NG");
    EXPECT_EQ(WithDefaultExtension("dir.old\\guide"), "dir.old\\guide.NG");
}

TEST(FileNames, WildcardsAreStarAndQuestionMark) {
    EXPECT_TRUE(HasWildcards("*.NG"));
    EXPECT_TRUE(HasWildcards("GUID?"));
    EXPECT_TRUE(HasWildcards("dir/*/x"));
    // Brackets and the bar are ordinary characters here, unlike in a shell.
    EXPECT_FALSE(HasWildcards("a|b[c].ng"));
}

TEST(FileNames, CaseIsIgnoredForLettersOnly) {
    EXPECT_TRUE(SameNameIgnoringCase("Guide.NG", "gUIDE.ng"));
    EXPECT_FALSE(SameNameIgnoringCase("guide.ng", "guide.n"));
    EXPECT_FALSE(SameNameIgnoringCase("[", "{"));  // 0x5B and 0x7B differ by 0x20 but are no letters
    // These bytes also differ by 0x20, but only ASCII letters are folded. The next check shows
    // that an equal high byte does not stop the comparison.
    EXPECT_FALSE(SameNameIgnoringCase("\xC4", "\xE4"));
    EXPECT_TRUE(SameNameIgnoringCase("\xC4x", "\xC4X"));
}

TEST(FileNames, GuidePatternMatchesAnyCaseOfDotNg) {
    // Nothing has to stand before the dot: ".ng" alone matches.
    for (const char* name : {"a.ng", "A.NG", "b.Ng", "c.nG", ".ng", ".hidden.NG", "dir.old.ng",
                             "a name with spaces and a very long tail that goes on and on.ng"})
        EXPECT_TRUE(MatchesGuidePattern(name)) << name;
    // The name must end right after "ng"; even one trailing space rules it out.
    for (const char* name : {"ng", "a.ngx", "a.n", "a_ng", "a.ng.bak", "", "a.ng "})
        EXPECT_FALSE(MatchesGuidePattern(name)) << name;
}

TEST(FileNames, HiddenMeansLeadingDot) {
    EXPECT_TRUE(IsHiddenName(".guide.ng"));
    EXPECT_FALSE(IsHiddenName("guide.ng"));
    EXPECT_FALSE(IsHiddenName(""));
}

TEST(FileNames, JoinAddsOneSeparator) {
    EXPECT_EQ(JoinPath("dir", "x.ng"), "dir/x.ng");
    EXPECT_EQ(JoinPath("dir/", "x.ng"), "dir/x.ng");
    EXPECT_EQ(JoinPath("/", "x.ng"), "/x.ng");
    // An empty folder adds no separator, since "/x.ng" would name a file in the root instead of
    // the current directory.
    EXPECT_EQ(JoinPath("", "x.ng"), "x.ng");
    EXPECT_TRUE(IsAbsoluteName("/x"));
    EXPECT_TRUE(IsAbsoluteName("\\x"));
    // Only a leading separator makes a name absolute, not one further on.
    EXPECT_FALSE(IsAbsoluteName("x/"));
}

}  // namespace
