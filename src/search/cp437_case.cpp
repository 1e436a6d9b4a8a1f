#include "search/cp437_case.h"

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// (capital, small) byte pairs of code page 437 beyond ASCII.
constexpr u8 kCasePairs[][2] = {
    {0x80, 0x87},  // Ç ç
    {0x9A, 0x81},  // Ü ü
    {0x90, 0x82},  // É é
    {0x8E, 0x84},  // Ä ä
    {0x8F, 0x86},  // Å å
    {0x92, 0x91},  // Æ æ
    {0x99, 0x94},  // Ö ö
    {0xA5, 0xA4},  // Ñ ñ
    {0xE4, 0xE5},  // Σ σ
    {0xE8, 0xED},  // Φ φ
};

constexpr std::array<u8, 256> kFold = [] {
    std::array<u8, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = static_cast<u8>(b);
    for (int b = 'A'; b <= 'Z'; ++b) t[b] = static_cast<u8>(b + 0x20);
    for (const auto& pair : kCasePairs) t[pair[0]] = pair[1];
    return t;
}();

constexpr std::array<bool, 256> kWord = [] {
    std::array<bool, 256> t{};
    for (int b = '0'; b <= '9'; ++b) t[b] = true;
    for (int b = 'A'; b <= 'Z'; ++b) t[b] = t[b + 0x20] = true;
    t['_'] = true;
    for (int b = 0x80; b <= 0x9A; ++b) t[b] = true;  // Ç ü é â ä à å ç ê ë è ï î ì Ä Å É æ Æ ô ö ò û ù ÿ Ö Ü
    t[0x9F] = true;                                   // ƒ
    for (int b = 0xA0; b <= 0xA7; ++b) t[b] = true;  // á í ó ú ñ Ñ ª º
    for (int b = 0xE0; b <= 0xEB; ++b) t[b] = true;  // α ß Γ π Σ σ µ τ Φ Θ Ω δ
    t[0xED] = t[0xEE] = true;                         // φ ε
    t[0xFC] = true;                                   // ⁿ
    return t;
}();

}  // namespace

u8 FoldCp437(u8 byte) { return kFold[byte]; }

bool IsCp437WordByte(u8 byte) { return kWord[byte]; }

void FoldCp437Bytes(const u8* from, u8* to, std::size_t count) {
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: the capital ASCII letters get their small
    // form at once; a group with a byte from 0x80 on goes through the table.
    const __m128i a = _mm_set1_epi8('A' - 1);
    const __m128i z = _mm_set1_epi8('Z' + 1);
    const __m128i bit = _mm_set1_epi8(0x20);
    for (; count - i >= 16; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        if (_mm_movemask_epi8(v) != 0) {
            for (int k = 0; k < 16; ++k) to[i + k] = kFold[from[i + k]];
            continue;
        }
        const __m128i capital = _mm_and_si128(_mm_cmpgt_epi8(v, a), _mm_cmplt_epi8(v, z));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_or_si128(v, _mm_and_si128(capital, bit)));
    }
#endif
    for (; i < count; ++i) to[i] = kFold[from[i]];
}
