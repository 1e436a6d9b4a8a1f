#pragma once
// Sixteen bytes at a time: which bytes a text loop must look at on its own,
// so that the plain runs between them go through whole. Each answer is a
// mask, bit k for byte k; a loop goes on by 16 while it is 0 (a branch that
// is nearly always taken, so the next load need not wait for this one) and
// takes std::countr_zero of it otherwise. With SSE2 (every x86-64) a few
// compares; elsewhere the same mask from two 64-bit words (the ...ByWords
// forms, also used by the tests).
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// What else FirstNonAscii stops at, or lets through.
enum class AsciiRun {
    Plain,      // printable ASCII only
    Lines,      // and the line feed: text split into lines
    JsonPlain,  // printable ASCII but the quote and the backslash
};

namespace ascii_words {

inline constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;
inline constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// The high bit of every byte of `word` that equals `b`, and nothing else.
inline std::uint64_t BytesEqual(std::uint64_t word, std::uint8_t b) {
    const std::uint64_t x = word ^ (kEveryByte * b);
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// The high bit of every byte of `word` below `n` (at most 0x80).
inline std::uint64_t BytesBelow(std::uint64_t word, std::uint8_t n) {
    return ~(((word & kLow7) + kEveryByte * (0x80 - n)) | word | kLow7);
}

// The high bits of `flags` (bytes 0..7) as bits 0..7.
inline unsigned GatherHighBits(std::uint64_t flags) {
    return static_cast<unsigned>(((flags >> 7) * 0x0102040810204080ull) >> 56);
}

inline unsigned MaskOfWords(const std::uint8_t* p, std::uint64_t (*flags)(std::uint64_t, int), int how) {
    std::uint64_t low, high;
    std::memcpy(&low, p, 8);
    std::memcpy(&high, p + 8, 8);
    return GatherHighBits(flags(low, how)) | (GatherHighBits(flags(high, how)) << 8);
}

inline std::uint64_t StoredLineStops(std::uint64_t w, int) {
    return BytesBelow(w, 0x20) | BytesEqual(w, '^') | BytesEqual(w, 0xFF);
}

inline std::uint64_t NonAscii(std::uint64_t w, int how) {
    const AsciiRun run = static_cast<AsciiRun>(how);
    std::uint64_t f = (w & kHighBits) | BytesBelow(w, 0x20) | BytesEqual(w, 0x7F);
    if (run == AsciiRun::Lines) f &= ~BytesEqual(w, '\n');
    if (run == AsciiRun::JsonPlain) f |= BytesEqual(w, '"') | BytesEqual(w, '\\');
    return f;
}

inline unsigned StoredLineStopsByWords(const std::uint8_t* p) { return MaskOfWords(p, StoredLineStops, 0); }

inline unsigned NonAsciiByWords(const std::uint8_t* p, AsciiRun run) {
    return MaskOfWords(p, NonAscii, static_cast<int>(run));
}

}  // namespace ascii_words

// The bytes among the 16 at `p` that a stored text line cannot copy as they
// stand: "^", 0xFF, and bytes below 0x20 (a zero byte ends the line).
inline unsigned StoredLineStops(const std::uint8_t* p) {
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i below20 = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v);
    const __m128i caret = _mm_cmpeq_epi8(v, _mm_set1_epi8('^'));
    const __m128i run = _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xFF)));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(below20, _mm_or_si128(caret, run))));
#else
    return ascii_words::StoredLineStopsByWords(p);
#endif
}

// The bytes among the 16 at `p` outside printable ASCII (0x20..0x7E, its
// own UTF-8 form), as `run` has it.
inline unsigned NonAsciiBytes(const std::uint8_t* p, AsciiRun run) {
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Signed, bytes from 0x80 on are below 0x20 too.
    __m128i found = _mm_or_si128(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20)), _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F)));
    if (run == AsciiRun::Lines) found = _mm_andnot_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), found);
    if (run == AsciiRun::JsonPlain)
        found = _mm_or_si128(found, _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')),
                                                 _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))));
    return static_cast<unsigned>(_mm_movemask_epi8(found));
#else
    return ascii_words::NonAsciiByWords(p, run);
#endif
}
