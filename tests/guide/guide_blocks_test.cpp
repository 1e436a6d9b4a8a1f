// The reader's blocks: entries across the 64 KiB block edges, the last
// block of a file, a guide switched under the same descriptor, a guide cut
// short or grown while it is open, and readers of their own on other
// threads. What is handed out is what the file holds, decoded.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "guide/guide_reader.h"
#include "support/current_guide_test.h"

namespace {

using G = GuideBuilder;

Bytes Pattern(std::size_t size, u32 seed) {
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<u8>((i * 31 + seed * 7 + i / 253) % 256);
    return b;
}

// A guide whose entry `kProbe` starts at `offset`: a filler entry of type 9
// first (its body sized to reach the offset), then the probe, a long entry
// with a body of `bodySize`, then a short entry.
struct EdgeGuide {
    G builder;
    int probe = 0;
    int after = 0;
};

EdgeGuide GuideWithEntryAt(u32 offset, std::size_t bodySize) {
    EdgeGuide e;
    const u32 fillerBody = offset - kGuideHeaderSize - kEntryHeaderSize;
    // A filler body of up to 65535 bytes per entry: two when the offset needs more.
    if (fillerBody > 0xFFFF) {
        e.builder.AddRaw(9, Pattern(0xFFFF, 1));
        e.builder.AddRaw(9, Pattern(fillerBody - 0xFFFF - kEntryHeaderSize, 2));
    } else {
        e.builder.AddRaw(9, Pattern(fillerBody, 1));
    }
    e.probe = e.builder.AddRaw(kLongEntry, Pattern(bodySize, 3), 7, 0);
    e.after = e.builder.AddShort({{"after", G::At(0x1234)}});
    return e;
}

class GuideBlocks : public CurrentGuideTest {
protected:
    static void Overwrite(const std::string& path, const Bytes& bytes) {
        // In place: the open descriptor sees the new bytes.
        const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }
};

}  // namespace

TEST_F(GuideBlocks, EntriesAcrossABlockEdge) {
    // Headers and bodies that start just before, at and just after the edge
    // at 64 KiB, and one edge further on.
    const u32 edges[] = {kReadBlockSize, 2 * kReadBlockSize};
    const int backs[] = {40, 27, 26, 25, 13, 2, 1, 0, -1, -25};
    for (u32 edge : edges) {
        for (int back : backs) {
            for (std::size_t body : {0u, 1u, 30u, 5000u, 65535u}) {
                const u32 at = static_cast<u32>(static_cast<int>(edge) - back);
                SCOPED_TRACE(testing::Message() << "entry at " << at << ", body " << body);
                EdgeGuide e = GuideWithEntryAt(at, body);
                ASSERT_EQ(e.builder.OffsetOf(e.probe), at);
                Open(e.builder.Build());

                // Found by a walk from the start, then read whole.
                EntryHeader h{};
                u32 found = 0;
                ASSERT_TRUE(FindEntryOfType(kGuideHeaderSize, kLongEntry, &h, &found));
                EXPECT_EQ(found, at);
                EXPECT_EQ(h.itemCount, 7);
                Entry entry{};
                EXPECT_EQ(ReadEntry(at, entry), kLongEntry);
                EXPECT_TRUE(LastReadWhole());
                EXPECT_EQ(Bytes(entry.body, entry.body + body), Pattern(body, 3));
                ReleaseEntryBody(entry);
                // The walk goes on over the edge to the entry after it.
                ASSERT_TRUE(FindEntryOfType(at, kShortEntry, &h, &found));
                EXPECT_EQ(found, e.builder.OffsetOf(e.after));
                EXPECT_EQ(CurrentGuide.position, found);
                // Read afresh, as following a link does, the same bytes.
                EXPECT_EQ(ReadEntryHeader(at, h), kLongEntry);
                EXPECT_EQ(h.bodyLength, body);
            }
        }
    }
}

TEST_F(GuideBlocks, TheLastBlockOfTheFile) {
    // Files ending just before, at and just after a block edge, the last
    // entry ending with the file or cut by its end.
    for (int over : {-1, 0, 1, 26}) {
        for (int cut : {0, 1, 20}) {
            SCOPED_TRACE(testing::Message() << "file ends " << over << " after the edge, entry cut by " << cut);
            const std::size_t size = kReadBlockSize + over;
            G g;
            g.AddRaw(9, Pattern(60000, 1));
            // The last entry: a long one whose body ends with the file.
            const std::size_t lastBody = size - kGuideHeaderSize - 2 * kEntryHeaderSize - 60000;
            const int last = g.AddRaw(kLongEntry, Pattern(lastBody, 4), 1);
            g.TruncateTo(size - cut);
            const Bytes file = g.Build();
            ASSERT_EQ(file.size(), size - cut);
            Open(file);
            Entry entry{};
            ReadEntry(g.OffsetOf(last), entry);
            EXPECT_EQ(LastReadWhole(), cut == 0);
            Bytes expected = Pattern(lastBody, 4);
            for (std::size_t i = lastBody - std::min<std::size_t>(cut, lastBody); i < lastBody; ++i) expected[i] = 0;
            EXPECT_EQ(Bytes(entry.body, entry.body + entry.header.bodyLength), expected);
            ReleaseEntryBody(entry);
            EntryHeader h{};
            u32 found = 0;
            EXPECT_FALSE(FindEntryOfType(kGuideHeaderSize, kShortEntry, &h, &found));
            EXPECT_FALSE(LastReadWhole());
        }
    }
}

TEST_F(GuideBlocks, ASwitchedGuideIsReadFromItsOwnFile) {
    G a;
    a.AddRaw(11, Pattern(100, 5));
    G b;
    b.AddRaw(22, Pattern(100, 6));
    // Closed and another opened: most likely under the same descriptor.
    Open(a.Build(), "a.ng");
    EntryHeader h{};
    ReadEntryHeader(kGuideHeaderSize, h);
    ASSERT_EQ(h.entryType, 11);
    const int descriptor = CurrentGuide.file.descriptor;
    Open(b.Build(), "b.ng");
    EXPECT_EQ(CurrentGuide.file.descriptor, descriptor) << "the case worth testing";
    ReadEntryHeader(kGuideHeaderSize, h);
    EXPECT_EQ(h.entryType, 22);

    // A record installed whole goes on where its record stands.
    const std::string path = dir_.Write("c.ng", a.Build());
    GuideFile working{false, kNoFile, {}, 0};
    ASSERT_TRUE(OpenGuideFile(path.c_str(), &working));
    LoadGuideHeader(working);
    CloseGuide(CurrentGuide);
    CurrentGuide = working;
    u8 bytes[2];
    ReadDecoded(bytes, 2);
    EXPECT_EQ(bytes[0], 11) << "the first entry after the header";
    u32 found = 0;
    EXPECT_TRUE(FindEntryOfType(kGuideHeaderSize, 11, &h, &found));
}

TEST_F(GuideBlocks, AGuideCutShortOrGrownWhileOpen) {
    G g;
    const int first = g.AddLong({"first page"});
    for (int i = 0; i < 200; ++i) g.AddRaw(9, Pattern(700, static_cast<u32>(i)));
    const int last = g.AddShort({{"last", G::At(0x4321)}});
    const Bytes whole = g.Build();
    ASSERT_GT(whole.size(), 2u * kReadBlockSize);
    const std::string path = dir_.Write("changing.ng", whole);
    ASSERT_TRUE(OpenGuideFile(path.c_str(), &CurrentGuide));
    LoadGuideHeader(CurrentGuide);
    EntryHeader h{};
    u32 found = 0;
    ASSERT_TRUE(FindEntryOfType(kGuideHeaderSize, kShortEntry, &h, &found));
    ASSERT_EQ(found, g.OffsetOf(last));

    // Cut inside the first block. A header read elsewhere than at the entry
    // just read or the one after it (a link followed) looks at the file
    // afresh: past the new end it reads zeros, and a walk stops there.
    Overwrite(path, Bytes(whole.begin(), whole.begin() + 1000));
    Entry entry{};
    ReadEntry(g.OffsetOf(first), entry);
    EXPECT_TRUE(LastReadWhole());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(entry.body)), "first page");
    ReleaseEntryBody(entry);
    EXPECT_EQ(ReadEntryHeader(g.OffsetOf(last), h), 0);
    EXPECT_FALSE(LastReadWhole());
    EXPECT_EQ(h.itemCount, 0);
    EXPECT_FALSE(FindEntryOfType(g.OffsetOf(first), kShortEntry, &h, &found));
    EXPECT_GT(CurrentGuide.position + kEntryHeaderSize, 1000u) << "stopped at a header the file no longer holds";
    EXPECT_LT(CurrentGuide.position, g.OffsetOf(last));

    // Grown back, and by one entry more: the walk finds what the file holds now.
    G grown = g;
    const int added = grown.AddShort({{"added", G::At(0x5555)}});
    Overwrite(path, grown.Build());
    ASSERT_TRUE(FindEntryOfType(g.OffsetOf(first), kShortEntry, &h, &found));
    EXPECT_EQ(found, grown.OffsetOf(last));
    ASSERT_TRUE(NextEntryOffset(found, h, &found));
    ASSERT_TRUE(FindEntryOfType(found, kShortEntry, &h, &found));
    EXPECT_EQ(found, grown.OffsetOf(added));
    EXPECT_TRUE(LastReadWhole());
}

TEST_F(GuideBlocks, ReadersOfTheirOwnOnOtherThreads) {
    // Two guides, each walked on a thread of its own with its own reader,
    // while the CurrentGuide is read on this one: each sees its own file.
    G a, b;
    for (int i = 0; i < 3000; ++i) a.AddRaw(9, Pattern(40, static_cast<u32>(i)));
    a.AddShort({{"in a", G::At(1)}});
    for (int i = 0; i < 5000; ++i) b.AddRaw(8, Pattern(25, static_cast<u32>(i)));
    b.AddShort({{"in b", G::At(2)}});
    const std::string pathA = dir_.Write("a.ng", a.Build());
    const std::string pathB = dir_.Write("b.ng", b.Build());
    Open(a.Build(), "current.ng");

    auto walk = [](const std::string& path, u32* found) {
        GuideFile guide{false, kNoFile, {}, 0};
        if (!OpenGuideFile(path.c_str(), &guide)) return;
        auto* reader = new GuideReaderState;
        LoadGuideHeader(*reader, guide);
        for (int round = 0; round < 20; ++round) {
            EntryHeader h{};
            if (!FindEntryOfType(*reader, kGuideHeaderSize, kShortEntry, &h, found)) *found = 0;
        }
        delete reader;
        CloseGuide(guide);
    };
    u32 foundA = 0, foundB = 0;
    std::thread ta(walk, pathA, &foundA);
    std::thread tb(walk, pathB, &foundB);
    for (int round = 0; round < 20; ++round) {
        EntryHeader h{};
        u32 found = 0;
        ASSERT_TRUE(FindEntryOfType(kGuideHeaderSize, kShortEntry, &h, &found));
        EXPECT_EQ(found, a.OffsetOf(a.EntryCount() - 1));
    }
    ta.join();
    tb.join();
    EXPECT_EQ(foundA, a.OffsetOf(a.EntryCount() - 1));
    EXPECT_EQ(foundB, b.OffsetOf(b.EntryCount() - 1));
    EXPECT_EQ(CurrentGuide.position, a.OffsetOf(a.EntryCount() - 1));
}
