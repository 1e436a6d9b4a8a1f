/*
 * Walks a stored line once, with i as the place in the stored bytes and n as the number of
 * characters shown so far, which is the column given to a mark. Codes move i by two or four bytes,
 * while n grows only by what they show. The walk stops at the line's end, at a code cut short or
 * at 256 shown characters.
 */
#include "view/line_attributes.h"

#include <algorithm>

namespace {

constexpr u8 UpperCase(u8 x) { return (x >= 'a' && x <= 'z') ? static_cast<u8>(x - 'a' + 'A') : x; }

}  // namespace

LineAttributes FindLineAttributes(BodyView body, u32 at, LineAttributeMark marks[kMaxLineAttributeMarks]) {
    LineAttributes found{0, 0};
    if (at >= body.size) return found;
    const u8* line = body.data + at;
    // As in ConvertStoredLine: the line ends at a zero byte, after 256
    // bytes, or at the end of the body; bytes past it read as zero.
    const u32 limit = std::min(body.size - at, kLineBufferSize);
    auto byteAt = [&](u32 k) -> u8 { return k < limit ? line[k] : 0; };
    auto mark = [&](u32 column, LineAttributeCode code, u8 colour) {
        if (found.count < kMaxLineAttributeMarks)
            marks[found.count++] = LineAttributeMark{static_cast<u16>(column), code, colour};
    };
    u32 n = 0;
    u32 i = 0;
    while (i < limit && n < kLineBufferSize) {
        const u8 b = line[i];
        if (b == 0) break;
        if (b != '^' && b != 0xFF) {
            ++n;
            ++i;
            continue;
        }
        const u8 x = byteAt(i + 1);
        if (x == 0) break;
        if (b == 0xFF) {
            // A run adds its count to the column, cut to the room left: at n = 250 a count of 20
            // gives 256, which ends the loop.
            n += std::min<u32>(x, kLineBufferSize - n);
            i += 2;
            continue;
        }
        const u8 upper = UpperCase(x);
        switch (upper) {
            case 'B': mark(n, LineAttributeCode::Bold, 0); break;
            case 'U': mark(n, LineAttributeCode::Underline, 0); break;
            case 'R': mark(n, LineAttributeCode::Reverse, 0); break;
            case 'N': mark(n, LineAttributeCode::Normal, 0); break;
            default: break;
        }
        if (upper != 'A' && upper != 'C') {
            // "^^" shows one character; the other two-byte codes show none.
            if (x == '^') ++n;
            i += 2;
            continue;
        }
        const u8 h1 = byteAt(i + 2);
        const u8 h2 = h1 == 0 ? 0 : byteAt(i + 3);
        // "^C41" gives 16 * 4 + 1 = 65. With the second digit missing, "^C4" gives 64 and still
        // counts as one character before the walk ends.
        const u8 value = static_cast<u8>(16 * HexDigitValue(h1) + HexDigitValue(h2));
        if (upper == 'C') {
            if (value == 0) break;  // the shown line ends here
            ++n;
        } else if (h2 != 0) {
            mark(n, LineAttributeCode::Colour, value);
        }
        if (h1 == 0 || h2 == 0) break;
        i += 4;
    }
    found.shownLength = n;
    return found;
}
