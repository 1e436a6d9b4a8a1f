#pragma once
// Inside the engine: what hits and batches take in memory, about, for the
// bounds on what waits to be taken.
#include <cstddef>
#include <string>

#include "search/guide_search.h"

// What the C library's heap takes for a block of `bytes`: its header, and
// a size rounded up to 16 bytes, 32 at least.
inline std::size_t MallocBytes(std::size_t bytes) {
    if (bytes == 0) return 0;
    const std::size_t chunk = (bytes + 8 + 15) & ~std::size_t{15};
    return chunk < 32 ? 32 : chunk;
}

// A string's own block, when its text is too long to live inside it.
inline std::size_t StringHeapBytes(const std::string& s) {
    return s.capacity() > 15 ? MallocBytes(s.capacity() + 1) : 0;
}

// A hit beyond the place it has in a vector.
inline std::size_t HitHeapBytes(const GuideSearchHit& h) {
    return StringHeapBytes(h.guide) + StringHeapBytes(h.text) + StringHeapBytes(h.entryFirstLine) +
           MallocBytes(h.matches.capacity() * sizeof(SearchMatch));
}

inline std::size_t HitBytes(const GuideSearchHit& h) { return sizeof(GuideSearchHit) + HitHeapBytes(h); }

// Chunks of hits go on when they hold this much, or less when the bound on
// what may wait is small: every thread keeps one chunk of its own being
// filled, and one chunk may pass a bound that has nothing waiting.
inline std::size_t ChunkBytesFor(std::size_t waitingBytesMax) {
    constexpr std::size_t kChunkBytesMax = 64u << 10;
    return waitingBytesMax / 16 < kChunkBytesMax ? waitingBytesMax / 16 : kChunkBytesMax;
}
