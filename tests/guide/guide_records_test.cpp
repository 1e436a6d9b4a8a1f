// Decoding the guide records from bytes, and reading inside an entry body.
#include "guide/guide_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/guide_bytes.h"

// The table pairs the two accepted spellings with wrong case, swapped letters, mixed pairs and
// zero bytes. Each row goes through both overloads, the one on raw bytes and the one on a parsed
// header, so the two must not drift apart. The parser gets a file of only two bytes here, which it
// has to accept.
TEST(GuideMagic, OnlyUpperCaseNGAndEHAreGuides) {
    struct Case {
        const char* bytes;
        bool guide;
    };
    const Case cases[] = {
        {"NG", true}, {"EH", true}, {"ng", false}, {"Ng", false}, {"nG", false}, {"eh", false},
        {"HE", false}, {"GN", false}, {"NE", false}, {"EG", false}, {"N\0", false}, {"\0\0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const u8 two[2] = {static_cast<u8>(c.bytes[0]), static_cast<u8>(c.bytes[1])};
        EXPECT_EQ(HasGuideMagic(two), c.guide);
        GuideHeader header = ParseGuideHeader(two, 2);
        EXPECT_EQ(HasGuideMagic(header), c.guide);
    }
}

TEST(GuideMagic, LooksAtTheFirstTwoBytesOnly) {
    Bytes file = GuideBuilder().Title("anything").Build();
    // Offset 2 is the first byte behind the magic, so a check that read further would fail here.
    file[2] = 'X';
    EXPECT_TRUE(HasGuideMagic(file.data()));
}

TEST(GuideHeaderRecord, FieldsAreDecodedFromTheirOffsets) {
    GuideBuilder g;
    // Header bytes 2 to 5 are the four in notInterpreted, so HeaderByte(2) shows up at index 0 and
    // HeaderByte(5) at index 3. The menu count has two different bytes, so reading it in the wrong
    // order would give 0x0403.
    g.Magic("EH").MenuCount(0x0304).Title("The title").HeaderByte(2, 0xAA).HeaderByte(5, 0xBB);
    for (int k = 0; k < 5; ++k) g.Credit(k, "credit " + std::to_string(k + 1));
    Bytes file = g.Build();
    GuideHeader h = ParseGuideHeader(file.data(), file.size());
    EXPECT_EQ(h.magic[0], 'E');
    EXPECT_EQ(h.magic[1], 'H');
    EXPECT_EQ(h.notInterpreted[0], 0xAA);
    EXPECT_EQ(h.notInterpreted[3], 0xBB);
    EXPECT_EQ(h.menuCount, 0x0304);
    EXPECT_EQ(GuideTitle(h), "The title");
    for (int k = 0; k < 5; ++k) EXPECT_EQ(GuideCredit(h, k), "credit " + std::to_string(k + 1));
    // The five credits have indexes 0 to 4; an index on either side gives an empty string instead
    // of reading a neighbouring field.
    EXPECT_EQ(GuideCredit(h, -1), "");
    EXPECT_EQ(GuideCredit(h, 5), "");

    u8 back[kGuideHeaderSize];
    // Storing must give back the whole header byte for byte, including the bytes that are carried
    // along without being interpreted.
    StoreGuideHeader(h, back);
    EXPECT_EQ(0, std::memcmp(back, file.data(), kGuideHeaderSize));
}

TEST(GuideHeaderRecord, FullFieldsEndAtTheFieldEnd) {
    GuideBuilder g;
    // 40 characters fill the title and 66 fill a credit, which leaves no room for a closing zero.
    // The field length alone has to end the string.
    g.Title(std::string(40, 'T'));
    for (int k = 0; k < 5; ++k) g.Credit(k, std::string(66, static_cast<char>('a' + k)));
    Bytes file = g.Build();
    GuideHeader h = ParseGuideHeader(file.data(), file.size());
    EXPECT_EQ(GuideTitle(h), std::string(40, 'T'));  // does not run on into credit 1
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(GuideCredit(h, k), std::string(66, static_cast<char>('a' + k)));
    }
}

// The menu count lies at offsets 6 and 7 and the title starts at 8. With 7 bytes the count's low
// byte 3 is there and its high byte reads as zero, giving 3; with 6 bytes both are missing. With
// 12 bytes four letters of the title remain, "Comp". 377 is one byte short of the full header.
TEST(GuideHeaderRecord, ShortInputReadsTheMissingBytesAsZero) {
    Bytes file = GuideBuilder().MenuCount(3).Title("Complete title").Build();
    struct Case {
        std::size_t size;
        u16 menuCount;
        std::string title;
    };
    const Case cases[] = {
        {0, 0, ""}, {2, 0, ""}, {7, 3, ""}, {6, 0, ""}, {12, 3, "Comp"}, {377, 3, "Complete title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Bytes head(file.begin(), file.begin() + static_cast<long>(c.size));
        // If the parser took this byte at size 7, the menu count would come out as 0xEE03 instead
        // of 3.
        head.push_back(0xEE);  // a byte past `size` must not be taken
        GuideHeader h = ParseGuideHeader(head.data(), c.size);
        EXPECT_EQ(h.menuCount, c.menuCount);
        EXPECT_EQ(GuideTitle(h), c.title);
        EXPECT_EQ(GuideCredit(h, 4), "");
    }
}

TEST(FixedField, EndsAtFirstZeroOrFieldEnd) {
    const char field[6] = {'a', 'b', 0, 'c', 'd', 'e'};
    EXPECT_EQ(FixedFieldString(field, 6), "ab");
    // No zero lies in these three bytes, so the length ends the string.
    EXPECT_EQ(FixedFieldString(field + 3, 3), "cde");
    EXPECT_EQ(FixedFieldString(field + 2, 4), "");
    EXPECT_EQ(FixedFieldString(field, 0), "");
}

TEST(EntryHeaderRecord, FieldsAreLittleEndianAtTheirOffsets) {
    u8 raw[kEntryHeaderSize];
    // Each byte holds 0x10 plus its own offset, so an expected value shows where it was read:
    // 0x1312 is the bytes at offsets 3 and 2, low byte first.
    for (u32 i = 0; i < kEntryHeaderSize; ++i) raw[i] = static_cast<u8>(0x10 + i);
    EntryHeader h = ParseEntryHeader(raw);
    EXPECT_EQ(h.entryType, 0x1110);
    EXPECT_EQ(h.bodyLength, 0x1312);
    EXPECT_EQ(h.itemCount, 0x1514);
    EXPECT_EQ(h.seeAlsoFlag, 0x1716);
    EXPECT_EQ(h.notInterpreted[0], 0x18);
    EXPECT_EQ(h.notInterpreted[9], 0x21);
    EXPECT_EQ(h.previousEntry, 0x25242322u);
    EXPECT_EQ(h.nextEntry, 0x29282726u);

    u8 back[kEntryHeaderSize];
    StoreEntryHeader(h, back);
    EXPECT_EQ(0, std::memcmp(raw, back, kEntryHeaderSize));
}

// The next offset is the offset plus 26 header bytes plus the body length, so 378 with an empty
// body gives 404. The sum must fit in 32 bits: 0xFFFFFFFF - 26 just reaches the highest offset,
// and one more fails.
TEST(EntryStepping, NextEntryFollowsHeaderAndBody) {
    struct Case {
        u32 offset;
        u16 bodyLength;
        bool ok;
        u32 next;
    };
    const Case cases[] = {
        {378, 0, true, 404},
        {378, 1500, true, 378 + 26 + 1500},
        {1000, 0xFFFF, true, 1000 + 26 + 0xFFFF},
        {0xFFFFFFFF - 26, 0, true, 0xFFFFFFFF},
        {0xFFFFFFFF - 25, 0, false, 0},
        {0xFFFFFFF0, 368, false, 0},  // would wrap to 378
        {0xFFFF0000, 0xFFFF, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " + " << c.bodyLength);
        EntryHeader h{};
        h.bodyLength = c.bodyLength;
        // A failed call must leave the output alone, so it starts with a value that no row
        // expects. The `next` column of the failing rows is not used.
        u32 next = 12345;
        EXPECT_EQ(NextEntryOffset(c.offset, h, &next), c.ok);
        EXPECT_EQ(next, c.ok ? c.next : 12345u);
    }
}

// Bodies below live in exactly sized heap blocks, so ASan reports any read
// outside them.
class BodyReading : public testing::Test {
protected:
    // Callers often pass a temporary, so the bytes are copied into block_, which lives as long as
    // the test. Another call overwrites that block; do not go on using an earlier view after it.
    BodyView View(const Bytes& bytes) {
        block_ = bytes;
        return BodyOf(block_);
    }
    Bytes block_;
};

TEST_F(BodyReading, NumbersPastTheEndReadAsZeroBytes) {
    BodyView body = View({0x01, 0x02, 0x03, 0x04, 0x05});
    EXPECT_EQ(BodyU16(body, 0), 0x0201);
    EXPECT_EQ(BodyU16(body, 4), 0x0005);
    EXPECT_EQ(BodyU16(body, 5), 0);
    EXPECT_EQ(BodyU32(body, 0), 0x04030201u);
    EXPECT_EQ(BodyU32(body, 1), 0x05040302u);
    EXPECT_EQ(BodyU32(body, 2), 0x00050403u);
    EXPECT_EQ(BodyU32(body, 4), 0x00000005u);
    EXPECT_EQ(BodyU32(body, 5), 0u);
    EXPECT_EQ(BodyU32(body, 0xFFFFFFF0), 0u);
    EXPECT_EQ(BodyByte(body, 0xFFFFFFFF), 0);
    // Near 4 GiB the following bytes must not wrap around to the body's start.
    EXPECT_EQ(BodyU16(body, 0xFFFFFFFF), 0);
    // With 32-bit wrapping, the fourth byte would come from offset 0 and the result would be
    // 0x01000000.
    EXPECT_EQ(BodyU32(body, 0xFFFFFFFD), 0u);
    EXPECT_EQ(BodyU32(body, 0xFFFFFFFF), 0u);

    BodyView empty = View({});
    EXPECT_EQ(BodyU32(empty, 0), 0u);
    EXPECT_EQ(BodyByte(empty, 0), 0);
}

// SkipBodyString returns the offset just behind the string's zero. When the body ends first, the
// zero is counted as if it were there: "cd" at 4 gives 4 + 2 + 1 = 7. Even a start far outside
// moves on by one, from 100 to 101.
TEST_F(BodyReading, StringsEndAtTheirZeroOrAtTheBodyEnd) {
    BodyView body = View({'a', 'b', 0, 0, 'c', 'd'});
    EXPECT_EQ(BodyString(body, 0), "ab");
    EXPECT_EQ(SkipBodyString(body, 0), 3u);
    EXPECT_EQ(BodyString(body, 3), "");
    EXPECT_EQ(SkipBodyString(body, 3), 4u);
    // Runs off the body: ends there, as if a zero followed.
    EXPECT_EQ(BodyString(body, 4), "cd");
    EXPECT_EQ(SkipBodyString(body, 4), 7u);
    EXPECT_EQ(BodyString(body, 6), "");
    EXPECT_EQ(SkipBodyString(body, 6), 7u);
    EXPECT_EQ(SkipBodyString(body, 100), 101u);
}

TEST_F(BodyReading, ShortEntryItemsTakeTheTargetAtBytesTwoToFive) {
    GuideBuilder g;
    int s = g.AddShort({{"a", GuideBuilder::At(0x11223344)}, {"b", GuideBuilder::At(0x55667788)}});
    Bytes file = g.Encode(false).Build();
    // The 26 bytes skipped are the entry header; item offsets count from the start of the body.
    BodyView body = View(Bytes(file.begin() + g.OffsetOf(s) + 26, file.end()));
    EXPECT_EQ(ShortEntryItemAt(body, 0).target, 0x11223344u);
    EXPECT_EQ(ShortEntryItemAt(body, 1).target, 0x55667788u);
    // An item count larger than the body gives zero targets.
    EXPECT_EQ(ShortEntryItemAt(body, 5).target, 0u);
    EXPECT_EQ(ShortEntryItemAt(body, 0xFFFF).target, 0u);
}

// The block starts where the last line ends: a two-byte reference count, then four bytes of offset
// for each reference, then the titles. In the first row the lines take 2 and 3 bytes, the count
// lies at 5 and the offsets start at 7.
TEST_F(BodyReading, SeeAlsoBlockFollowsTheLastLine) {
    struct Case {
        const char* name;
        Bytes body;
        u16 lineCount;
        u16 references;
        u32 offsetsAt;
    };
    const Case cases[] = {
        {"after two lines", {'a', 0, 'b', 'c', 0, 2, 0, 9, 9, 9, 9}, 2, 2, 7},
        {"no lines", {1, 0, 5, 0, 0, 0}, 0, 1, 2},
        {"long stored line counts as one", [] {
             Bytes b(300, 'x');
             b.push_back(0);
             b.push_back(3);
             b.push_back(0);
             return b;
         }(), 1, 3, 303},
        // Counts larger than the body: every missing line is one zero byte.
        {"lines run past the body", {'a', 0, 'b'}, 5, 0, 3 + 1 + 3 + 2},
        {"empty body", {}, 3, 0, 3 + 2},
        {"count split at the body end", {'a', 0, 7}, 1, 7, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyView body = View(c.body);
        SeeAlsoBlock block = LocateSeeAlsoBlock(body, c.lineCount);
        EXPECT_EQ(block.referenceCount, c.references);
        EXPECT_EQ(block.offsetsAt, c.offsetsAt);
        // This position is computed from the count alone and may lie outside the body: the first
        // row has 11 bytes, yet its titles would start at 7 + 8 = 15.
        EXPECT_EQ(block.titlesAt, c.offsetsAt + 4u * c.references);
    }
}

TEST_F(BodyReading, SeeAlsoReferencesOfABuiltLongEntry) {
    GuideBuilder g;
    int e = g.AddLong({"one", "two", ""}, {{"First", GuideBuilder::At(400)}, {"Second", GuideBuilder::At(0xABCDEF01)}});
    Bytes file = g.Encode(false).Build();
    BodyView body = View(Bytes(file.begin() + g.OffsetOf(e) + 26, file.end()));
    // The empty third line counts too; with 2 here, the search would stop before it and read the
    // count from the wrong place.
    SeeAlsoBlock block = LocateSeeAlsoBlock(body, 3);
    ASSERT_EQ(block.referenceCount, 2);
    EXPECT_EQ(BodyU32(body, block.offsetsAt), 400u);
    EXPECT_EQ(BodyU32(body, block.offsetsAt + 4), 0xABCDEF01u);
    EXPECT_EQ(BodyString(body, block.titlesAt), "First");
    u32 second = SkipBodyString(body, block.titlesAt);
    EXPECT_EQ(BodyString(body, second), "Second");
    // Nothing follows the last title, so skipping it must land exactly on the body's end.
    EXPECT_EQ(SkipBodyString(body, second), body.size);
}
