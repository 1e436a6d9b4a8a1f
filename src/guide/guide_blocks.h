#pragma once
// The decoded blocks a guide reader keeps: a guide file is fetched in
// 64 KiB blocks at offsets that are multiples of the block size, and every
// byte of a block is XOR-ed with 0x1A once, when it is fetched. A walk over
// many small entries then costs one read per block, not one per entry.
#include "runtime/file.h"

inline constexpr u32 kReadBlockSize = 64 * 1024;
inline constexpr u32 kReadBlockCount = 2;  // an entry spans at most two blocks

struct ReadBlock {
    std::uint64_t start;  // file offset of its first byte (a multiple of the size)
    u32 fill;             // bytes the file held there; fewer than the size: the file ends
    bool held;            // false: the slot holds nothing
    u8 bytes[kReadBlockSize];
};

struct BlockCache {
    ReadBlock blocks[kReadBlockCount];
    u32 lastUsed;  // slot of the block handed out last; the other one is replaced first
};

// Drops every block: the next look at the file reads it afresh.
void ForgetBlocks(BlockCache& cache);

// The block that holds file offset `at`, fetched from `file` when it is not
// held. A file that cannot be read gives a block with no bytes.
const ReadBlock& BlockAt(BlockCache& cache, RtFile file, std::uint64_t at);

// The block that holds `at` when it is held already; null otherwise.
const ReadBlock* HeldBlockAt(const BlockCache& cache, std::uint64_t at);

// XORs every byte of `bytes` with the guide key, a word at a time.
void DecodeGuideBytes(u8* bytes, std::size_t count);
