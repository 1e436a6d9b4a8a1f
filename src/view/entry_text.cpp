#include "view/entry_text.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// What a stored byte of a text line starts.
enum StoredKind : u8 { kPlainByte, kCodeByte, kRunByte };

constexpr std::array<u8, 256> kStoredKind = [] {
    std::array<u8, 256> t{};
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

u32 CopyLine(BodyView body, u32 at, u8 line[kLineBufferSize]) {
    const StoredLineSpan stored = MeasureStoredLine(body, at);
    if (stored.length > 0) std::memcpy(line, body.data + at, stored.length);
    if (stored.length < kLineBufferSize) line[stored.length] = 0;
    return stored.consumed;
}

u32 ConvertStoredLine(const u8* line, u32 length, u8* shown) {
    auto at = [&](u32 k) -> u8 { return k < length ? line[k] : 0; };
    u32 n = 0;
    u32 i = 0;
    while (i < length && n < kLineBufferSize) {
        const u8 b = line[i];
        switch (kStoredKind[b]) {
            case kPlainByte:
                shown[n++] = kShownByte[b];
                ++i;
                break;
            case kRunByte: {
                const u32 spaces = std::min<u32>(at(i + 1), kLineBufferSize - n);
                std::memset(shown + n, ' ', spaces);
                n += spaces;
                i += 2;
                break;
            }
            case kCodeByte: {
                const u8 x = at(i + 1);
                switch (UpperCase(x)) {
                    case 'A':  // and the two bytes after it
                        i += 4;
                        break;
                    case 'B':
                    case 'N':
                    case 'U':
                    case 'R':
                        i += 2;
                        break;
                    case 'C': {
                        const u8 code = static_cast<u8>(16 * HexDigitValue(at(i + 2)) + HexDigitValue(at(i + 3)));
                        if (code == 0) return n;  // the shown line ends here
                        shown[n++] = kShownByte[code];
                        i += 4;
                        break;
                    }
                    default:
                        if (x == '^') shown[n++] = '^';
                        i += 2;
                        break;
                }
                break;
            }
        }
    }
    return n;
}

void ConvertLine(const u8 line[kLineBufferSize], u8 shown[kLineBufferSize]) {
    const u32 n = ConvertStoredLine(line, ShownLineLength(line), shown);
    if (n < kLineBufferSize) shown[n] = 0;
}

u16 ConvertEntryText(u16 lineCount, u8* destination, BodyView body, u32 firstLine) {
    // Near the end of the buffer a line is shown into `scratch` first: only
    // a whole line, with its line feed and the closing zero, may go in.
    u8 scratch[kLineBufferSize];
    constexpr u32 kRoomForAnyLine = kLineBufferSize + 2;
    u32 out = 0;
    u32 src = firstLine;
    for (u32 k = 0; k < lineCount; ++k) {
        if (src >= body.size) {
            // Every line from here on starts past the body: empty ones, as
            // many as fit with their line feeds and the closing zero.
            const u32 empty = std::min<u32>(lineCount - k, kTextBufferSize - 1 - out);
            std::memset(destination + out, 0x0A, empty);
            out += empty;
            break;
        }
        const StoredLineSpan stored = MeasureStoredLine(body, src);
        const bool roomy = kTextBufferSize - out >= kRoomForAnyLine;
        u8* shown = roomy ? destination + out : scratch;
        const u32 length = ConvertStoredLine(body.data + src, stored.length, shown);
        src += stored.consumed;
        if (out + length + 2 > kTextBufferSize) break;
        if (!roomy) std::memcpy(destination + out, scratch, length);
        out += length;
        destination[out++] = 0x0A;
    }
    destination[out++] = 0;
    return static_cast<u16>(out);
}
