// The builder writes every fixture of the guide tests, so its bytes are
// checked here against hand-decoded offsets, not against the reader.
#include "support/guide_builder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/temp_file.h"

namespace {

// at() throws when the offset lies past the end, so a file that is too short fails the test
// instead of reading stray memory.
u16 U16At(const Bytes& b, std::size_t at) { return static_cast<u16>(b.at(at) | (b.at(at + 1) << 8)); }

// Bytes are widened before the shift, so a top byte of 0xDE does not reach the sign bit of an int.
u32 U32At(const Bytes& b, std::size_t at) {
    return static_cast<u32>(b.at(at)) | (static_cast<u32>(b.at(at + 1)) << 8) |
           (static_cast<u32>(b.at(at + 2)) << 16) | (static_cast<u32>(b.at(at + 3)) << 24);
}

// The file with its entry area decoded, so offsets below read plain values.
Bytes Decoded(const Bytes& file) {
    Bytes out = file;
    // The start and the key are written out as numbers, so a wrong constant in the builder would
    // show up here.
    for (std::size_t i = 378; i < out.size(); ++i) out[i] ^= 0x1A;
    return out;
}

std::string StringAt(const Bytes& b, std::size_t at) {
    std::string s;
    while (b.at(at) != 0) s.push_back(static_cast<char>(b.at(at++)));
    return s;
}

}  // namespace

TEST(GuideBuilder, EmptyGuideIsHeaderOnlyWithMagicNG) {
    Bytes file = GuideBuilder().Build();
    ASSERT_EQ(file.size(), 378u);
    EXPECT_EQ(file[0], 'N');
    EXPECT_EQ(file[1], 'G');
    for (std::size_t i = 2; i < file.size(); ++i) ASSERT_EQ(file[i], 0) << "byte " << i;
}

TEST(GuideBuilder, HeaderFieldsLieAtTheirOffsets) {
    GuideBuilder g;
    // The two bytes of 0x0102 differ, so a swapped byte order would read as 0x0201.
    g.Magic("EH").MenuCount(0x0102).Title("Title").Credit(0, "first").Credit(4, "fifth");
    Bytes file = g.Build();
    EXPECT_EQ(file[0], 'E');
    EXPECT_EQ(file[1], 'H');
    EXPECT_EQ(U16At(file, 6), 0x0102);
    EXPECT_EQ(StringAt(file, 8), "Title");
    EXPECT_EQ(StringAt(file, 48), "first");
    // The last credit starts at 312 and its 66 bytes end at 378, where the header ends.
    EXPECT_EQ(StringAt(file, 48 + 4 * 66), "fifth");
    EXPECT_EQ(file[48 + 66], 0);  // credits 2..4 stay empty
}

TEST(GuideBuilder, FullFieldsHaveNoZeroAndDoNotSpillOver) {
    GuideBuilder g;
    // The title loses its last 10 bytes, while credit 0 fills its 66 bytes exactly, so credit 1
    // follows at 114 with no zero between.
    g.Title(std::string(50, 'T')).Credit(0, std::string(66, 'a')).Credit(1, "b");
    Bytes file = g.Build();
    for (std::size_t i = 8; i < 48; ++i) ASSERT_EQ(file[i], 'T') << "byte " << i;
    EXPECT_EQ(file[48], 'a');  // not a 41st title byte
    for (std::size_t i = 48; i < 48 + 66; ++i) ASSERT_EQ(file[i], 'a') << "byte " << i;
    EXPECT_EQ(file[48 + 66], 'b');
}

TEST(GuideBuilder, OutOfRangeHeaderEditsAreIgnored) {
    GuideBuilder g;
    // Credit 5 would start at 48 + 5 * 66 = 378, the first byte past the header, which is also the
    // offset given to HeaderByte.
    g.Credit(5, "x").Credit(-1, "x").HeaderByte(378, 7);
    EXPECT_EQ(g.Build(), GuideBuilder().Build());
}

TEST(GuideBuilder, MenuCountDefaultsToMenusAddedUnlessSet) {
    GuideBuilder g;
    g.AddMenu("A", {});
    // A short entry between the menus must not be counted.
    g.AddShort({});
    g.AddMenu("B", {});
    EXPECT_EQ(U16At(g.Build(), 6), 2);
    g.MenuCount(9);
    EXPECT_EQ(U16At(g.Build(), 6), 9);
}

TEST(GuideBuilder, EntryAreaIsEncodedAndHeaderIsNot) {
    GuideBuilder g;
    // The last header byte would turn into 0 if the encoding began one byte early.
    g.HeaderByte(377, 0x1A);
    // Encoded, the body 0x00, 0x1A, 0x55 is stored as 0x1A, 0x00, 0x4F.
    g.AddRaw(7, {0x00, 0x1A, 0x55});
    g.Trailer({0x00});
    Bytes file = g.Build();
    ASSERT_EQ(file.size(), 378u + 26 + 3 + 1);
    EXPECT_EQ(file[377], 0x1A);
    EXPECT_EQ(file[378], 7 ^ 0x1A);
    EXPECT_EQ(file[379], 0x1A);
    EXPECT_EQ(file[378 + 26], 0x1A);
    EXPECT_EQ(file[378 + 27], 0x00);
    EXPECT_EQ(file[378 + 28], 0x55 ^ 0x1A);
    EXPECT_EQ(file.back(), 0x1A);

    g.Encode(false);
    Bytes plain = g.Build();
    EXPECT_EQ(plain, Decoded(file));
}

TEST(GuideBuilder, EntryHeaderFieldsAndOffsets) {
    GuideBuilder g;
    int a = g.AddRaw(5, Bytes(10, 0xEE), 3, 4);
    int b = g.AddRaw(0x0102, {});
    int c = g.AddRaw(1, {1});
    // b links both back and forward, and the fixed offset must be stored as given although no
    // entry lies there.
    g.Previous(b, GuideBuilder::Ref(a)).Next(b, GuideBuilder::Ref(c)).Next(a, GuideBuilder::At(0xDEADBEEF));
    ASSERT_EQ(g.OffsetOf(a), 378u);
    ASSERT_EQ(g.OffsetOf(b), 378u + 26 + 10);
    ASSERT_EQ(g.OffsetOf(c), 378u + 26 + 10 + 26);

    Bytes d = Decoded(g.Build());
    const std::size_t pa = g.OffsetOf(a), pb = g.OffsetOf(b);
    EXPECT_EQ(U16At(d, pa + 0), 5);
    EXPECT_EQ(U16At(d, pa + 2), 10);
    EXPECT_EQ(U16At(d, pa + 4), 3);
    EXPECT_EQ(U16At(d, pa + 6), 4);
    // A link that was never set is stored as 0.
    EXPECT_EQ(U32At(d, pa + 18), 0u);
    EXPECT_EQ(U32At(d, pa + 22), 0xDEADBEEFu);
    EXPECT_EQ(U16At(d, pb + 0), 0x0102);
    EXPECT_EQ(U16At(d, pb + 2), 0);
    EXPECT_EQ(U32At(d, pb + 18), g.OffsetOf(a));
    EXPECT_EQ(U32At(d, pb + 22), g.OffsetOf(c));
    for (std::size_t i = 8; i < 18; ++i) EXPECT_EQ(d[pa + i], 0) << "reserved byte " << i;
}

TEST(GuideBuilder, ChainInOrderLinksNeighbours) {
    GuideBuilder g;
    // Bodies of 0, 1 and 2 bytes put the entries at 378, 404 and 431, so links computed with one
    // fixed entry size would fail.
    for (int i = 0; i < 3; ++i) g.AddRaw(9, Bytes(static_cast<std::size_t>(i), 0));
    Bytes d = Decoded(g.ChainInOrder().Build());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        std::size_t p = g.OffsetOf(i);
        EXPECT_EQ(U32At(d, p + 18), i > 0 ? g.OffsetOf(i - 1) : 0u);
        EXPECT_EQ(U32At(d, p + 22), i < 2 ? g.OffsetOf(i + 1) : 0u);
    }
}

TEST(GuideBuilder, ShortEntryBodyIsItemsThenLines) {
    GuideBuilder g;
    // Ref(1) names an entry that is added on a later line; the link is filled in by Build.
    int s = g.AddShort({{"one", GuideBuilder::Ref(1)}, {"two", GuideBuilder::At(42)}});
    g.AddRaw(3, {});
    Bytes d = Decoded(g.Build());
    std::size_t body = g.OffsetOf(s) + 26;
    EXPECT_EQ(U16At(d, body - 26 + 4), 2);  // itemCount
    EXPECT_EQ(U16At(d, body - 26 + 2), 12 + 4 + 4);
    EXPECT_EQ(U16At(d, body), 0);
    EXPECT_EQ(U32At(d, body + 2), g.OffsetOf(1));
    // The second item starts at 6, and its link follows a two-byte zero.
    EXPECT_EQ(U32At(d, body + 8), 42u);
    EXPECT_EQ(StringAt(d, body + 12), "one");
    EXPECT_EQ(StringAt(d, body + 16), "two");
}

TEST(GuideBuilder, LongEntryBodyIsLinesThenSeeAlsoBlock) {
    GuideBuilder g;
    int plain = g.AddLong({"x", ""});
    int withRefs = g.AddLong({"ab"}, {{"R1", GuideBuilder::Ref(0)}, {"R2", GuideBuilder::At(7)}});
    Bytes d = Decoded(g.Build());

    std::size_t p = g.OffsetOf(plain);
    EXPECT_EQ(U16At(d, p + 2), 3);  // "x\0" "\0"
    EXPECT_EQ(U16At(d, p + 4), 2);
    EXPECT_EQ(U16At(d, p + 6), 0);

    std::size_t q = g.OffsetOf(withRefs);
    std::size_t body = q + 26;
    EXPECT_EQ(U16At(d, q + 4), 1);
    EXPECT_NE(U16At(d, q + 6), 0);
    EXPECT_EQ(StringAt(d, body), "ab");
    EXPECT_EQ(U16At(d, body + 3), 2);
    EXPECT_EQ(U32At(d, body + 5), g.OffsetOf(plain));
    EXPECT_EQ(U32At(d, body + 9), 7u);
    EXPECT_EQ(StringAt(d, body + 13), "R1");
    EXPECT_EQ(StringAt(d, body + 16), "R2");
    EXPECT_EQ(U16At(d, q + 2), 3 + 2 + 8 + 3 + 3);
}

TEST(GuideBuilder, MenuEntryBodyHasOffsetsGapThenStrings) {
    struct Case {
        int choices;
    };
    for (Case c : {Case{0}, Case{1}, Case{3}}) {
        SCOPED_TRACE(c.choices);
        GuideBuilder g;
        std::vector<GuideBuilder::Choice> choices;
        for (int k = 0; k < c.choices; ++k)
            choices.push_back({"c" + std::to_string(k), GuideBuilder::At(100u + static_cast<u32>(k))});
        int m = g.AddMenu("Menu", choices);
        Bytes d = Decoded(g.Build());
        std::size_t p = g.OffsetOf(m);
        const std::size_t n = static_cast<std::size_t>(c.choices) + 1;
        EXPECT_EQ(U16At(d, p), 2);
        EXPECT_EQ(U16At(d, p + 4), n);
        std::size_t body = p + 26;
        for (std::size_t k = 0; k + 1 < n; ++k) EXPECT_EQ(U32At(d, body + 4 * k), 100u + k);
        // A menu with only a title has its 8 gap bytes and the title at 8.
        std::size_t strings = 12 * n - 4;
        // The gap starts where the last link ends: with one choice it runs from 4 to 19 and the
        // title starts at 20.
        for (std::size_t i = 4 * (n - 1); i < strings; ++i) EXPECT_EQ(d[body + i], 0);
        EXPECT_EQ(StringAt(d, body + strings), "Menu");
        // Skips "Menu" and its zero; each choice string below takes 3 bytes, such as "c0" and its
        // zero.
        std::size_t at = body + strings + 5;
        for (int k = 0; k < c.choices; ++k) {
            EXPECT_EQ(StringAt(d, at), "c" + std::to_string(k));
            at += 3;
        }
        // The walk must end exactly where the stored body length says, so no byte may follow the
        // last string.
        EXPECT_EQ(at, body + U16At(d, p + 2));
    }
}

TEST(GuideBuilder, HeaderOverridesKeepTheBodyBytes) {
    GuideBuilder g;
    int a = g.AddLong({"abc"});
    int b = g.AddRaw(4, {9});
    // The stored length now claims 65535 bytes while the body still holds the 4 bytes of "abc" and
    // its zero.
    g.BodyLength(a, 0xFFFF).ItemCount(a, 77).SeeAlsoFlag(a, 1).EntryType(a, 6);
    Bytes d = Decoded(g.Build());
    std::size_t p = g.OffsetOf(a);
    EXPECT_EQ(U16At(d, p), 6);
    EXPECT_EQ(U16At(d, p + 2), 0xFFFF);
    EXPECT_EQ(U16At(d, p + 4), 77);
    EXPECT_EQ(U16At(d, p + 6), 1);
    EXPECT_EQ(g.OffsetOf(b), p + 26 + 4);  // offsets follow the bytes written
    EXPECT_EQ(d.size(), g.OffsetOf(b) + 26 + 1);
}

TEST(GuideBuilder, TruncateCutsTheBuiltFile) {
    GuideBuilder g;
    g.AddLong({"some text"});
    EXPECT_EQ(g.TruncateTo(100).Build().size(), 100u);
    // The new size replaces the 100 set before, and being larger than the 414-byte file it cuts
    // nothing.
    EXPECT_EQ(g.TruncateTo(100000).Build().size(), 378u + 26 + 10);
}

TEST(GuideBuilder, ManyEntriesResolveLinksToTheRightOffsets) {
    // Large guides (benchmark, fuzz seeds) must build in linear time with
    // every link landing on its entry.
    GuideBuilder g;
    const int n = 20000;
    // 7919 shares no factor with 20000, so the links reach each entry once. Each entry takes 26 +
    // 6 + 2 = 34 bytes, so entry 1 links to 378 + 34 * 7919 = 269624.
    for (int i = 0; i < n; ++i) g.AddShort({{"x", GuideBuilder::Ref((i * 7919) % n)}});
    g.ChainInOrder();
    Bytes d = Decoded(g.Build());
    // OffsetOf adds up the bodies before its entry, so checking all 20000 entries would take
    // quadratic time; the first, the last and two others stand for them.
    for (int i : {0, 1, 4567, n - 1}) {
        SCOPED_TRACE(i);
        std::size_t p = g.OffsetOf(i);
        EXPECT_EQ(U32At(d, p + 26 + 2), g.OffsetOf((i * 7919) % n));
        EXPECT_EQ(U32At(d, p + 22), i + 1 < n ? g.OffsetOf(i + 1) : 0u);
    }
}

TEST(GuideBuilder, WriteToAndTempDirRoundTrip) {
    GuideBuilder g;
    g.Title("file").AddLong({"line"});
    // The path is kept outside the block because `dir` is gone when the folder is looked for at
    // the end.
    std::string folder;
    {
        TempDir dir;
        folder = dir.path();
        ASSERT_FALSE(folder.empty());
        std::string path = dir.File("a.ng");
        g.WriteTo(path);
        std::string other = dir.Write("b.ng", g.Build());
        for (const std::string& p : {path, other}) {
            std::FILE* f = std::fopen(p.c_str(), "rb");
            ASSERT_NE(f, nullptr) << p;
            // The file has 378 + 26 + 5 = 409 bytes, so the buffer has room to show extra bytes
            // too, and the resize trims it to what was read.
            Bytes back(1000);
            back.resize(std::fread(back.data(), 1, back.size(), f));
            std::fclose(f);
            EXPECT_EQ(back, g.Build()) << p;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder)) << "folder left behind";
}
