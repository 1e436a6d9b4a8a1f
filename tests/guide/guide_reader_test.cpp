// The guide reader on well-formed guides: opening, the header, entry
// headers and bodies through the read-ahead buffer, stepping.
#include "guide/guide_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/current_guide_test.h"

namespace {

// Reads well-formed guides and checks the results together with the reader's shared state: the
// CurrentGuide record, its position, and the buffer that bufferIndex and bufferFill describe.
// OpenGuideFile only checks the magic; LoadGuideHeader must follow, since it fills the header and
// makes the entry area ready to read. ReadEntryHeader goes to a given offset, whereas ReadDecoded
// continues wherever the last read stopped, so the order of calls decides which bytes it hands
// out. Records other than the CurrentGuide are opened and closed here too, to check who owns a
// descriptor.
class GuideReader : public CurrentGuideTest {
protected:
    // The next `count` bytes that ReadDecoded hands out.
    Bytes NextDecoded(u32 count) {
        std::vector<u8> out(count);
        ReadDecoded(out.data(), count);
        return out;
    }
};

// Deterministic body bytes that differ from their neighbours and from
// their position modulo the buffer size.
Bytes Pattern(std::size_t size) {
    Bytes b(size);
    // Without i / 251 the values would repeat after 256 bytes. With it byte 0 is 0 and byte 1024
    // is (7168 + 4) % 256 = 4, so a piece handed out twice or left out shows up.
    for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<u8>((i * 7 + i / 251) % 256);
    return b;
}

}  // namespace

// Every case runs in a process of its own, so this sees the start-up state.
TEST_F(GuideReader, InitStartsWithNoGuideOpen) {
    EXPECT_FALSE(CurrentGuide.isOpen);
    EXPECT_EQ(CurrentGuide.position, 0u);
    EXPECT_EQ(CurrentGuide.file.descriptor, -1);
    EXPECT_EQ(bufferIndex, 0);
    EXPECT_EQ(bufferFill, 0);
}

TEST_F(GuideReader, InitRunsOnlyOnce) {
    Open(GuideBuilder().Build());
    InitGuideReader();  // a module that depends on the reader initialises it again
    EXPECT_TRUE(CurrentGuide.isOpen);
    // A second run that reset the state would put the position back to 0 and lose the open
    // descriptor.
    EXPECT_EQ(CurrentGuide.position, 378u);
}

TEST_F(GuideReader, OpenAcceptsOnlyFilesThatBeginWithAMagic) {
    struct Case {
        std::string magic;
        bool opens;
    };
    // Both letters, their order and their case count: the swapped, lower-case and mixed pairs use
    // the right letters and are still refused.
    const Case cases[] = {{"NG", true}, {"EH", true}, {"ng", false}, {"Ng", false}, {"HE", false},
                          {"GN", false}, {"NE", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.magic);
        std::string path = dir_.Write(c.magic + ".ng", GuideBuilder().Magic(c.magic).Build());
        GuideFile guide{false, kNoFile, {}, 0};
        EXPECT_EQ(OpenGuideFile(path.c_str(), &guide), c.opens);
        EXPECT_EQ(guide.isOpen, c.opens);
        EXPECT_EQ(guide.file.descriptor >= 0, c.opens);
        // This runs for refused files as well; it relies on CloseGuide leaving a record alone that
        // is not open.
        CloseGuide(guide);
    }
}

TEST_F(GuideReader, OpenRefusesWhatIsNotAReadableGuide) {
    struct Case {
        const char* name;
        std::string path;
    };
    // On POSIX systems a folder can be opened for reading and only the read fails, so a successful
    // open is not enough. The single byte is half a magic and must be refused too.
    const Case cases[] = {
        {"missing file", dir_.File("missing.ng")},
        {"folder", dir_.path()},
        {"empty file", dir_.Write("empty.ng", {})},
        {"one byte", dir_.Write("one.ng", {'N'})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record starts out marked as open, so the checks below fail unless a refused open
        // writes the closed state itself.
        GuideFile guide{true, kNoFile, {}, 0};
        EXPECT_FALSE(OpenGuideFile(c.path.c_str(), &guide));
        EXPECT_FALSE(guide.isOpen);
        EXPECT_EQ(guide.file.descriptor, -1);
    }
}

TEST_F(GuideReader, OpenLeavesTheFileAtOffsetZero) {
    std::string path = dir_.Write("g.ng", GuideBuilder().Title("T").Build());
    GuideFile guide{false, kNoFile, {}, 0};
    ASSERT_TRUE(OpenGuideFile(path.c_str(), &guide));
    u8 first[3] = {};
    // Checking the magic consumes the first bytes, so the open has to go back to the start;
    // otherwise this raw read would begin after "NG".
    ASSERT_EQ(RtRead(guide.file, first, 3), 3u);
    EXPECT_EQ(first[0], 'N');
    EXPECT_EQ(first[1], 'G');
    CloseGuide(guide);
}

TEST_F(GuideReader, LoadHeaderKeepsTheBytesAsStoredAndSetsPosition) {
    GuideBuilder g;
    g.Magic("EH").Title("Header test").Credit(2, "credit three").MenuCount(1);
    // A stored 0x1A would turn into 0 if it were decoded, so these bytes show at once when
    // decoding starts too early; 377 is the last byte of the header.
    g.HeaderByte(3, 0x1A).HeaderByte(100, 0x1A).HeaderByte(377, 0x1A);  // never decoded
    g.AddLong({"text"});
    Bytes file = g.Build();
    Open(file);
    EXPECT_EQ(CurrentGuide.position, 378u);
    u8 header[kGuideHeaderSize];
    StoreGuideHeader(CurrentGuide.header, header);
    EXPECT_EQ(0, std::memcmp(header, file.data(), kGuideHeaderSize));
    EXPECT_EQ(GuideTitle(CurrentGuide.header), "Header test");
    EXPECT_EQ(GuideCredit(CurrentGuide.header, 2), "credit three");
    EXPECT_EQ(CurrentGuide.header.menuCount, 1);
    // The guide has already been read past its magic, so loading again succeeds only if it starts
    // from the beginning of the file.
    EXPECT_TRUE(LoadGuideHeader(CurrentGuide));
}

TEST_F(GuideReader, LoadHeaderReportsTheMagicOfTheBytesRead) {
    std::string path = dir_.Write("g.ng", GuideBuilder().Build());
    ASSERT_TRUE(OpenGuideFile(path.c_str(), &CurrentGuide));
    // The file changed since it was opened.
    std::string same = dir_.Write("g.ng", GuideBuilder().Magic("XY").Build());
    ASSERT_EQ(same, path);
    // The result tells only whether the magic fits. The header is still taken over and the
    // position set, so a caller must check the result and not the position.
    EXPECT_FALSE(LoadGuideHeader(CurrentGuide));
    EXPECT_EQ(CurrentGuide.position, 378u);
}

TEST_F(GuideReader, LoadHeaderStartsReadingAtTheFirstEntry) {
    // A former guide read to its end must not leave the buffer in that state.
    GuideBuilder first;
    first.AddLong({"x"});
    Open(first.Build(), "first.ng");
    Entry e{};
    // The file ends at 378 + 26 + 2 = 406, but a header at 388 needs bytes up to 414. The read
    // therefore comes up 8 bytes short and leaves the buffer at the end of the file.
    ReadEntry(first.OffsetOf(0) + 10, e);
    ReleaseEntryBody(e);
    ASSERT_FALSE(LastReadWhole());

    GuideBuilder second;
    second.AddRaw(4, {}, 0x0203);
    Open(second.Build(), "second.ng");
    u8 bytes[kEntryHeaderSize];
    // No header read comes first, so these bytes depend entirely on where LoadGuideHeader left the
    // buffer.
    ReadDecoded(bytes, kEntryHeaderSize);
    EntryHeader h = ParseEntryHeader(bytes);
    EXPECT_EQ(h.entryType, 4);
    EXPECT_EQ(h.itemCount, 0x0203);
}

TEST_F(GuideReader, BytesAfterTheHeaderAreDecoded) {
    // Header byte 0x1A stays; entry-area byte 0x1A becomes 0 and 0x00 becomes 0x1A.
    GuideBuilder g;
    g.HeaderByte(377, 0x1A).Encode(false);  // the bytes below are stored as written
    // With encoding off, the stored type 0x1A1A decodes to 0, the stored length 4 becomes 0x1A1E
    // and the item count 0 becomes 0x1A1A. The decoded length is far beyond the 4 body bytes, but
    // only the header fields matter here.
    g.AddRaw(0x1A1A, {0x1A, 0x00, 0x1B, 0xFF});
    Open(g.Build());
    EXPECT_EQ(CurrentGuide.header.credits[4][65], 0x1A);
    Entry e{};
    u8 type = ReadEntry(378, e);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(e.header.entryType, 0);
    EXPECT_EQ(e.header.bodyLength, 4 ^ 0x1A1A);
    EXPECT_EQ(e.header.itemCount, 0x1A1A);
    ReleaseEntryBody(e);

    GuideBuilder h;
    h.Encode(false).Trailer({0x1A, 0x00, 0x1B, 0xFF});
    h.AddRaw(0x1A1B, {});
    Open(h.Build());
    EntryHeader header{};
    ReadEntryHeader(378, header);
    EXPECT_EQ(header.entryType, 1);
    // ReadEntryHeader stops after the 26 header bytes whatever length they give, so the next bytes
    // are the trailer: 0x1B becomes 0x01 and 0xFF becomes 0xE5.
    EXPECT_EQ(NextDecoded(4), (Bytes{0x00, 0x1A, 0x01, 0xE5}));
}

TEST_F(GuideReader, StoredTypeBytes1B1AReadAsALongEntry) {
    GuideBuilder g;
    g.AddLong({"a"});
    Bytes file = g.Build();
    // Type 1 is stored low byte first and encoded: 0x01 ^ 0x1A is 0x1B, and the zero high byte
    // becomes 0x1A.
    ASSERT_EQ(file[378], 0x1B);
    ASSERT_EQ(file[379], 0x1A);
    Open(file);
    EntryHeader h{};
    EXPECT_EQ(ReadEntryHeader(378, h), 1);
    EXPECT_EQ(h.entryType, 1);
}

TEST_F(GuideReader, ReadEntryHeaderReturnsTheLowByteOfTheType) {
    GuideBuilder g;
    g.AddRaw(0x0101, {});
    g.AddRaw(0x0200, {});
    Open(g.Build());
    EntryHeader h{};
    EXPECT_EQ(ReadEntryHeader(g.OffsetOf(0), h), 1);
    EXPECT_EQ(h.entryType, 0x0101);
    // An unknown type can return the same low byte as a known one: 0x0200 gives 0, like a short
    // entry. Code that must tell them apart has to look at h.entryType.
    EXPECT_EQ(ReadEntryHeader(g.OffsetOf(1), h), 0);
    EXPECT_EQ(h.entryType, 0x0200);
}

TEST_F(GuideReader, EntryHeaderFieldsAndPosition) {
    GuideBuilder g;
    g.AddShort({{"one", GuideBuilder::Ref(1)}});
    g.AddLong({"a", "b", "c"}, {{"ref", GuideBuilder::Ref(0)}});
    g.ChainInOrder();
    Open(g.Build());
    EntryHeader h{};
    EXPECT_EQ(ReadEntryHeader(g.OffsetOf(1), h), 1);
    EXPECT_EQ(CurrentGuide.position, g.OffsetOf(1));
    // Three one-letter lines with their zeros take 6 bytes, the reference count 2, one offset 4,
    // and "ref" with its zero 4, which makes 16.
    EXPECT_EQ(h.bodyLength, 6 + 2 + 4 + 4);
    EXPECT_EQ(h.itemCount, 3);
    EXPECT_NE(h.seeAlsoFlag, 0);
    EXPECT_EQ(h.previousEntry, g.OffsetOf(0));
    // The entry is the last in the chain, and 0 stands for no next entry.
    EXPECT_EQ(h.nextEntry, 0u);
    EXPECT_TRUE(LastReadWhole());
}

TEST_F(GuideReader, RepeatedHeaderReadsStartAfresh) {
    GuideBuilder g;
    g.AddLong({"first line", "second line"});
    g.AddShort({{"x", GuideBuilder::At(378)}});
    Open(g.Build());
    EntryHeader a{}, b{};
    ReadEntryHeader(g.OffsetOf(0), a);
    ReadEntryHeader(g.OffsetOf(0), b);
    EXPECT_EQ(0, std::memcmp(&a, &b, sizeof a));
    EXPECT_EQ(b.entryType, 1);
    EXPECT_EQ(CurrentGuide.position, g.OffsetOf(0));

    // Whatever the buffer held, a header read takes the bytes at its offset.
    ReadEntryHeader(g.OffsetOf(1), a);
    // These three bytes move the buffer into the body of the second entry, so the read after them
    // has to go backwards from the middle of an entry.
    NextDecoded(3);
    ReadEntryHeader(g.OffsetOf(0), b);
    EXPECT_EQ(b.entryType, 1);
    EXPECT_EQ(b.itemCount, 2);
    // The index counts from the start of the header just read; anything but 26 would mean that the
    // read went on from the old place.
    EXPECT_EQ(bufferIndex, 26);
}

TEST_F(GuideReader, EntryWithoutBodyHasNoBlockAndTheNextHeaderFollows) {
    GuideBuilder g;
    g.AddRaw(kLongEntry, {}, 3);
    g.AddRaw(kShortEntry, {1, 2, 3}, 7);
    Open(g.Build());
    Entry e{};
    e.body = reinterpret_cast<u8*>(&e);  // must be replaced
    EXPECT_EQ(ReadEntry(378, e), 1);
    EXPECT_EQ(e.body, nullptr);
    EXPECT_EQ(EntryBody(e).size, 0u);
    EXPECT_EQ(bufferIndex, 26);
    u8 next[kEntryHeaderSize];
    // As the first entry has length 0, the very next bytes are the header of the second; a reader
    // that took even one body byte would shift its fields.
    ReadDecoded(next, kEntryHeaderSize);
    EntryHeader h = ParseEntryHeader(next);
    EXPECT_EQ(h.entryType, 0);
    EXPECT_EQ(h.itemCount, 7);
    ReleaseEntryBody(e);
    EXPECT_EQ(e.body, nullptr);
}

TEST_F(GuideReader, BodiesAreDecodedWholeAcrossRefills) {
    // Sizes around the 1024-byte block: the first block also holds the 26
    // header bytes.
    for (std::size_t size : {1u, 997u, 998u, 999u, 1500u, 2046u, 2047u, 65535u}) {
        SCOPED_TRACE(size);
        GuideBuilder g;
        g.AddRaw(9, {0x42});
        // The largest size, 65535, is the most that the 16-bit length field can hold.
        int e = g.AddRaw(kLongEntry, Pattern(size), 1);
        g.AddRaw(kShortEntry, {});
        Open(g.Build());
        Entry entry{};
        EXPECT_EQ(ReadEntry(g.OffsetOf(e), entry), 1);
        ASSERT_NE(entry.body, nullptr);
        EXPECT_EQ(entry.header.bodyLength, size);
        EXPECT_EQ(Bytes(entry.body, entry.body + size), Pattern(size));
        EXPECT_TRUE(LastReadWhole());
        u8 next[2];
        ReadDecoded(next, 2);  // the next entry continues in the same buffer
        EXPECT_EQ(next[0], 0);
        EXPECT_EQ(next[1], 0);
        ReleaseEntryBody(entry);
    }
}

TEST_F(GuideReader, ReadDecodedOfNothingHandsOutNothing) {
    GuideBuilder g;
    g.AddRaw(3, {5, 6});
    Open(g.Build());
    EntryHeader h{};
    ReadEntryHeader(378, h);
    u8 guard = 0x77;
    ReadDecoded(&guard, 0);
    EXPECT_EQ(guard, 0x77);
    // Asking for nothing must not move the buffer either, or the next read would miss the first
    // body byte, 5.
    EXPECT_EQ(bufferIndex, 26);
    ReadDecoded(&guard, 1);
    EXPECT_EQ(guard, 5);
}

TEST_F(GuideReader, FindEntryOfTypeStepsOverEveryOtherEntry) {
    GuideBuilder g;
    const int menu = g.AddMenu("Menu", {{"go", GuideBuilder::Ref(3)}});
    const int empty = g.AddRaw(kLongEntry, {}, 0);   // body length 0
    const int unknown = g.AddRaw(5, Bytes(33, 0x1A));  // an unknown type is stepped over
    const int shortOne = g.AddShort({{"choice", GuideBuilder::Ref(1)}});
    const int longOne = g.AddLong({"page"});
    const int big = g.AddRaw(0xFFFF, Pattern(3000));
    const int lastShort = g.AddShort({});
    Open(g.Build());

    struct Case {
        int from;
        u16 type;
        int found;  // -1: none
    };
    // The starting entry counts as a candidate, so a menu search from the menu finds the menu
    // itself. The search only goes forward: from the big entry there is no menu, although one
    // stands earlier in the file.
    const Case cases[] = {
        {menu, kShortEntry, shortOne},  {menu, kMenuEntry, menu},      {menu, kLongEntry, empty},
        {unknown, kLongEntry, longOne}, {empty, 5, unknown},           {longOne, kShortEntry, lastShort},
        {longOne, 0xFFFF, big},         {lastShort, kLongEntry, -1},   {big, kMenuEntry, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from entry " << c.from << " type " << c.type);
        EntryHeader h{};
        u32 found = 0;
        bool ok = FindEntryOfType(g.OffsetOf(c.from), c.type, &h, &found);
        EXPECT_EQ(ok, c.found >= 0);
        if (c.found >= 0) {
            EXPECT_EQ(found, g.OffsetOf(c.found));
            EXPECT_EQ(h.entryType, c.type);
            EXPECT_EQ(CurrentGuide.position, found);
        } else {
            // The walk ended at the end of the file.
            EXPECT_EQ(CurrentGuide.position, g.OffsetOf(g.EntryCount() - 1) + 26u);
        }
    }
}

TEST_F(GuideReader, CloseGuideClosesOnceAndIgnoresAClosedRecord) {
    Open(GuideBuilder().Build());
    CurrentGuide.position = 1234;
    CloseGuide(CurrentGuide);
    EXPECT_FALSE(CurrentGuide.isOpen);
    EXPECT_EQ(CurrentGuide.file.descriptor, -1);
    EXPECT_EQ(CurrentGuide.position, 1234u);  // kept until the next load
    EXPECT_EQ(GuideTitle(CurrentGuide.header), "");

    // A closed record keeps every field, even a descriptor it does not own.
    GuideFile closed{false, RtFile{0}, {}, 77};
    closed.header.title[0] = 'Q';
    CloseGuide(closed);
    EXPECT_FALSE(closed.isOpen);
    EXPECT_EQ(closed.file.descriptor, 0);
    EXPECT_EQ(closed.position, 77u);
    EXPECT_EQ(closed.header.title[0], 'Q');
}

TEST_F(GuideReader, ReadsGoToTheCurrentGuide) {
    GuideBuilder a;
    a.AddRaw(11, {});
    GuideBuilder b;
    b.AddRaw(22, {});
    Open(a.Build(), "a.ng");
    std::string other = dir_.Write("b.ng", b.Build());
    GuideFile working{false, kNoFile, {}, 0};
    ASSERT_TRUE(OpenGuideFile(other.c_str(), &working));
    LoadGuideHeader(working);
    EntryHeader h{};
    // Loading the other record used the reader last, yet this read must go to the CurrentGuide's
    // own file and not to bytes buffered from b.ng.
    ReadEntryHeader(378, h);
    EXPECT_EQ(h.entryType, 11);
    // Installing the working record as the CurrentGuide, whole.
    CloseGuide(CurrentGuide);
    // The old guide is closed first because the assignment overwrites its descriptor. Afterwards
    // both records hold the same descriptor, so working must not be closed as well.
    CurrentGuide = working;
    ReadEntryHeader(378, h);
    EXPECT_EQ(h.entryType, 22);
}
