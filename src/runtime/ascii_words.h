#pragma once
// Eight bytes at a time: tests on a 64-bit word of text that say whether all
// of its bytes are plain characters, so that the text loops can take plain
// runs whole. Each test sets a byte's high bit where the byte is one looked
// for; the answer is exact for the word as a whole.
#include <cstdint>
#include <cstring>

inline constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

inline std::uint64_t LoadWord(const void* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    return word;
}

// Non-zero when some byte of `word` equals `b`.
inline std::uint64_t WordHasByte(std::uint64_t word, std::uint8_t b) {
    const std::uint64_t x = word ^ (kEveryByte * b);
    return (x - kEveryByte) & ~x & kHighBits;
}

// True when every byte of `word` lies in 0x20..0x7E.
inline bool PrintableAsciiWord(std::uint64_t word) {
    const std::uint64_t below20 = (word - kEveryByte * 0x20) & ~word;
    return ((word | below20) & kHighBits) == 0 && WordHasByte(word, 0x7F) == 0;
}
