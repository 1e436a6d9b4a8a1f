// Converting stored text lines to the text the pane imports.
#include "view/entry_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/guide_bytes.h"

namespace {

using std::string_literals::operator""s;

// Line buffers live in exactly sized heap blocks, so ASan reports any access
// outside the 256 bytes.
std::string Shown(const std::string& stored) {
    // The zero fill supplies the closing zero for stored text shorter than 256 bytes. Text of
    // exactly 256 bytes leaves no zero in the buffer, the case LineBufferWithoutZero relies on.
    std::vector<u8> line(kLineBufferSize, 0);
    std::memcpy(line.data(), stored.data(), std::min<std::size_t>(stored.size(), kLineBufferSize));
    // The 0xCC fill keeps a fresh buffer from looking like a finished line: ShownLineLength can
    // only find the end through a zero that ConvertLine wrote, or stop at 256 when the line is
    // full.
    std::vector<u8> shown(kLineBufferSize, 0xCC);
    ConvertLine(line.data(), shown.data());
    return std::string(shown.begin(), shown.begin() + ShownLineLength(shown.data()));
}

// The stored lines, each closed by its zero byte, as one body.
std::vector<u8> Body(const std::vector<std::string>& lines) {
    // Strings go in at full length, so one of more than 255 characters spans several line buffers
    // when it is read back.
    std::vector<u8> body;
    for (const std::string& l : lines) PutString(body, l);
    return body;
}

// Room behind the text buffer, so a small overrun changes a guard byte and is reported with its
// index.
constexpr std::size_t kGuard = 64;

// Converts into a 62000-byte text buffer followed by guard bytes that must
// stay untouched; returns the bytes counted, closing zero included.
std::string Convert(const std::vector<u8>& body, u16 lineCount, u32 firstLine = 0) {
    // Filling with 0xCC also means that the closing zero in the result must have been written by
    // the call.
    std::vector<u8> buffer(kTextBufferSize + kGuard, 0xCC);
    u16 count = ConvertEntryText(lineCount, buffer.data(), BodyOf(body), firstLine);
    EXPECT_LE(count, kTextBufferSize);
    for (std::size_t i = kTextBufferSize; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], 0xCC) << "wrote past the text buffer at " << i;
    // The string is cut by the returned count and not at the first zero, so the closing zero is
    // part of the result. That is why the expected texts end in "\0"s.
    return std::string(buffer.begin(), buffer.begin() + count);
}

// A line that shows as exactly 256 characters: 250 letters and a run of 6.
std::string FullLine() { return std::string(250, 'w') + "\xFF\x06"; }

}  // namespace

// Any byte other than 0-9 and A-F yields 0, so the result alone cannot tell a bad digit from '0'.
// Lower-case letters count as bad digits too.
TEST(HexDigitValue, UpperCaseHexOnly) {
    struct Case {
        u8 byte;
        u8 value;
    };
    // '/' and ':' are the neighbours of the digits, '@' and 'G' those of A to F, so a range check
    // that is off by one fails here.
    const Case cases[] = {
        {'0', 0},  {'1', 1}, {'9', 9}, {'A', 10}, {'B', 11}, {'F', 15}, {'a', 0},    {'c', 0},
        {'f', 0},  {'G', 0}, {'/', 0}, {':', 0},  {'@', 0},  {'`', 0},  {0x00, 0}, {0xFF, 0},
        {0xB0, 0}, {' ', 0},
    };
    for (const Case& c : cases) {
        // The cast makes the trace print the byte as a number; as a character, 0x00 or 0xFF would
        // be unreadable.
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(HexDigitValue(c.byte), c.value);
    }
}

TEST(ConvertLine, LineCodes) {
    struct Case {
        const char* name;
        std::string stored;
        std::string shown;
    };
    // Some literals are split, as in "\x04" "b", because a hex escape takes in every hex digit
    // that follows and would swallow the b. The s suffix keeps the bytes after an embedded zero.
    // In "^C4a" the a counts as 0, so the code is 4 * 16 + 0 = 0x40, which is '@'. In "\xFF\x5E"
    // the second byte is a count of 94, although it is also the code of '^'. Characters made by a
    // code are not read again: "^C5EC41" shows "^C41".
    const Case cases[] = {
        {"plain", "Plain text.", "Plain text."},
        {"empty", "", ""},
        // Runs of spaces.
        {"run of four", "a\xFF\x04" "b", "a    b"},
        {"run of zero is the line's end", "x\xFF\x00y"s, "x"},
        {"run of three", "\xFF\x03", "   "},
        {"count is not a code", "\xFF\x5E" "A", std::string(94, ' ') + "A"},
        {"run without count", "a\xFF", "a"},
        // Character codes.
        {"lower-case c", "^c41", "A"},
        {"upper-case C", "^C41", "A"},
        {"lower-case digit is 0", "^C4a", "@"},
        {"tab code", "^C09", " "},
        {"line feed code", "^C0A", " "},
        {"0x1A code", "^C1A", " "},
        {"code 0 ends the line", "ab^C00cd", "ab"},
        {"code 0 first", "^C00x", ""},
        {"code FF is a character", "^CFFx", "\xFFx"},
        {"code ^ is a character", "^C5EC41", "^C41"},
        {"digits taken whatever they are", "^CG1x", "\x01x"},
        {"a caret as a digit", "^C^1x", "\x01x"},
        // Fewer than two bytes after the C: the missing digit is 0.
        {"C last", "x^C", "x"},
        {"c last", "x^c", "x"},
        {"one digit left", "x^C4", "x@"},
        {"one digit gives zero", "x^C0", "x"},
        // Other codes.
        {"caret caret", "^^", "^"},
        {"four carets", "^^^^", "^^"},
        {"caret caret then C", "^^C41", "^C41"},
        {"unknown letter", "a^Xb", "ab"},
        {"unknown digit", "a^7b", "ab"},
        {"caret last", "a^", "a"},
        {"attribute skips two", "^A12x", "x"},
        {"lower-case attribute", "^a^^x", "x"},
        {"attribute skips a run byte", "^A\xFF\x05x", "x"},
        {"attribute at the end", "y^A1", "y"},
        {"attribute without bytes", "y^A", "y"},
        {"B", "x^By", "xy"},
        {"b", "x^by", "xy"},
        {"N", "x^Ny", "xy"},
        {"n", "x^ny", "xy"},
        {"U", "x^Uy", "xy"},
        {"u", "x^uy", "xy"},
        {"R", "x^Ry", "xy"},
        {"r", "x^ry", "xy"},
        {"caret then run byte", "^\xFF\x05", "\x05"},
        // Bytes shown as spaces.
        {"tab", "a\tb", "a b"},
        {"line feed", "a\nb", "a b"},
        {"0x1A", "a\x1A" "b", "a b"},
        {"other control bytes stay", "a\x01\x0D\x1B" "b", "a\x01\x0D\x1B" "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Shown(c.stored), c.shown);
    }
}

TEST(ConvertLine, ShowsAtMost256Characters) {
    struct Case {
        const char* name;
        std::string stored;
        std::string shown;
    };
    // The limit applies to shown characters, not stored bytes. 0xFF and 0x2D ask for 255 + 45 =
    // 300 spaces and 256 appear. After "ab" the runs may add only 254, and "cd" is dropped. In the
    // third case 254 spaces and the a make 255, so the A from ^C41 is the last to fit and the b is
    // lost.
    const Case cases[] = {
        {"runs of 300", "\xFF\xFF\xFF\x2D", std::string(256, ' ')},
        {"run across the limit", "ab\xFF\xFF\xFF\xFF" "cd", "ab" + std::string(254, ' ')},
        {"code as the 256th", "\xFF\xFE" "a^C41b", std::string(254, ' ') + "aA"},
        {"exactly 256", FullLine(), std::string(250, 'w') + std::string(6, ' ')},
        {"255 plain", std::string(255, 'p'), std::string(255, 'p')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Shown(c.stored), c.shown);
    }
}

// With no zero in the buffer, reading has to end at byte 256 even in the middle of a code. A cut
// code then gives the same result as one followed by the closing zero.
TEST(ConvertLine, LineBufferWithoutZero) {
    struct Case {
        const char* name;
        std::string last;  // the end of a 256-byte line that holds no zero
        std::string shownEnd;
    };
    const Case cases[] = {
        {"plain", "xyz", "xyz"},
        {"code cut after C", "x^C", "x"},
        {"code cut after one digit", "x^C4", "x@"},
        {"run without count", "x\xFF", "x"},
        {"attribute cut", "x^A1", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The padding goes in front so that the tail ends on the buffer's last byte. For "x^C4"
        // that is 252 letters, with the only digit at index 255.
        std::string stored = std::string(kLineBufferSize - c.last.size(), 'm') + c.last;
        ASSERT_EQ(stored.size(), kLineBufferSize);
        std::string shown = Shown(stored);
        EXPECT_EQ(shown, std::string(kLineBufferSize - c.last.size(), 'm') + c.shownEnd);
    }
}

TEST(CopyLine, StopsAfterZeroOr256Bytes) {
    std::vector<u8> body = Body({"ab", "", std::string(300, 'z')});
    std::vector<u8> line(kLineBufferSize, 0xCC);
    BodyView view = BodyOf(body);
    EXPECT_EQ(CopyLine(view, 0, line.data()), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(line.data())), "ab");
    EXPECT_EQ(CopyLine(view, 3, line.data()), 1u);
    EXPECT_EQ(line[0], 0);
    // A full buffer has no room for a zero, so the copy is compared by its range and not as a C
    // string. The next call picks up the remaining 44 letters and their zero, 45 bytes.
    EXPECT_EQ(CopyLine(view, 4, line.data()), 256u);
    EXPECT_EQ(std::string(line.begin(), line.end()), std::string(256, 'z'));
    EXPECT_EQ(CopyLine(view, 4 + 256, line.data()), 45u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(line.data())), std::string(44, 'z'));
    // Past the body: one zero byte, as if zeros followed it.
    EXPECT_EQ(CopyLine(view, static_cast<u32>(body.size()), line.data()), 1u);
    EXPECT_EQ(line[0], 0);
    // Adding a line's 256 bytes to this offset in 32 bits would wrap round to 0xF0, inside the
    // body, so the bounds check must not depend on such a sum.
    EXPECT_EQ(CopyLine(view, 0xFFFFFFF0u, line.data()), 1u);

    std::vector<u8> open = {'o', 'p', 'e', 'n'};  // no zero at the end
    // Three letters are left from offset 1, yet 4 is returned: the missing zero is counted as if
    // it were stored, which puts the next offset past the end of the body.
    EXPECT_EQ(CopyLine(BodyOf(open), 1, line.data()), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(line.data())), "pen");
}

TEST(ConvertEntryText, Texts) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        u16 lineCount;
        std::string text;
    };
    // Each counted line gives its characters and a line feed, and one zero closes the text. Stored
    // lines are split at their zero bytes before codes are read, so in "x\xFF" the line's own zero
    // serves as the run count and "y" still starts a new line. With 300 characters, the two
    // counted lines are the pieces of 256 and 44, and "z" is not reached.
    const Case cases[] = {
        {"two lines", {"a", "b"}, 2, "a\nb\n\0"s},
        {"no lines", {}, 0, "\0"s},
        {"count 0 ignores the body", {"a", "b"}, 0, "\0"s},
        {"empty lines", {"", "", ""}, 3, "\n\n\n\0"s},
        {"codes", {"a\xFF\x04" "b", "^C41^Bz"}, 2, "a    b\nAz\n\0"s},
        {"run count 0 ends the stored line", {"x\xFF", "y"}, 2, "x\ny\n\0"s},
        {"code 0 ends only its line", {"ab^C00cd", "next"}, 2, "ab\nnext\n\0"s},
        {"fewer lines counted than stored", {"one", "two", "three"}, 2, "one\ntwo\n\0"s},
        {"more lines counted than stored", {"one"}, 3, "one\n\n\n\0"s},
        {"255 characters", {std::string(255, 'c'), "d"}, 2, std::string(255, 'c') + "\nd\n\0"s},
        // A 256-byte stored line: its zero byte becomes an empty line, and the
        // last counted line is not reached.
        {"256 characters", {std::string(256, 'x'), "next", "last"}, 3,
         std::string(256, 'x') + "\n\nnext\n\0"s},
        {"300 characters", {std::string(300, 'y'), "z"}, 2,
         std::string(256, 'y') + "\n" + std::string(44, 'y') + "\n\0"s},
        {"runs of 300 spaces", {"\xFF\xFF\xFF\x2D", "e"}, 2, std::string(256, ' ') + "\ne\n\0"s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Convert(Body(c.lines), c.lineCount), c.text);
    }
}

TEST(ConvertEntryText, TwoLinesGiveFiveBytes) {
    std::vector<u8> body = Body({"a", "b"});
    std::vector<u8> text(kTextBufferSize, 0xCC);
    ASSERT_EQ(ConvertEntryText(2, text.data(), BodyOf(body), 0), 5);
    EXPECT_EQ(std::vector<u8>(text.begin(), text.begin() + 5), (std::vector<u8>{0x61, 0x0A, 0x62, 0x0A, 0x00}));
    // The same buffer is used again, so the 'a' left by the first call must be overwritten by the
    // closing zero.
    ASSERT_EQ(ConvertEntryText(0, text.data(), BodyOf(body), 0), 1);
    EXPECT_EQ(text[0], 0x00);
}

TEST(ConvertEntryText, StartsAtTheFirstLineOffset) {
    // A short entry's lines follow its 6-byte items.
    std::vector<u8> body(12, 0x41);
    // Twelve bytes stand for two items. "first" and its zero take 6 more, so the second line
    // starts at 12 + 6 = 18.
    std::vector<u8> lines = Body({"first", "second"});
    body.insert(body.end(), lines.begin(), lines.end());
    EXPECT_EQ(Convert(body, 2, 12), "first\nsecond\n\0"s);
    EXPECT_EQ(Convert(body, 1, 12 + 6), "second\n\0"s);
}

TEST(ConvertEntryText, BodyEndingInsideALine) {
    // The first line uses 2 bytes and the second runs from offset 2 to the end. The third starts
    // past the body and is empty, but still gets its line feed.
    std::vector<u8> body = {'a', 0, 'b', 'c'};  // "bc" runs to the end of the body
    EXPECT_EQ(Convert(body, 3), "a\nbc\n\n\0"s);
    std::vector<u8> codeAtEnd = {'x', '^', 'C', '4'};
    EXPECT_EQ(Convert(codeAtEnd, 1), "x@\n\0"s);
    std::vector<u8> runAtEnd = {'x', 0xFF};
    EXPECT_EQ(Convert(runAtEnd, 1), "x\n\0"s);
    EXPECT_EQ(Convert({}, 2), "\n\n\0"s);
}

TEST(ConvertEntryText, KeepsOnlyWholeLinesThatFitTheBuffer) {
    // 241 lines of 256 characters take 241 * 257 = 61937 bytes; a line of k
    // characters still fits when 61937 + k + 1 (line feed) + 1 (zero) <= 62000.
    const std::size_t fullLines = 241;
    const std::string full = std::string(250, 'w') + std::string(6, ' ');
    std::string prefix;
    for (std::size_t i = 0; i < fullLines; ++i) prefix += full + "\n";
    ASSERT_EQ(prefix.size(), 61937u);

    struct Case {
        const char* name;
        std::vector<std::string> tail;  // stored lines after the full ones
        std::string textTail;           // text after the prefix, zero included
    };
    // 61 letters give 61937 + 61 + 1 + 1 = 62000, and 62 give one too many. The short lines take 2
    // + 2 + 58 = 62 bytes with their line feeds, which the zero again brings to 62000. Once a line
    // is dropped the text ends, even if a later one would fit.
    const Case cases[] = {
        {"fills the buffer exactly", {std::string(61, 'k')}, std::string(61, 'k') + "\n\0"s},
        {"one byte too long", {std::string(62, 'k')}, "\0"s},
        {"lines after a dropped one are dropped", {std::string(62, 'k'), "", "s"}, "\0"s},
        {"short lines still fit", {"a", "b", std::string(57, 'c')}, "a\nb\n" + std::string(57, 'c') + "\n\0"s},
        {"a 256-character line does not fit", {FullLine(), ""}, "\0"s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines(fullLines, FullLine());
        lines.insert(lines.end(), c.tail.begin(), c.tail.end());
        std::string text = Convert(Body(lines), static_cast<u16>(lines.size()));
        // substr throws when its start lies past the end, so a text that is too short has to stop
        // the test here.
        ASSERT_GE(text.size(), prefix.size());
        EXPECT_EQ(text.substr(0, prefix.size()), prefix);
        EXPECT_EQ(text.substr(prefix.size()), c.textTail);
    }
}

TEST(ConvertEntryText, ManyEmptyLinesStopAtTheBufferSize) {
    // With no body, each of the 65535 counted lines is a lone line feed. 61999 of them fit and the
    // last byte is kept for the zero.
    std::string text = Convert({}, 0xFFFF);
    ASSERT_EQ(text.size(), kTextBufferSize);
    EXPECT_EQ(text, std::string(kTextBufferSize - 1, '\n') + "\0"s);
}

TEST(ConvertEntryText, LongRunsNeverPassTheBuffer) {
    // Every stored line of 4 bytes expands to 256 characters.
    std::vector<std::string> lines(2000, "\xFF\xFF\xFF\xFF");
    std::string text = Convert(Body(lines), 2000);
    // 241 lines take 61937 bytes and the zero makes 61938. Another line would bring the total to
    // 62195, over the limit.
    EXPECT_EQ(text.size(), 241u * 257 + 1);
    EXPECT_EQ(text.back(), '\0');
}
