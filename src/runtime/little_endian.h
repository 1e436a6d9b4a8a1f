/*
 * Works byte by byte, so neither the alignment of `p` nor the byte order of the machine matters:
 * bytes 0x34, 0x12 load as 0x1234.
 */
#pragma once
// Explicit little-endian decoding and encoding of record fields.
#include "runtime/types.h"

inline u16 LoadU16(const u8* p) { return static_cast<u16>(p[0] | (p[1] << 8)); }

inline u32 LoadU32(const u8* p) {
    // Widened before shifting, so a top byte of 0x80 or more does not reach the sign bit of an
    // int.
    return static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) |
           (static_cast<u32>(p[2]) << 16) | (static_cast<u32>(p[3]) << 24);
}

inline void StoreU16(u8* p, u16 v) {
    p[0] = static_cast<u8>(v);
    p[1] = static_cast<u8>(v >> 8);
}

inline void StoreU32(u8* p, u32 v) {
    p[0] = static_cast<u8>(v);
    p[1] = static_cast<u8>(v >> 8);
    p[2] = static_cast<u8>(v >> 16);
    p[3] = static_cast<u8>(v >> 24);
}
