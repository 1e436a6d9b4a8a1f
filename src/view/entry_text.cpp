#include "view/entry_text.h"

#include <cstring>

namespace {

// Builds one shown line; characters beyond 256 are dropped.
struct ShownLine {
    u8* bytes;
    u32 count;

    void Emit(u8 y) {
        if (count >= kLineBufferSize) return;
        if (y == 0x09 || y == 0x0A || y == 0x1A) y = ' ';
        bytes[count++] = y;
    }
};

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

u32 CopyLine(BodyView body, u32 at, u8 line[kLineBufferSize]) {
    u32 copied = 0;
    while (copied < kLineBufferSize) {
        u8 b = BodyByte(body, std::uint64_t{at} + copied);
        line[copied++] = b;
        if (b == 0) break;
    }
    return copied;
}

void ConvertLine(const u8 line[kLineBufferSize], u8 shown[kLineBufferSize]) {
    const u32 len = ShownLineLength(line);
    // A code at the end of the line takes only the bytes that remain; the
    // missing ones read as 0.
    auto at = [&](u32 i) -> u8 { return i < len ? line[i] : 0; };
    ShownLine out{shown, 0};
    u32 i = 0;
    while (i < len) {
        u8 b = line[i];
        if (b == '^') {
            ++i;
            u8 x = at(i);
            u8 upper = (x >= 'a' && x <= 'z') ? static_cast<u8>(x - 'a' + 'A') : x;
            switch (upper) {
                case 'A':
                    i += 2;
                    break;
                case 'B':
                case 'N':
                case 'U':
                case 'R':
                    break;
                case 'C': {
                    ++i;
                    u8 h = static_cast<u8>(16 * HexDigitValue(at(i)));
                    ++i;
                    h = static_cast<u8>(h + HexDigitValue(at(i)));
                    out.Emit(h);
                    break;
                }
                default:
                    if (x == '^') out.Emit('^');
                    break;
            }
        } else if (b == 0xFF) {
            ++i;
            for (u32 n = at(i); n > 0; --n) out.Emit(' ');
        } else {
            out.Emit(b);
        }
        ++i;
    }
    if (out.count < kLineBufferSize) shown[out.count] = 0;
}

u16 ConvertEntryText(u16 lineCount, u8* destination, BodyView body, u32 firstLine) {
    u8 line[kLineBufferSize];
    u8 shown[kLineBufferSize];
    u32 out = 0;
    u32 src = firstLine;
    for (u32 k = 0; k < lineCount; ++k) {
        src += CopyLine(body, src, line);
        ConvertLine(line, shown);
        u32 length = ShownLineLength(shown);
        // The line, its line feed and the closing zero must still fit.
        if (out + length + 2 > kTextBufferSize) break;
        std::memcpy(destination + out, shown, length);
        out += length;
        destination[out++] = 0x0A;
    }
    destination[out++] = 0;
    return static_cast<u16>(out);
}
