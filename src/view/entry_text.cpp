#include "view/entry_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "runtime/ascii_words.h"

namespace {

// What a stored byte of a text line starts.
enum StoredKind : u8 { kPlainByte, kCodeByte, kRunByte, kEndByte };

constexpr std::array<u8, 256> kStoredKind = [] {
    std::array<u8, 256> t{};
    t[0] = kEndByte;
    t['^'] = kCodeByte;
    t[0xFF] = kRunByte;
    return t;
}();

// The byte a character is shown as: tab, line feed and 0x1A as spaces.
constexpr std::array<u8, 256> kShownByte = [] {
    std::array<u8, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = static_cast<u8>(b);
    t[0x09] = t[0x0A] = t[0x1A] = ' ';
    return t;
}();

constexpr u8 UpperCase(u8 x) { return (x >= 'a' && x <= 'z') ? static_cast<u8>(x - 'a' + 'A') : x; }

}  // namespace

u8 HexDigitValue(u8 byte) {
    if (byte >= '0' && byte <= '9') return static_cast<u8>(byte - '0');
    if (byte >= 'A' && byte <= 'F') return static_cast<u8>(byte - 'A' + 10);
    return 0;
}

u32 ShownLineLength(const u8 shown[kLineBufferSize]) {
    const void* zero = std::memchr(shown, 0, kLineBufferSize);
    return zero ? static_cast<u32>(static_cast<const u8*>(zero) - shown) : kLineBufferSize;
}

StoredLineSpan MeasureStoredLine(BodyView body, u32 at) {
    if (at >= body.size) return StoredLineSpan{0, 1};
    const u32 left = body.size - at;
    const u32 scanned = std::min(left, kLineBufferSize);
    const void* zero = std::memchr(body.data + at, 0, scanned);
    if (zero != nullptr) {
        const u32 length = static_cast<u32>(static_cast<const u8*>(zero) - (body.data + at));
        return StoredLineSpan{length, length + 1};
    }
    if (scanned == kLineBufferSize) return StoredLineSpan{kLineBufferSize, kLineBufferSize};
    return StoredLineSpan{left, left + 1};  // the zero byte that follows the body
}

u32 ZeroRunLength(const u8* bytes, u32 most) {
    u32 n = 0;
    for (std::uint64_t word; most - n >= 8; n += 8) {
        std::memcpy(&word, bytes + n, 8);
        if (word != 0) break;
    }
    while (n < most && bytes[n] == 0) ++n;
    return n;
}

u32 CopyLine(BodyView body, u32 at, u8 line[kLineBufferSize]) {
    const StoredLineSpan stored = MeasureStoredLine(body, at);
    if (stored.length > 0) std::memcpy(line, body.data + at, stored.length);
    if (stored.length < kLineBufferSize) line[stored.length] = 0;
    return stored.consumed;
}

ShownLine ConvertStoredLine(BodyView body, u32 at, u8* shown) {
    if (at >= body.size) return ShownLine{0, 1};
    const u8* line = body.data + at;
    const u32 left = body.size - at;
    const u32 limit = std::min(left, kLineBufferSize);
    // The line ends at a zero byte, after 256 bytes, or at the end of the
    // body, which a zero byte follows as far as the line is concerned.
    const u32 cutEnd = limit == kLineBufferSize ? kLineBufferSize : limit + 1;
    auto consumedTo = [&](u32 zero) { return zero < limit ? zero + 1 : cutEnd; };
    auto consumedFrom = [&](u32 k) {
        const void* zero = std::memchr(line + k, 0, limit - k);
        return zero ? static_cast<u32>(static_cast<const u8*>(zero) - line) + 1 : cutEnd;
    };
    auto byteAt = [&](u32 k) -> u8 { return k < limit ? line[k] : 0; };

    u32 n = 0;
    u32 i = 0;
    for (;;) {
        // Plain bytes, most of a line, go through sixteen at a time up to the
        // first "^", 0xFF or byte below 0x20 (a zero byte, one shown as a
        // space, or a graphic one that goes through the table). Bytes are
        // read anywhere inside the body; a run stops at the line's end.
        if (left - i >= 16 && kLineBufferSize - n >= 16) {
            const u32 room = std::min(left - i, kLineBufferSize - n) - 15;
            const u32 start = i;
            const u32 chunksEnd = std::min(limit, i + room);
            while (i < chunksEnd) {
                const unsigned stops = StoredLineStops(line + i);
                std::memcpy(shown + n + (i - start), line + i, 16);  // past the stop is written over
                if (stops == 0) {
                    i += 16;
                    continue;
                }
                i += static_cast<u32>(std::countr_zero(stops));
                break;
            }
            i = std::min(i, limit);
            n += i - start;
        }
        if (i >= limit) return ShownLine{n, cutEnd};
        const u8 b = line[i];
        if (b == 0) return ShownLine{n, i + 1};
        // 256 characters shown: the rest of the line only takes up bytes.
        if (n >= kLineBufferSize) return ShownLine{n, consumedFrom(i)};
        if (kStoredKind[b] == kPlainByte) {
            shown[n++] = kShownByte[b];
            ++i;
            continue;
        }

        const u8 x = byteAt(i + 1);
        if (x == 0) return ShownLine{n, consumedTo(i + 1)};  // nothing after the code byte
        if (b == 0xFF) {
            const u32 spaces = std::min<u32>(x, kLineBufferSize - n);
            std::memset(shown + n, ' ', spaces);
            n += spaces;
            i += 2;
            continue;
        }
        // b is "^".
        const u8 upper = UpperCase(x);
        if (upper != 'A' && upper != 'C') {
            if (x == '^') shown[n++] = '^';  // B, N, U, R and any other byte show nothing
            i += 2;
            continue;
        }
        // Two more bytes; past the line's end they are zeros.
        const u8 h1 = byteAt(i + 2);
        const u8 h2 = h1 == 0 ? 0 : byteAt(i + 3);
        const u32 endsAt = h1 == 0 ? i + 2 : h2 == 0 ? i + 3 : 0;
        bool shownEnds = false;
        if (upper == 'C') {
            const u8 code = static_cast<u8>(16 * HexDigitValue(h1) + HexDigitValue(h2));
            if (code == 0) shownEnds = true;  // the shown line ends here
            else shown[n++] = kShownByte[code];
        }
        if (endsAt != 0) return ShownLine{n, consumedTo(endsAt)};
        if (shownEnds) return ShownLine{n, consumedFrom(i + 4)};
        i += 4;
    }
}

void ConvertLine(const u8 line[kLineBufferSize], u8 shown[kLineBufferSize]) {
    const u32 n = ConvertStoredLine(BodyView{line, kLineBufferSize}, 0, shown).length;
    if (n < kLineBufferSize) shown[n] = 0;
}

ConvertedText ConvertEntryLines(u16 lineCount, u8* destination, BodyView body, u32 firstLine) {
    // Near the end of the buffer a line is shown into `scratch` first: only
    // a whole line, with its line feed and the closing zero, may go in.
    u8 scratch[kLineBufferSize];
    constexpr u32 kRoomForAnyLine = kLineBufferSize + 2;
    ConvertedText result{0, 0, 0, 0, false};
    u32 out = 0;
    u32 src = firstLine;
    for (u32 k = 0; k < lineCount; ++k) {
        if (src >= body.size) {
            // Every line from here on starts past the body: empty ones, as
            // many as fit with their line feeds and the closing zero.
            const u32 empty = std::min<u32>(lineCount - k, kTextBufferSize - 1 - out);
            std::memset(destination + out, 0x0A, empty);
            out += empty;
            result.lines += empty;
            result.full = empty < lineCount - k;
            break;
        }
        if (body.data[src] == 0) {
            // Empty lines, common enough to skip the conversion for, and
            // taken a run at a time: a body padded with zero bytes holds
            // tens of thousands of them.
            const u32 empty = ZeroRunLength(body.data + src, std::min<u32>(body.size - src, lineCount - k));
            const u32 fit = std::min<u32>(empty, kTextBufferSize - 1 - out);
            std::memset(destination + out, 0x0A, fit);
            out += fit;
            src += fit;
            result.lines += fit;
            result.linesInBody += fit;
            if (fit < empty) {
                // The next one was looked at and did not fit.
                ++result.linesInBody;
                ++src;
                result.full = true;
                break;
            }
            k += fit - 1;
            continue;
        }
        ++result.linesInBody;
        const bool roomy = kTextBufferSize - out >= kRoomForAnyLine;
        u8* shown = roomy ? destination + out : scratch;
        const ShownLine line = ConvertStoredLine(body, src, shown);
        src += line.consumed;
        if (out + line.length + 2 > kTextBufferSize) {
            result.full = true;
            break;
        }
        if (!roomy) std::memcpy(destination + out, scratch, line.length);
        out += line.length;
        destination[out++] = 0x0A;
        ++result.lines;
    }
    destination[out++] = 0;
    result.length = static_cast<u16>(out);
    result.end = src;
    return result;
}

u16 ConvertEntryText(u16 lineCount, u8* destination, BodyView body, u32 firstLine) {
    return ConvertEntryLines(lineCount, destination, body, firstLine).length;
}
