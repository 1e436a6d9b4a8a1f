#include "guide/guide_blocks.h"

#include <cstring>

#include "guide/guide_records.h"

namespace {

std::uint64_t BlockStart(std::uint64_t at) { return at & ~std::uint64_t{kReadBlockSize - 1}; }

}  // namespace

void ForgetBlocks(BlockCache& cache) {
    for (ReadBlock& block : cache.blocks) block.held = false;
    cache.lastUsed = 0;
}

const ReadBlock* HeldBlockAt(const BlockCache& cache, std::uint64_t at) {
    const std::uint64_t start = BlockStart(at);
    for (const ReadBlock& block : cache.blocks)
        if (block.held && block.start == start) return &block;
    return nullptr;
}

const ReadBlock& BlockAt(BlockCache& cache, RtFile file, std::uint64_t at) {
    if (const ReadBlock* held = HeldBlockAt(cache, at)) {
        cache.lastUsed = static_cast<u32>(held - cache.blocks);
        return *held;
    }
    const std::uint64_t start = BlockStart(at);
    const u32 slot = (cache.lastUsed + 1) % kReadBlockCount;
    ReadBlock& block = cache.blocks[slot];
    block.start = start;
    block.fill = static_cast<u32>(RtReadAt(file, start, block.bytes, kReadBlockSize));
    block.held = true;
    DecodeGuideBytes(block.bytes, block.fill);
    cache.lastUsed = slot;
    return block;
}

void DecodeGuideBytes(u8* bytes, std::size_t count) {
    constexpr std::uint64_t kKeyWord = 0x0101010101010101ull * kGuideXorKey;
    std::size_t i = 0;
    // Four words a round: a block takes a few thousand rounds. Each word is
    // copied on its own: a sanitizer build checks an 8-byte copy inline but
    // calls out for a 32-byte one; the compiler joins them as before.
    for (; i + 32 <= count; i += 32) {
        for (std::size_t k = 0; k < 32; k += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i + k, 8);
            word ^= kKeyWord;
            std::memcpy(bytes + i + k, &word, 8);
        }
    }
    for (; i < count; ++i) bytes[i] ^= kGuideXorKey;
}
