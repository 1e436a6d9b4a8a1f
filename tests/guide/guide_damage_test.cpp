// Damaged guide files: nothing outside the file or a body is taken as data,
// the damage is visible to the caller, and no walk runs past the end.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "guide/guide_reader.h"
#include "support/current_guide_test.h"
#include "view/entry_text.h"

namespace {

// Cuts guides short or alters their stored lengths and counts, then checks that the reader
// supplies zeros for what is missing and reports it through LastReadWhole. Cases build bytes with
// GuideBuilder and make them the CurrentGuide, whose position the later entry reads move. The
// whole-read flag describes the latest read, so it has to be checked before another one. A body
// from ReadEntry is viewed through EntryBody, may be turned into text, and is given back with
// ReleaseEntryBody. A header of zeros has type 0, the same as a short entry, so searching for
// kShortEntry past the end tests whether the walk tells the two apart.
class DamagedGuide : public CurrentGuideTest {
protected:
    // The converted text of `lines` stored lines from `firstLine` of a body.
    static std::string Text(BodyView body, u16 lines, u32 firstLine) {
        std::vector<u8> buffer(kTextBufferSize);
        // The count includes the terminating zero, which is why the expected strings below are
        // built with an explicit length: one stored line "only line" gives 9 characters, a newline
        // and the zero, 11 in all.
        u16 count = ConvertEntryText(lines, buffer.data(), body, firstLine);
        return std::string(buffer.begin(), buffer.begin() + count);
    }
};

Bytes Pattern(std::size_t size) {
    Bytes b(size);
    // The values run from 1 to 255 and are never 0, so a zero in a body that was read can only
    // come from the filling, not from the file.
    for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<u8>(1 + (i * 13) % 255);
    return b;
}

}  // namespace

TEST_F(DamagedGuide, TruncatedHeaderReadsMissingBytesAsZero) {
    GuideBuilder g;
    g.MenuCount(2).Title("Truncated guide title").Credit(0, "first credit");
    const Bytes whole = g.Build();
    struct Case {
        std::size_t length;
        u16 menuCount;
        std::string title;
        std::string credit;
    };
    // The menu count starts at byte 6, the title at 8 and the first credit at 48. Seven bytes
    // therefore still give a count of 2, since only its zero high byte is gone; 17 bytes leave 9
    // characters of title, and 53 leave 5 of the credit.
    const Case cases[] = {
        {2, 0, "", ""},
        {7, 2, "", ""},
        {8, 2, "", ""},
        {17, 2, "Truncated", ""},
        {48, 2, "Truncated guide title", ""},
        {53, 2, "Truncated guide title", "first"},
        {377, 2, "Truncated guide title", "first credit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        Open(Bytes(whole.begin(), whole.begin() + static_cast<long>(c.length)));
        EXPECT_TRUE(HasGuideMagic(CurrentGuide.header));
        // The position is the number of header bytes the file really had, not the full 378.
        EXPECT_EQ(CurrentGuide.position, c.length);
        EXPECT_EQ(CurrentGuide.header.menuCount, c.menuCount);
        EXPECT_EQ(GuideTitle(CurrentGuide.header), c.title);
        EXPECT_EQ(GuideCredit(CurrentGuide.header, 0), c.credit);
        EXPECT_EQ(GuideCredit(CurrentGuide.header, 4), "");

        // There is no entry to find from there.
        EntryHeader h{};
        u32 found = 0;
        // The filled-in header found here has type 0 and would pass for a short entry, so the
        // search must also ask whether it was read whole.
        EXPECT_FALSE(FindEntryOfType(CurrentGuide.position, kShortEntry, &h, &found));
        EXPECT_FALSE(FindEntryOfType(378, kShortEntry, &h, &found));
    }
}

TEST_F(DamagedGuide, TruncatedEntryHeaderIsNotReadWhole) {
    GuideBuilder g;
    g.AddLong({"first"});
    const int cut = g.AddRaw(5, Bytes(40, 0x33), 0x0102, 0x0304);
    g.Next(cut, GuideBuilder::At(0x11223344));
    const Bytes whole = g.Build();
    const std::size_t at = g.OffsetOf(cut);
    struct Case {
        std::size_t headerBytes;  // of the 26 that remain in the file
        u16 type;
        u16 bodyLength;
        u16 itemCount;
        u32 next;
    };
    // Fields are stored low byte first, so a cut keeps the low part. Five bytes hold one byte of
    // the item count 0x0102, giving 0x02; 24 hold two bytes of the next offset 0x11223344, giving
    // 0x3344, and 25 give 0x223344.
    const Case cases[] = {
        {0, 0, 0, 0, 0},           {1, 5, 0, 0, 0},           {2, 5, 0, 0, 0},
        {5, 5, 40, 0x02, 0},       {6, 5, 40, 0x0102, 0},     {24, 5, 40, 0x0102, 0x3344},
        {25, 5, 40, 0x0102, 0x223344},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headerBytes);
        Open(Bytes(whole.begin(), whole.begin() + static_cast<long>(at + c.headerBytes)));
        EntryHeader h{};
        EXPECT_EQ(ReadEntryHeader(static_cast<u32>(at), h), c.type);
        EXPECT_FALSE(LastReadWhole());
        EXPECT_EQ(h.entryType, c.type);
        EXPECT_EQ(h.bodyLength, c.bodyLength);
        EXPECT_EQ(h.itemCount, c.itemCount);
        EXPECT_EQ(h.nextEntry, c.next);

        Entry e{};
        ReadEntry(static_cast<u32>(at), e);
        EXPECT_FALSE(LastReadWhole());
        // With five or more header bytes the length of 40 survives although no body follows, so a
        // block of 40 zeros is handed out. With fewer the length is 0 and the loop does nothing.
        for (u32 i = 0; i < e.header.bodyLength; ++i) ASSERT_EQ(e.body[i], 0) << "body byte " << i;
        ReleaseEntryBody(e);

        // The walk steps over the whole first entry and stops at the cut one.
        u32 found = 0;
        // With no header bytes left the type reads as 0, equal to kShortEntry; the search must
        // still refuse it and leave the position at the cut entry.
        EXPECT_FALSE(FindEntryOfType(378, kShortEntry, &h, &found));
        EXPECT_EQ(CurrentGuide.position, at);
        EXPECT_TRUE(FindEntryOfType(378, kLongEntry, &h, &found));
        EXPECT_TRUE(LastReadWhole());
    }
}

TEST_F(DamagedGuide, BodyLongerThanTheFileEndsInZeros) {
    GuideBuilder g;
    const int e = g.AddRaw(kLongEntry, Pattern(1500), 1);
    const Bytes whole = g.Build();
    // The body starts 26 header bytes after its entry, at 378 + 26 = 404, so the cuts below fall
    // inside the body and the header stays complete.
    const std::size_t body = g.OffsetOf(e) + 26;
    struct Case {
        std::size_t bodyBytes;  // of the 1500 that remain in the file
        bool whole;
    };
    // 998 ends the file right at the first 1024-byte block.
    const Case cases[] = {{0, false}, {1, false}, {997, false}, {998, false}, {999, false},
                          {1499, false}, {1500, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bodyBytes);
        Open(Bytes(whole.begin(), whole.begin() + static_cast<long>(body + c.bodyBytes)));
        Entry entry{};
        // The type is returned even when the body is cut. A caller learns of the damage from
        // LastReadWhole, while the length stays 1500 and the block has its full size.
        EXPECT_EQ(ReadEntry(g.OffsetOf(e), entry), 1);
        EXPECT_EQ(LastReadWhole(), c.whole);
        ASSERT_EQ(entry.header.bodyLength, 1500);
        Bytes expected = Pattern(1500);
        std::fill(expected.begin() + static_cast<long>(c.bodyBytes), expected.end(), 0);
        EXPECT_EQ(Bytes(entry.body, entry.body + 1500), expected);
        ReleaseEntryBody(entry);
    }
}

TEST_F(DamagedGuide, StoredLengthBeyondTheFile) {
    GuideBuilder g;
    const int e = g.AddLong({"only line"});
    g.BodyLength(e, 0xFFFF);
    Open(g.Build());
    Entry entry{};
    EXPECT_EQ(ReadEntry(378, entry), 1);
    EXPECT_FALSE(LastReadWhole());
    ASSERT_NE(entry.body, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(entry.body)), "only line");
    // The stored body is "only line" and its zero, bytes 0 to 9. From 10 on the file has ended,
    // and the rest of the 65535 bytes must be zeros rather than leftovers of the memory block.
    for (u32 i = 10; i < 0xFFFF; ++i) ASSERT_EQ(entry.body[i], 0) << "body byte " << i;
    EXPECT_EQ(Text(EntryBody(entry), entry.header.itemCount, 0), std::string("only line\n\0", 11));
    ReleaseEntryBody(entry);

    EntryHeader h{};
    u32 found = 0;
    // The stored length puts the next entry at 378 + 26 + 65535 = 65939, far past the 414 bytes of
    // the file, so the zeros read there must not count as a short entry.
    EXPECT_FALSE(FindEntryOfType(378, kShortEntry, &h, &found));
}

TEST_F(DamagedGuide, AWholeReadAfterADamagedOneIsWholeAgain) {
    GuideBuilder g;
    g.AddShort({{"x", GuideBuilder::At(0xFFFFFF00)}});
    g.AddLong({"y"});
    Open(g.Build());
    EntryHeader h{};
    // This read fails on purpose, to leave the not-whole state behind that the next read has to
    // clear.
    ReadEntryHeader(0xFFFFFF00, h);
    ASSERT_FALSE(LastReadWhole());
    Entry e{};
    EXPECT_EQ(ReadEntry(g.OffsetOf(1), e), 1);
    EXPECT_TRUE(LastReadWhole());
    EXPECT_EQ(e.body[0], 'y');
    ReleaseEntryBody(e);
}

TEST_F(DamagedGuide, OffsetsPastTheEndReadNothingFromTheFile) {
    GuideBuilder g;
    g.AddShort({{"x", GuideBuilder::Ref(1)}});
    g.AddLong({"y"});
    const Bytes file = g.Build();
    Open(file);
    const u32 size = static_cast<u32>(file.size());
    // The offsets near 4 GiB test the end of the header: 0xFFFFFFE6 + 26 is 0 in 32 bits, and
    // 0xFFFFFFFF + 26 is 25. A wrapped sum like that would look as if it lay inside the file.
    for (u32 offset : {size, size + 1, size + 5000, 0x7FFFFFFFu, 0xFFFFFFE6u, 0xFFFFFFFFu, 0u, 100u}) {
        SCOPED_TRACE(offset);
        EntryHeader h{};
        // A value that cannot come from the file shows that a failed read overwrites the caller's
        // header instead of leaving it as it was.
        h.entryType = 99;
        u8 type = ReadEntryHeader(offset, h);
        EXPECT_EQ(CurrentGuide.position, offset);
        if (offset < 378) {
            // Inside the header the bytes are there; they are just not an entry.
            EXPECT_TRUE(LastReadWhole());
            continue;
        }
        EXPECT_FALSE(LastReadWhole());
        EXPECT_EQ(type, 0);
        u8 zero[kEntryHeaderSize] = {};
        u8 got[kEntryHeaderSize];
        StoreEntryHeader(h, got);
        EXPECT_EQ(0, std::memcmp(got, zero, sizeof zero));

        Entry e{};
        ReadEntry(offset, e);
        // A header of zeros has body length 0, and an entry of that length gets no block, so the
        // body is null here.
        EXPECT_EQ(e.body, nullptr);
        EXPECT_FALSE(LastReadWhole());
        u32 found = 0;
        EXPECT_FALSE(FindEntryOfType(offset, kShortEntry, &h, &found));
    }
}

TEST_F(DamagedGuide, WalkThroughTrailingGarbageEnds) {
    struct Case {
        const char* name;
        Bytes trailer;
    };
    const Case cases[] = {
        {"short tail", {1, 2, 3}},
        {"big lengths", Bytes(5000, 0x07)},
        {"empty short entries", Bytes(26 * 40 + 3, 0x00)},
        {"pattern", Pattern(70000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuideBuilder g;
        g.AddShort({});
        g.AddRaw(9, {});
        g.Trailer(c.trailer);
        Open(g.Build());
        EntryHeader h{};
        u32 found = 0;
        // The search starts at the empty entry of type 9. A step covers at least the 26 header
        // bytes even when the body length is 0, so the walk cannot stand still and has to reach
        // the end.
        EXPECT_FALSE(FindEntryOfType(g.OffsetOf(1), kLongEntry, &h, &found));
        EXPECT_FALSE(LastReadWhole());
    }
}

TEST_F(DamagedGuide, ShortEntryWithMoreChoicesThanItsBody) {
    GuideBuilder g;
    const int e = g.AddShort({{"one", GuideBuilder::At(1111)}, {"two", GuideBuilder::At(2222)}});
    g.ItemCount(e, 1000);
    Open(g.Build());
    Entry entry{};
    ASSERT_EQ(ReadEntry(378, entry), 0);
    EXPECT_TRUE(LastReadWhole());  // the file is whole; only the counts are wrong
    BodyView body = EntryBody(entry);
    EXPECT_EQ(ShortEntryItemAt(body, 0).target, 1111u);
    EXPECT_EQ(ShortEntryItemAt(body, 1).target, 2222u);
    // Choices take 6 bytes each. Items 2 and 3 would start at 12 and 18, inside the stored texts,
    // and have no fixed expectation; item 4 starts at 24, past the 20-byte body.
    for (u32 i = 4; i < 1000; ++i) ASSERT_EQ(ShortEntryItemAt(body, i).target, 0u) << i;
    // The lines would start at 6000, far past the 20-byte body: all empty.
    EXPECT_EQ(Text(body, 1000, 6 * 1000), std::string(1000, '\n') + std::string(1, '\0'));
    ReleaseEntryBody(entry);
}

TEST_F(DamagedGuide, LongEntryWithMoreLinesAndReferencesThanItsBody) {
    GuideBuilder g;
    const int few = g.AddLong({"a", "b"});
    g.ItemCount(few, 5).SeeAlsoFlag(few, 1);
    const int refs = g.AddLong({"text"}, {{"Only", GuideBuilder::At(4242)}});
    Bytes file = g.Build();
    // Store a reference count of 100 for the one reference there is.
    const std::size_t countAt = g.OffsetOf(refs) + 26 + 5;
    // Build returns the bytes as stored, so the new value has to be encoded by hand. Only the low
    // byte of the count changes.
    file[countAt] = 100 ^ 0x1A;
    Open(file);

    Entry entry{};
    ReadEntry(g.OffsetOf(few), entry);
    BodyView body = EntryBody(entry);
    // Two lines are stored in the 4-byte body. The other three of the claimed five read as empty
    // but still get their newlines.
    EXPECT_EQ(Text(body, 5, 0), std::string("a\nb\n\n\n\n\0", 8));
    // The block is looked for behind five lines, which runs past the body, so the count reads as 0
    // although the flag in the header says there are references.
    EXPECT_EQ(LocateSeeAlsoBlock(body, 5).referenceCount, 0);
    ReleaseEntryBody(entry);

    ReadEntry(g.OffsetOf(refs), entry);
    body = EntryBody(entry);
    SeeAlsoBlock block = LocateSeeAlsoBlock(body, 1);
    ASSERT_EQ(block.referenceCount, 100);
    EXPECT_EQ(BodyU32(body, block.offsetsAt), 4242u);
    // The titles follow the offsets by the stored count: the offsets start at 5 + 2 = 7, so the
    // titles are sought at 7 + 4 * 100 = 407, not at 11 where the one title is.
    u32 title = block.titlesAt;
    // The second offset overlaps the stored title; from the third on the
    // offsets lie past the 16-byte body.
    const u32 title4 = 'O' | ('n' << 8) | ('l' << 16) | (static_cast<u32>('y') << 24);
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        const u32 expected = i == 0 ? 4242u : i == 1 ? title4 : 0u;
        EXPECT_EQ(BodyU32(body, block.offsetsAt + 4u * static_cast<u32>(i)), expected);
        EXPECT_EQ(BodyString(body, title), "");  // titles lie past the body
        title = SkipBodyString(body, title);
    }
    ReleaseEntryBody(entry);
}

TEST_F(DamagedGuide, EntryWithoutBodyButWithLines) {
    GuideBuilder g;
    g.AddRaw(kLongEntry, {}, 3, 1);
    Open(g.Build());
    Entry entry{};
    ReadEntry(378, entry);
    EXPECT_EQ(entry.body, nullptr);
    BodyView body = EntryBody(entry);
    EXPECT_EQ(body.size, 0u);
    // The line count comes from the header and not from the body, so three claimed lines give
    // three newlines even though there is no block to read.
    EXPECT_EQ(Text(body, 3, 0), std::string("\n\n\n\0", 4));
    EXPECT_EQ(LocateSeeAlsoBlock(body, 3).referenceCount, 0);
    ReleaseEntryBody(entry);
}

TEST_F(DamagedGuide, SteppingThatWouldWrapAround4GiBStops) {
    // A sparse file just over 4 GiB: an entry near the top of the offset
    // range whose length would carry the next offset around to 378, where
    // a real short entry lies.
    GuideBuilder g;
    g.AddShort({{"low", GuideBuilder::At(378)}});
    const Bytes low = g.Build();
    const u32 high = 0xFFFFFFF0u;
    const u16 length = 368;  // high + 26 + 368 == 2^32 + 378
    ASSERT_EQ(std::uint64_t{high} + 26 + length, (std::uint64_t{1} << 32) + 378);

    EntryHeader top{};
    top.entryType = 5;
    top.bodyLength = length;
    u8 raw[kEntryHeaderSize];
    StoreEntryHeader(top, raw);
    // The header is written straight to the file, past the builder, so it has to be encoded here
    // like the rest of the entry area.
    for (u8& b : raw) b ^= kGuideXorKey;

    const std::string path = dir_.File("huge.ng");
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    // The header itself crosses the 4 GiB mark, as it begins 16 bytes below it. The truncate call
    // extends the file over the 368 body bytes without writing them, so the later body read counts
    // as whole.
    bool written = ::pwrite(fd, low.data(), low.size(), 0) == static_cast<ssize_t>(low.size()) &&
                   ::pwrite(fd, raw, sizeof raw, high) == static_cast<ssize_t>(sizeof raw) &&
                   ::ftruncate(fd, static_cast<off_t>(std::uint64_t{high} + 26 + length)) == 0;
    ::close(fd);
    if (!written) GTEST_SKIP() << "no room for a sparse 4 GiB file here";

    ASSERT_TRUE(OpenGuideFile(path.c_str(), &CurrentGuide));
    LoadGuideHeader(CurrentGuide);
    EntryHeader h{};
    u32 found = 0;
    ASSERT_TRUE(FindEntryOfType(high, 5, &h, &found));
    EXPECT_EQ(found, high);
    EXPECT_EQ(h.bodyLength, length);
    // The next offset does not fit in 32 bits. If it wrapped to 378, the search would find the
    // short entry there and report success; instead it stops without moving from the entry it had
    // read.
    EXPECT_FALSE(FindEntryOfType(high, kShortEntry, &h, &found));
    EXPECT_EQ(CurrentGuide.position, high);

    Entry entry{};
    ReadEntry(high, entry);
    EXPECT_TRUE(LastReadWhole());
    ReleaseEntryBody(entry);
}
