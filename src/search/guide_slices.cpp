// Helping with a guide searched in slices: taking a slice, searching it into
// chunks, and leaving it where it is when the run's bound is reached.
#include "search/guide_slices.h"

#include <algorithm>

#include "guide/guide_open.h"
#include "search/hit_bytes.h"
#include "view/entry_walk.h"

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr std::size_t kMadeChunkHits = 256;

// Under q.mutex: a slice that may be searched now, marked taken; kNone when
// there is none, or no room for a chunk of it.
std::size_t PickSlice(SliceQueue& q) {
    if (q.Cancelled()) return kNone;
    const std::size_t turn = q.turn.load();
    const auto room = [&](std::size_t k) {
        return q.board->waiting.load(std::memory_order_relaxed) + q.board->pool.BlockBytes() <=
               q.board->LimitFor(q.guideIndex, k == turn);
    };
    // Slices left for later come first: they are nearer their turn.
    if (q.left > 0)
        for (std::size_t k = turn; k < q.nextSlice; ++k) {
            Slice& s = q.slices[k];
            if (s.taken || s.done) continue;
            if (!room(k)) return kNone;
            --q.left;
            s.taken = true;
            return k;
        }
    if (q.nextSlice >= q.slices.size() || !room(q.nextSlice)) return kNone;
    q.slices[q.nextSlice].taken = true;
    return q.nextSlice++;
}

// Searches slice `k` of `q` (taken by this thread) from where it was left.
// False when the guide cannot be opened on this thread (the slice is left
// for the others).
bool SearchSlice(SliceQueue& q, std::size_t k, SliceHelper& helper) {
    Slice& slice = q.slices[k];
    u32 from = 0, skip = 0;
    std::uint64_t until = 0;
    {
        std::lock_guard lock(q.mutex);
        from = slice.from;
        skip = slice.skipThrough;
        until = slice.until;
    }
    if (!helper.guide || helper.path != *q.path) {
        helper.guide = std::make_unique<OwnGuide>();
        helper.path.clear();
        std::string why;
        if (helper.guide->Open(*q.path, &why) == GuideOpenFailure::None) helper.path = *q.path;
    }
    if (helper.path.empty()) {
        std::lock_guard lock(q.mutex);
        slice.taken = false;
        ++q.left;
        return false;
    }
    SliceBoard& board = *q.board;
    const GuideSearchOptions& options = *q.options;
    EntrySearcher local{*q.pattern, *helper.guide, helper.scratch, {}};
    local.page = q.page;
    local.Configure(options);
    local.skipThrough = skip;
    const auto roomFor = [&](std::size_t bytes) {
        return board.waiting.load(std::memory_order_relaxed) + bytes <=
               board.LimitFor(q.guideIndex, k == q.turn.load(std::memory_order_relaxed));
    };
    const std::size_t madeChunkHits =
        std::clamp<std::size_t>(board.pool.BlockBytes() / sizeof(GuideSearchHit), 1, kMadeChunkHits);
    SliceChunk chunk;
    const auto push = [&] {
        ShrinkBlock(board.pool, chunk.hits);
        if (chunk.made.capacity() > 2 * chunk.made.size() + 8) chunk.made.shrink_to_fit();
        chunk.held = chunk.Bytes();
        board.Add(chunk.held);
        {
            std::lock_guard lock(q.mutex);
            slice.chunks.push_back(std::move(chunk));
        }
        chunk = SliceChunk{};
        q.changed.notify_all();
    };
    bool left = false;  // the bound was reached: the rest is for later
    // The first hit or entry of a pick goes whatever the bound, so that each
    // pick gets on (the bound has a chunk's slack for each thread).
    bool progressed = false;
    u32 current = 0;    // the entry being searched
    u32 lastLine = 0;   // the line of its last hit made
    const RecordSink collect = [&](const HitRecord& h) {
        const std::size_t need = PackedHitBytes(h);
        if (q.makeHits) {
            // A full chunk goes; the hit needs room beside what waits.
            if (chunk.made.size() >= madeChunkHits || chunk.Bytes() >= board.pool.BlockBytes()) push();
            if (progressed && !roomFor(chunk.Bytes() + sizeof(GuideSearchHit) + need)) return left = true, false;
            if (chunk.made.empty()) chunk.made.reserve(madeChunkHits);
            chunk.made.push_back(MakeHit(h, *q.path, options.leanHits, q.guideIndex));
            chunk.madeHeap += HitHeapBytes(chunk.made.back());
        } else {
            if (chunk.hits.size() + need > chunk.hits.capacity()) {
                // A full chunk goes; a new one needs room.
                if (chunk.count > 0) push();
                if (progressed && !roomFor(board.pool.BlockBytes())) return left = true, false;
                chunk.hits = board.pool.Take(need);
            }
            PackHit(chunk.hits, h);
        }
        progressed = true;
        ++chunk.count;
        lastLine = h.line;
        return !q.Cancelled();
    };
    // A walk over the slice's part of the file, so that the entries between
    // its shown ones are stepped over from the blocks held rather than read
    // afresh.
    WalkShownEntries(
        *helper.guide->reader, q.size,
        [&](u32 offset, const EntryHeader&) {
            if (q.Cancelled()) return false;
            current = offset;
            lastLine = local.skipThrough;
            if (progressed && !roomFor(chunk.Bytes())) return left = true, false;
            local.Search(offset, collect);
            if (left) return false;
            progressed = true;
            ++chunk.entries;
            chunk.lines += local.counted;
            local.counted = 0;
            return true;
        },
        [](u32, std::string_view) {}, from, until);
    ShrinkBlock(board.pool, chunk.hits);
    if (chunk.made.capacity() > 2 * chunk.made.size() + 8) chunk.made.shrink_to_fit();
    chunk.held = chunk.Bytes();
    board.Add(chunk.held);
    {
        std::lock_guard lock(q.mutex);
        slice.chunks.push_back(std::move(chunk));
        slice.damage.Note(local.damage);
        if (q.Cancelled()) {
            // The search of the guide ends: nobody goes on with it.
        } else if (left) {
            slice.from = current;
            slice.skipThrough = lastLine;
            slice.taken = false;
            ++q.left;
        } else {
            slice.done = true;
        }
    }
    q.changed.notify_all();
    if (left) q.freed.notify_all();
    return true;
}

}  // namespace

bool HelpWithSlice(SliceQueue& q, SliceHelper& helper) {
    std::size_t k = kNone;
    {
        std::lock_guard lock(q.mutex);
        k = PickSlice(q);
    }
    return k != kNone && SearchSlice(q, k, helper);
}

bool HelpOnBoard(SliceBoard& board, SliceHelper& helper) {
    SliceQueue* q = nullptr;
    std::size_t k = kNone;
    {
        std::lock_guard lock(board.mutex);
        for (SliceQueue* each : board.open) {
            std::lock_guard guard(each->mutex);
            k = PickSlice(*each);
            if (k == kNone) continue;
            // Counted while the board still holds it: its deliverer waits
            // for this thread before it ends.
            ++each->helpersIn;
            q = each;
            break;
        }
    }
    if (!q) return false;
    const bool searched = SearchSlice(*q, k, helper);
    std::lock_guard lock(q->mutex);
    --q->helpersIn;
    // Under the lock: once it is let go, the deliverer may end and q with it.
    q->changed.notify_all();
    return searched;
}
