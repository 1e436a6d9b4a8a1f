// The one-pass converter against the plain reading of the line rules: copy
// a stored line into a 256-byte buffer, apply its codes byte by byte, append
// what fits. Random bodies built from the bytes that matter (codes, runs,
// zero bytes, lines of 256 bytes and more, bodies that end inside a line)
// must give the same text, byte for byte, and the same line counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "support/guide_bytes.h"
#include "support/xorshift_random.h"
#include "view/entry_text.h"
#include "view/shown_text.h"

namespace {

// The rules as written: a stored line is copied out first, then converted.
namespace reference {

u32 CopyStoredLine(BodyView body, u32 at, u8 line[kLineBufferSize]) {
    u32 copied = 0;
    while (copied < kLineBufferSize) {
        const u8 b = BodyByte(body, std::uint64_t{at} + copied);
        line[copied++] = b;
        if (b == 0) break;
    }
    return copied;
}

void ConvertOneLine(const u8 line[kLineBufferSize], u8 shown[kLineBufferSize]) {
    const u32 len = ShownLineLength(line);
    auto at = [&](u32 i) -> u8 { return i < len ? line[i] : 0; };
    u32 count = 0;
    auto emit = [&](u8 y) {
        if (count >= kLineBufferSize) return;
        if (y == 0x09 || y == 0x0A || y == 0x1A) y = ' ';
        shown[count++] = y;
    };
    for (u32 i = 0; i < len; ++i) {
        const u8 b = line[i];
        if (b == '^') {
            const u8 x = at(++i);
            const u8 upper = (x >= 'a' && x <= 'z') ? static_cast<u8>(x - 'a' + 'A') : x;
            if (upper == 'A') {
                i += 2;
            } else if (upper == 'C') {
                u8 h = static_cast<u8>(16 * HexDigitValue(at(++i)));
                h = static_cast<u8>(h + HexDigitValue(at(++i)));
                emit(h);
            } else if (upper != 'B' && upper != 'N' && upper != 'U' && upper != 'R' && x == '^') {
                emit('^');
            }
        } else if (b == 0xFF) {
            for (u32 n = at(++i); n > 0; --n) emit(' ');
        } else {
            emit(b);
        }
    }
    if (count < kLineBufferSize) shown[count] = 0;
}

std::string Convert(u16 lineCount, BodyView body, u32 firstLine) {
    u8 line[kLineBufferSize];
    u8 shown[kLineBufferSize];
    std::string text;
    u32 src = firstLine;
    for (u32 k = 0; k < lineCount; ++k) {
        src += CopyStoredLine(body, src, line);
        ConvertOneLine(line, shown);
        const u32 length = ShownLineLength(shown);
        if (text.size() + length + 2 > kTextBufferSize) break;
        text.append(reinterpret_cast<const char*>(shown), length);
        text += '\n';
    }
    text += '\0';
    return text;
}

// The lines that begin inside the body, and the offset after the last.
u32 LinesInsideBody(BodyView body, u32 first, u16 lineCount, u32* end) {
    u8 line[kLineBufferSize];
    u32 at = first;
    u32 count = 0;
    for (; count < lineCount && at < body.size; ++count) at += CopyStoredLine(body, at, line);
    *end = at;
    return count;
}

}  // namespace reference

using Random = XorShiftRandom;

// A body of stored lines made of the bytes the rules care about.
Bytes RandomBody(Random& rng) {
    static const u8 kBytes[] = {'^', '^', '^', 'a', 'A', 'c', 'C', 'C', 'b', 'N', 'u', 'R', 'x',
                                '0', '4', '1', 'F', 'f', '9', 0xFF, 0xFF, 0x00, 0x09, 0x0A,
                                0x1A, 0x80, 0xB3, ' ', 'w', 'w', 'w', 'w'};
    Bytes body;
    const u32 lines = rng.Below(40);
    for (u32 l = 0; l < lines; ++l) {
        // Now and then a line of 256 bytes or more, or a run of plain text.
        const u32 length = rng.Below(10) == 0 ? 250 + rng.Below(300) : rng.Below(60);
        for (u32 i = 0; i < length; ++i) {
            if (rng.Below(4) == 0) body.push_back(kBytes[rng.Below(sizeof kBytes)]);
            else body.push_back(static_cast<u8>('a' + rng.Below(26)));
        }
        if (rng.Below(12) != 0) body.push_back(0);  // else the line runs on or the body ends
    }
    return body;
}

}  // namespace

TEST(ConvertEntryTextReference, RandomBodiesGiveTheSameText) {
    Random rng{0x1234567u};
    for (int round = 0; round < 3000; ++round) {
        SCOPED_TRACE(round);
        const Bytes body = RandomBody(rng);
        const BodyView view = BodyOf(body);
        const u16 lineCount = static_cast<u16>(rng.Below(8) == 0 ? rng.Below(70000) : rng.Below(50));
        const u32 firstLine = rng.Below(4) == 0 ? rng.Below(static_cast<u32>(body.size()) + 10) : 0;

        u32 end = 0;
        const u32 inBody = reference::LinesInsideBody(view, firstLine, lineCount, &end);
        const std::string expected = reference::Convert(lineCount, view, firstLine);
        std::vector<u8> text(kTextBufferSize, 0xCC);
        const ConvertedText got = ConvertEntryLines(lineCount, text.data(), view, firstLine);
        ASSERT_EQ(std::string(text.begin(), text.begin() + got.length), expected);
        if (!got.full) {
            EXPECT_EQ(got.linesInBody, inBody);
            EXPECT_EQ(got.end, end);
        }
    }
}

TEST(ConvertEntryTextReference, RandomLineBuffersGiveTheSameLine) {
    Random rng{0xBADC0DEu};
    for (int round = 0; round < 20000; ++round) {
        SCOPED_TRACE(round);
        Bytes body = RandomBody(rng);
        body.resize(kLineBufferSize, 'k');
        u8 expected[kLineBufferSize];
        u8 got[kLineBufferSize];
        reference::ConvertOneLine(body.data(), expected);
        ConvertLine(body.data(), got);
        const u32 length = ShownLineLength(expected);
        ASSERT_EQ(ShownLineLength(got), length);
        ASSERT_EQ(0, std::memcmp(got, expected, length));
    }
}

// Runs of empty stored lines (a body padded with zero bytes) between lines
// of text, with counts that fill the text buffer within a run, just at its
// end, just after it and far past the body: the text, the lines inside the
// body and where they end as the reference has them, counted on past a full
// buffer as well.
TEST(ConvertEntryTextReference, RunsOfEmptyLinesAndFullBuffers) {
    struct Case {
        u32 zerosBefore;
        u32 textLines;  // "abc" lines after the zeros
        u32 zerosAfter;
        u16 lineCount;
    };
    const Case kCases[] = {
        {10, 2, 10, 30},          {10, 2, 10, 15},        {61998, 0, 0, 61998}, {61999, 0, 0, 61999},
        {62000, 0, 0, 62000},     {65000, 0, 0, 65535},   {61990, 3, 100, 65535},
        {30000, 10000, 0, 65535}, {0, 15499, 9, 15600},   {0, 15500, 2000, 20000},
        {7, 1, 0, 65535},         {65535, 0, 0, 1},       {100, 5, 64000, 65535},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.zerosBefore << " " << c.textLines << " " << c.zerosAfter << " "
                                        << c.lineCount);
        Bytes body(c.zerosBefore, 0);
        for (u32 k = 0; k < c.textLines; ++k) body.insert(body.end(), {'a', 'b', 'c', 0});
        body.insert(body.end(), c.zerosAfter, 0);
        const BodyView view = BodyOf(body);
        u32 end = 0;
        const u32 inBody = reference::LinesInsideBody(view, 0, c.lineCount, &end);
        std::vector<u8> text(kTextBufferSize, 0xCC);
        const ConvertedText got = ConvertEntryLines(c.lineCount, text.data(), view, 0);
        ASSERT_EQ(std::string(text.begin(), text.begin() + got.length), reference::Convert(c.lineCount, view, 0));
        if (!got.full) {
            EXPECT_EQ(got.linesInBody, inBody);
            EXPECT_EQ(got.end, end);
        }
        if (got.full) {
            // The lines looked at: those written and the one that did not fit.
            u32 lookedEnd = 0;
            const u16 looked = static_cast<u16>(std::min<u32>(c.lineCount, got.lines + 1));
            EXPECT_EQ(got.linesInBody, reference::LinesInsideBody(view, 0, looked, &lookedEnd));
            EXPECT_EQ(got.end, lookedEnd);
            u32 allEnd = 0;
            EXPECT_EQ(AllLinesInsideBody(got, view, c.lineCount, &allEnd), inBody);
            EXPECT_EQ(allEnd, end);
        }
        u32 countedEnd = 0;
        EXPECT_EQ(LinesInsideBody(view, 0, c.lineCount, &countedEnd), inBody);
        EXPECT_EQ(countedEnd, end);
    }
}
