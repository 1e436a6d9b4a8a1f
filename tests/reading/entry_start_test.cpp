// Telling whether an offset is the start of a short or long entry of a guide.
#include "reading/entry_start.h"

#include <gtest/gtest.h>

#include "support/guide_builder.h"
#include "support/temp_file.h"

namespace {

using G = GuideBuilder;

// Gives every test its own directory of guide files, because the check reads from an open file and
// not from bytes in memory.
class EntryStart : public ::testing::Test {
protected:
    // Writes the bytes to a new file, opens it, judges the offset and closes the file before
    // handing back the verdict. A failed open is only an EXPECT, since gtest's ASSERT macros
    // cannot be used in a function that returns a value.
    EntryStartVerdict Check(const Bytes& bytes, u32 offset) {
        const std::string path = dir_.Write("guide" + std::to_string(written_++) + ".ng", bytes);
        RtFile file = kNoFile;
        EXPECT_TRUE(RtOpenRead(path.c_str(), &file));
        const EntryStartVerdict verdict = CheckEntryStart(file, offset);
        RtClose(&file);
        return verdict;
    }

    TempDir dir_;
    // Numbers the files, so that a test calling Check several times does not write over a guide it
    // judged before.
    int written_ = 0;
};

// The borders matter most here: 377 still lies in the header, size - 1 lies inside the last entry,
// and size itself is already beyond the end.
TEST_F(EntryStart, EveryPlaceOfAGuideJudgedByItsChain) {
    G g;
    const int menu = g.AddMenu("Menu", {{"Pages", G::Ref(1)}});
    const int list = g.AddShort({{"Page", G::Ref(2)}});
    const int page = g.AddLong({"A page of text", "and a second line"}, {{"List", G::Ref(1)}});
    const int odd = g.AddRaw(7, Bytes(10, 'z'));
    const int empty = g.AddLong({});
    const int last = g.AddShort({{"Last", G::Ref(2)}});
    const Bytes bytes = g.Build();
    const u32 size = static_cast<u32>(bytes.size());
    const struct {
        const char* name;
        u32 offset;
        EntryStartVerdict verdict;
    } cases[] = {
        {"a short entry", g.OffsetOf(list), EntryStartVerdict::kEntry},
        {"a long entry", g.OffsetOf(page), EntryStartVerdict::kEntry},
        {"an empty long entry", g.OffsetOf(empty), EntryStartVerdict::kEntry},
        {"the last entry", g.OffsetOf(last), EntryStartVerdict::kEntry},
        {"offset 0", 0, EntryStartVerdict::kInHeader},
        {"inside the header", 377, EntryStartVerdict::kInHeader},
        {"a menu", g.OffsetOf(menu), EntryStartVerdict::kMenu},
        {"an entry of type 7", g.OffsetOf(odd), EntryStartVerdict::kOtherType},
        {"one byte into an entry", g.OffsetOf(list) + 1, EntryStartVerdict::kInsideEntry},
        {"inside a body", g.OffsetOf(page) + 30, EntryStartVerdict::kInsideEntry},
        {"the last byte", size - 1, EntryStartVerdict::kInsideEntry},
        {"the end of the file", size, EntryStartVerdict::kBeyondEnd},
        {"far beyond", 0xFFFFFFFFu, EntryStartVerdict::kBeyondEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Check(bytes, c.offset), c.verdict);
        // A refusal has to come with a reason to show, and a real entry start has none.
        EXPECT_EQ(WhyNoEntryStart(c.verdict).empty(), c.verdict == EntryStartVerdict::kEntry);
    }
}

TEST_F(EntryStart, AnEntryTheFileEndsInsideIsDamaged) {
    G g;
    g.AddShort({{"Page", G::Ref(1)}});
    const int page = g.AddLong({"A page of text that is cut short"});
    const u32 at = g.OffsetOf(page);
    // First 31 bytes of the page are left, then 10. Its start is cut short both times, but an
    // offset 5 bytes into what is left is still inside an entry: where the offset lies decides,
    // not the damage.
    g.TruncateTo(at + 26 + 5);
    EXPECT_EQ(Check(g.Build(), at), EntryStartVerdict::kCutShort);
    g.TruncateTo(at + 10);
    EXPECT_EQ(Check(g.Build(), at), EntryStartVerdict::kCutShort) << "its header cut";
    EXPECT_EQ(Check(g.Build(), at + 5), EntryStartVerdict::kInsideEntry);
}

TEST_F(EntryStart, ADamagedLengthIsWalkedAsTheViewerWalksIt) {
    G g;
    const int list = g.AddShort({{"Page", G::Ref(1)}});
    const int page = g.AddLong({"This page lies beyond a length that is wrong"});
    // The list now claims 60000 bytes of body, far more than the file holds, so the list itself
    // runs past the end and takes in the page behind it.
    g.BodyLength(list, 60000);
    const Bytes bytes = g.Build();
    // The walk steps over the page: it is no entry of this guide any more.
    EXPECT_EQ(Check(bytes, g.OffsetOf(page)), EntryStartVerdict::kInsideEntry);
    EXPECT_EQ(Check(bytes, g.OffsetOf(list)), EntryStartVerdict::kCutShort);
}

}  // namespace
