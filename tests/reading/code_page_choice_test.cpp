// The reader's choice of a guide's code page, kept with what tells its file:
// the size and a digest of the header. A file replaced by another guide
// under the same name has lost it.
#include "reading/code_page_choice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

GuideHeader Header(const char* title) {
    u8 bytes[kGuideHeaderSize] = {'N', 'G'};
    GuideHeader header = ParseGuideHeader(bytes, sizeof bytes);
    std::snprintf(header.title, sizeof header.title, "%s", title);
    return header;
}

TEST(GuideHeaderDigest, EveryByteOfTheHeaderCounts) {
    const GuideHeader header = Header("Russian");
    const std::uint64_t digest = GuideHeaderDigest(header);
    EXPECT_EQ(GuideHeaderDigest(Header("Russian")), digest);
    u8 bytes[kGuideHeaderSize];
    StoreGuideHeader(header, bytes);
    for (u32 at : {0u, 2u, 6u, 8u, 47u, 48u, 377u}) {
        u8 changed[kGuideHeaderSize];
        std::memcpy(changed, bytes, sizeof changed);
        changed[at] ^= 1;
        EXPECT_NE(GuideHeaderDigest(ParseGuideHeader(changed, sizeof changed)), digest) << at;
    }
}

TEST(ChosenCodePage, HoldsForTheFileItWasChosenForOnly) {
    const GuideHeader header = Header("Russian");
    ReadingState state;
    RecentGuide guide;
    guide.path = "/guides/r.ng";
    NoteGuideCodePage(guide, *FindCodePage(866), true, 5000, header);
    RecentGuide other;
    other.path = "/guides/e.ng";
    NoteGuideCodePage(other, Cp437(), false, 5000, header);
    state.guides = {other, guide};
    EXPECT_EQ(ChosenCodePage(state, "/guides/r.ng", 5000, header), FindCodePage(866));
    EXPECT_EQ(ChosenCodePage(state, "/guides/r.ng", 5001, header), nullptr) << "another size";
    EXPECT_EQ(ChosenCodePage(state, "/guides/r.ng", 5000, Header("Russian, 2nd edition")), nullptr)
        << "another header";
    EXPECT_EQ(ChosenCodePage(state, "/guides/e.ng", 5000, header), nullptr) << "found, not chosen";
    EXPECT_EQ(ChosenCodePage(state, "/guides/x.ng", 5000, header), nullptr) << "no record";
    // A code page this version does not offer.
    state.guides[1].codePage = 9999;
    EXPECT_EQ(ChosenCodePage(state, "/guides/r.ng", 5000, header), nullptr);
    // What is noted without a choice keeps no file.
    NoteGuideCodePage(guide, Cp437(), false, 5000, header);
    EXPECT_EQ(guide.codePage, 437);
    EXPECT_FALSE(guide.codePageChosen);
    EXPECT_EQ(guide.chosenSize, 0u);
    EXPECT_EQ(guide.chosenHeader, 0u);
}

}  // namespace
