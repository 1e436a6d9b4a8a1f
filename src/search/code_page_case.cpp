#include "search/code_page_case.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void FoldCodePageBytes(const CodePage& page, const u8* from, u8* to, std::size_t count) {
    const u8* fold = page.fold;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: below 0x80 only the capital ASCII letters
    // fold, and in every code page to their small forms, so they get them
    // at once; a group with a byte from 0x80 on goes through the table.
    const __m128i a = _mm_set1_epi8('A' - 1);
    const __m128i z = _mm_set1_epi8('Z' + 1);
    const __m128i bit = _mm_set1_epi8(0x20);
    for (; count - i >= 16; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        if (_mm_movemask_epi8(v) != 0) {
            for (int k = 0; k < 16; ++k) to[i + k] = fold[from[i + k]];
            continue;
        }
        const __m128i capital = _mm_and_si128(_mm_cmpgt_epi8(v, a), _mm_cmplt_epi8(v, z));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_or_si128(v, _mm_and_si128(capital, bit)));
    }
#endif
    for (; i < count; ++i) to[i] = fold[from[i]];
}
