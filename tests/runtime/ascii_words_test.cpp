// The sixteen-bytes-at-a-time masks against a byte-by-byte reading, in both
// forms (SSE2 where the machine has it, and the two-word form), and the
// UTF-8 writers built on them against the plain table conversion.
#include "runtime/ascii_words.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/code_page.h"
#include "support/xorshift_random.h"

namespace {

using Check = bool (*)(std::uint8_t);

unsigned Expected(const std::uint8_t* p, Check found) {
    unsigned mask = 0;
    for (unsigned k = 0; k < 16; ++k)
        if (found(p[k])) mask |= 1u << k;
    return mask;
}

bool StoredLineStop(std::uint8_t b) { return b < 0x20 || b == '^' || b == 0xFF; }
bool NotAscii(std::uint8_t b) { return b < 0x20 || b >= 0x7F; }
bool NotAsciiLine(std::uint8_t b) { return NotAscii(b) && b != '\n'; }
bool NotJsonPlain(std::uint8_t b) { return NotAscii(b) || b == '"' || b == '\\'; }

using Random = XorShiftRandom;

// Bytes next to the edges the tests look at, and any byte.
std::uint8_t AnyByte(Random& rng) {
    static const std::uint8_t kEdges[] = {0x00, 0x01, 0x09, 0x0A, 0x0B, 0x1A, 0x1F, 0x20, 0x21, '"',
                                          '\\', '^', ']', '_', 0x7E, 0x7F, 0x80, 0x81, 0xFE, 0xFF};
    return (rng.Next() & 1) ? kEdges[rng.Next() % sizeof kEdges] : static_cast<std::uint8_t>(rng.Next());
}

}  // namespace

TEST(AsciiWords, MasksMatchAByteByByteReading) {
    Random rng{0xC0FFEEu};
    std::uint8_t bytes[16];
    for (int round = 0; round < 200000; ++round) {
        for (std::uint8_t& b : bytes) b = AnyByte(rng);
        const unsigned stops = Expected(bytes, StoredLineStop);
        ASSERT_EQ(StoredLineStops(bytes), stops);
        ASSERT_EQ(ascii_words::StoredLineStopsByWords(bytes), stops);
        struct Case {
            AsciiRun run;
            Check found;
        };
        for (const Case& c : {Case{AsciiRun::Plain, NotAscii}, Case{AsciiRun::Lines, NotAsciiLine},
                              Case{AsciiRun::JsonPlain, NotJsonPlain}}) {
            const unsigned others = Expected(bytes, c.found);
            ASSERT_EQ(NonAsciiBytes(bytes, c.run), others);
            ASSERT_EQ(ascii_words::NonAsciiByWords(bytes, c.run), others);
        }
    }
}

TEST(AsciiWords, Utf8AndJsonWritersMatchTheTableConversion) {
    Random rng{0x5EEDu};
    for (int round = 0; round < 20000; ++round) {
        const CodePage& page = *CodePages()[round % kCodePageCount];
        std::string bytes(rng.Next() % 80, '\0');
        // Mostly plain text, so that the runs of sixteen are taken too.
        for (char& c : bytes) c = (rng.Next() % 4) ? static_cast<char>('a' + rng.Next() % 26) : static_cast<char>(AnyByte(rng));
        std::string expected;
        for (char c : bytes) AppendUtf8(expected, CodePageToUnicode(page, static_cast<std::uint8_t>(c)));
        std::string out(3 * bytes.size() + 16, '#');
        ASSERT_EQ(std::string(out.data(), WriteCodePageAsUtf8(page, bytes, out.data())), expected) << page.number;

        // As text split into lines, a line feed stays one.
        std::string lines;
        for (char c : bytes) {
            if (c == '\n') lines += '\n';
            else AppendUtf8(lines, CodePageToUnicode(page, static_cast<std::uint8_t>(c)));
        }
        ASSERT_EQ(std::string(out.data(), WriteCodePageTextAsUtf8(page, bytes, out.data())), lines) << page.number;

        // Inside a JSON string, character by character.
        std::string json;
        for (char c : bytes) {
            if (c == '"' || c == '\\') json += '\\';
            if (c == '\0') json += "\\u0000";
            else if (c == '"' || c == '\\') json += c;
            else AppendUtf8(json, CodePageToUnicode(page, static_cast<std::uint8_t>(c)));
        }
        std::string jsonOut(6 * bytes.size() + 16, '#');
        ASSERT_EQ(std::string(jsonOut.data(), WriteCodePageAsJsonText(page, bytes, jsonOut.data())), json) << page.number;
    }
}
