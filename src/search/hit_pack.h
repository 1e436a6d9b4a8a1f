#pragma once
// Inside the engine: hits as the searchers make them (views of their lines),
// and hits packed one after another into a block of bytes while they wait:
// one block for many hits rather than blocks of their own, which the
// threads of a run would make and free in one another's heaps.
//
// A packed hit: u32 entry, u32 line, u16 text length, u16 first-line length,
// u16 match count, u16 flags (1: context), the text, the first line, and each
// match as u16 start and u16 length (a shown line has at most 256 characters).
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "search/guide_search.h"

struct HitRecord {
    u32 entry = 0;
    u32 line = 0;
    std::string_view text;
    const std::vector<SearchMatch>* matches = nullptr;
    std::string_view firstLine;  // empty for lean hits
    const CodePage* page = nullptr;  // of the guide; not packed (a batch or chunk is of one guide)
    bool context = false;            // a line of context, not a selected one
};

using PackedBytes = std::vector<u8>;

inline constexpr std::size_t kPackedHitHead = 16;
inline constexpr u16 kPackedContext = 1;

inline std::size_t PackedHitBytes(const HitRecord& hit) {
    return kPackedHitHead + hit.text.size() + hit.firstLine.size() + 4 * hit.matches->size();
}

// Blocks for packed hits, all of one size, given back for any thread to use
// again: the heaps of the threads that fill them and of those that empty
// them would otherwise each keep the most they ever held.
class BlockPool {
public:
    // Blocks of `bytes`, and at most `keep` of them kept spare.
    void Configure(std::size_t bytes, std::size_t keep) {
        std::lock_guard lock(mutex_);
        if (bytes != blockBytes_) spare_.clear();
        blockBytes_ = bytes;
        keep_ = keep;
    }
    std::size_t BlockBytes() const { return blockBytes_; }
    // An empty block with room for `atLeast` bytes at least.
    PackedBytes Take(std::size_t atLeast) {
        PackedBytes block;
        if (atLeast <= blockBytes_) {
            std::lock_guard lock(mutex_);
            if (!spare_.empty()) {
                block = std::move(spare_.back());
                spare_.pop_back();
                return block;
            }
        }
        block.reserve(atLeast > blockBytes_ ? atLeast : blockBytes_);
        return block;
    }
    void Give(PackedBytes&& block) {
        if (block.capacity() != blockBytes_) return;
        block.clear();
        std::lock_guard lock(mutex_);
        if (spare_.size() < keep_) spare_.push_back(std::move(block));
    }

private:
    std::mutex mutex_;
    std::vector<PackedBytes> spare_;
    std::size_t blockBytes_ = 64u << 10;
    std::size_t keep_ = 0;
};

// A block mostly empty (a batch or a chunk cut short) waits as a copy of its
// own size; the block goes back to the pool.
inline void ShrinkBlock(BlockPool& pool, PackedBytes& block) {
    if (block.capacity() != pool.BlockBytes() || block.size() >= block.capacity() / 4) return;
    PackedBytes small(block.begin(), block.end());
    pool.Give(std::move(block));
    block = std::move(small);
}

inline void PackHit(PackedBytes& out, const HitRecord& hit) {
    const std::size_t matchCount = hit.matches->size();
    const std::size_t at = out.size();
    out.resize(at + kPackedHitHead + hit.text.size() + hit.firstLine.size() + 4 * matchCount);
    u8* p = out.data() + at;
    const auto put16 = [&](std::size_t v) {
        const u16 w = static_cast<u16>(v);
        std::memcpy(p, &w, 2);
        p += 2;
    };
    std::memcpy(p, &hit.entry, 4);
    std::memcpy(p + 4, &hit.line, 4);
    p += 8;
    put16(hit.text.size());
    put16(hit.firstLine.size());
    put16(matchCount);
    put16(hit.context ? kPackedContext : 0);
    // (An empty view may have no bytes at all to copy from.)
    if (!hit.text.empty()) std::memcpy(p, hit.text.data(), hit.text.size());
    p += hit.text.size();
    if (!hit.firstLine.empty()) std::memcpy(p, hit.firstLine.data(), hit.firstLine.size());
    p += hit.firstLine.size();
    for (const SearchMatch& m : *hit.matches) {
        put16(m.start);
        put16(m.length);
    }
}

// Reads the hit at `at` of `in` and moves `at` past it: its text and first
// line point into `in`, its matches are in `matches`.
inline HitRecord UnpackHit(const PackedBytes& in, std::size_t& at, std::vector<SearchMatch>& matches) {
    const u8* p = in.data() + at;
    const auto get16 = [&] {
        u16 w = 0;
        std::memcpy(&w, p, 2);
        p += 2;
        return w;
    };
    HitRecord hit;
    std::memcpy(&hit.entry, p, 4);
    std::memcpy(&hit.line, p + 4, 4);
    p += 8;
    const u16 textSize = get16();
    const u16 firstSize = get16();
    const u16 matchCount = get16();
    hit.context = (get16() & kPackedContext) != 0;
    hit.text = std::string_view(reinterpret_cast<const char*>(p), textSize);
    p += textSize;
    hit.firstLine = std::string_view(reinterpret_cast<const char*>(p), firstSize);
    p += firstSize;
    matches.resize(matchCount);
    for (SearchMatch& m : matches) {
        m.start = get16();
        m.length = get16();
    }
    hit.matches = &matches;
    at = static_cast<std::size_t>(p - in.data());
    return hit;
}

// The hit as the caller gets it; `guide` is left empty for a lean hit.
inline GuideSearchHit MakeHit(const HitRecord& r, const std::string& guide, bool lean, u32 guideIndex) {
    GuideSearchHit h;
    if (!lean) h.guide = guide;
    h.guideIndex = guideIndex;
    h.entry = r.entry;
    h.line = r.line;
    h.text.assign(r.text);
    h.matches = *r.matches;
    h.entryFirstLine.assign(r.firstLine);
    if (r.page) h.codePage = r.page;
    h.context = r.context;
    return h;
}
