// Reading the see-also references out of a long entry's body, damaged bodies included.
#include "view/see_also.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/guide_bytes.h"

namespace {

// A reference with a title of its own, so that expected lists can be written out in place and
// compared as a whole.
struct Ref {
    u32 offset;
    std::string title;
    bool operator==(const Ref&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Ref; a
// failed comparison then prints offsets and titles.
void PrintTo(const Ref& r, std::ostream* os) { *os << "{" << r.offset << ", \"" << r.title << "\"}"; }

// A long entry's body: the lines, then the block with `declared` references
// of which `refs` are stored.
Bytes LongBody(const std::vector<std::string>& lines, u16 declared, const std::vector<Ref>& refs) {
    // `declared` is kept apart from refs.size() so that a test can make the two disagree. All
    // offsets come before all titles: for "A" and "B" the block is 2 + 8 + 4 = 14 bytes.
    Bytes b;
    for (const std::string& l : lines) PutString(b, l);
    PutU16(b, declared);
    for (const Ref& r : refs) PutU32(b, r.offset);
    for (const Ref& r : refs) PutString(b, r.title);
    return b;
}

// Builds the entry header by hand. `lineCount` says how many lines are skipped to reach the block,
// so a wrong value is one way to damage the entry.
std::vector<Ref> Read(const Bytes& body, u16 lineCount, u16 flag = 1) {
    EntryHeader header{};
    header.entryType = kLongEntry;
    header.itemCount = lineCount;
    header.seeAlsoFlag = flag;
    SeeAlsoCursor cursor = FirstSeeAlso(header, BodyOf(body));
    std::vector<Ref> refs;
    SeeAlsoReference r;
    while (NextSeeAlso(cursor, &r)) refs.push_back({r.offset, std::string(r.title)});
    return refs;
}

}  // namespace

TEST(SeeAlso, ReferencesInStoredOrderAfterTheLines) {
    // Neither offsets nor titles are in sorted order, so sorting on the way would be noticed.
    const std::vector<Ref> refs = {{1000, "Zeta"}, {400, "Alpha"}, {0x12345678, "Mid ^B code"}};
    EXPECT_EQ(Read(LongBody({"one", "", "three"}, 3, refs), 3), refs);
}

TEST(SeeAlso, FlagZeroHasNoReferencesWhateverFollows) {
    // The body does hold two whole references; only the flag of 0 makes the result empty.
    EXPECT_TRUE(Read(LongBody({"x"}, 2, {{500, "A"}, {600, "B"}}), 1, 0).empty());
}

TEST(SeeAlso, DamagedBlocksGiveTheReferencesInsideTheBody) {
    struct Case {
        const char* name;
        Bytes body;
        u16 lines;
        std::vector<Ref> expected;
    };
    Bytes cutTitle = LongBody({"l"}, 2, {{500, "First"}, {600, "Second"}});
    cutTitle.resize(cutTitle.size() - 4);  // "Sec" remains, without its zero
    Bytes cutOffsets = LongBody({"l"}, 3, {{500, "A"}, {600, "B"}, {700, "C"}});
    // Ten bytes remain, while three declared offsets would put the titles at 2 + 2 + 12 = 16. Even
    // the one whole offset then gives no reference.
    cutOffsets.resize(2 + 2 + 4 + 2);  // line, count, one offset, half of the next
    const Case cases[] = {
        {"count beyond the body", LongBody({"l"}, 60000, {{500, "A"}, {600, "B"}}), 1, {}},
        {"last title cut at the end of the body", cutTitle, 1, {{500, "First"}, {600, "Sec"}}},
        {"offsets cut: titles would start past the body", cutOffsets, 1, {}},
        {"more lines declared than stored", LongBody({"a"}, 1, {{500, "A"}}), 40, {}},
        {"empty body", {}, 3, {}},
        {"count of zero", LongBody({"a", "b"}, 0, {}), 2, {}},
        {"empty titles count", LongBody({}, 2, {{500, ""}, {600, ""}}), 0, {{500, ""}, {600, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.body, c.lines), c.expected);
    }
}
