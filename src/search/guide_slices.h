#pragma once
// Inside the engine: a large guide searched in slices by several threads,
// its hits handed out in file order by the thread that searches the guide
// (its deliverer), and the board on which a run's guides in slices wait for
// threads to help them.
//
// The guide's entry headers are walked once to find where its shown entries
// lie, and the file is cut into slices of a few hundred kilobytes at shown
// entries. Helpers take slices one after another and keep what they find in
// chunks; the deliverer hands out the slice in turn: the chunks made of it,
// and when no helper has it, it searches it itself. Hits made ahead of their
// turn count against the run's bound (SliceBoard::waiting): a helper that
// reaches it leaves its slice where it is (an entry, and the hits made of
// that entry so far) for the deliverer or a helper to go on with later, so
// no helper ever waits for room, and small slices keep short what the
// deliverer may have to search alone.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "search/entry_searcher.h"
#include "search/guide_search.h"
#include "search/hit_bytes.h"
#include "search/hit_pack.h"

struct SliceQueue;

// What a run (or a guide searched alone) shares among the guides it
// searches: the bound on what waits, and the guides whose slices its idle
// threads may help with.
struct SliceBoard {
    std::size_t limit = kWaitingBytesDefault;
    bool ordered = false;        // the run is taken guide by guide
    bool offers = false;         // and its guides in slices take help from its threads (not when counting)
    unsigned threads = 1;        // the run's
    std::atomic<u32> front{0};   // with `ordered`: the guide being taken
    std::atomic<std::size_t> waiting{0};  // bytes of batches and chunks made and not taken
    std::atomic<std::size_t> peak{0};
    std::mutex mutex;              // guards `open`
    std::vector<SliceQueue*> open;  // guides in slices that take help, in the order of the list
    BlockPool pool;                 // blocks of packed hits, for chunks and batches

    // A fresh bound, nothing waiting; blocks that suit it.
    void Reset(std::size_t bytes) {
        limit = bytes;
        waiting = 0;
        peak = 0;
        front = 0;
        const std::size_t block = std::clamp<std::size_t>(ChunkBytesFor(bytes), 2u << 10, 64u << 10);
        pool.Configure(block, bytes / block / 2);
    }

    void Add(std::size_t bytes) {
        const std::size_t now = waiting.fetch_add(bytes) + bytes;
        std::size_t was = peak.load(std::memory_order_relaxed);
        while (now > was && !peak.compare_exchange_weak(was, now)) {
        }
    }
    void Sub(std::size_t bytes) { waiting.fetch_sub(bytes); }
    // What may wait in all before a thread making hits of `guide` waits or
    // leaves its slice: the guide being taken may fill the bound with its
    // batches and its slice in turn, and seven eighths with its later
    // slices; the later guides half.
    std::size_t LimitFor(u32 guide, bool turn) const {
        if (!ordered || guide == front.load(std::memory_order_relaxed)) return turn ? limit : limit / 8 * 7;
        return limit / 2;
    }
};

// Hits found ahead of their turn: packed, or made (SliceQueue::makeHits).
struct SliceChunk {
    PackedBytes hits;
    std::vector<GuideSearchHit> made;
    std::size_t madeHeap = 0;  // the made hits' own blocks
    u32 count = 0;          // hits in it
    u32 entries = 0;        // entries searched whole since the last chunk
    u32 lines = 0;          // with countOnly: matching lines found in them
    std::size_t held = 0;   // what it adds to the board's `waiting`

    std::size_t Bytes() const {
        return sizeof(SliceChunk) + MallocBytes(hits.capacity()) +
               MallocBytes(made.capacity() * sizeof(GuideSearchHit)) + madeHeap;
    }
};

// Where the hits of a guide go: as views, or made into hits by the thread
// that found them when the taker keeps them as they are (`made` set), so
// that the threads of the slices share the making.
struct HitTaker {
    RecordSink record;
    std::function<bool(GuideSearchHit&&)> made;
};

struct Slice {
    u32 from = 0;             // the shown entry where the search of it goes on
    u32 skipThrough = 0;      // lines of that entry whose hits were made already
    std::uint64_t until = 0;  // where the next slice begins
    std::vector<SliceChunk> chunks;  // made, and handed out up to `head`
    std::size_t head = 0;
    bool taken = false;  // a thread searches it
    bool done = false;   // searched to its end
    FirstDamage damage;  // met by helpers
};

// One guide searched in slices. The deliverer sets it up, and takes it off
// the board and waits for its helpers to leave before it ends.
struct SliceQueue {
    const std::string* path = nullptr;
    u32 guideIndex = 0;
    const SearchPattern* pattern = nullptr;
    const CodePage* page = nullptr;  // the guide's
    const GuideSearchOptions* options = nullptr;
    bool makeHits = false;  // helpers make the hits (HitTaker::made) rather than pack them
    std::uint64_t size = 0;
    SliceBoard* board = nullptr;
    const std::atomic<bool>* stop = nullptr;

    std::mutex mutex;  // guards what follows
    std::condition_variable changed;  // for the deliverer: a chunk was made, a slice left or done
    std::condition_variable freed;    // for the helpers: chunks handed out, a slice left
    std::vector<Slice> slices;
    std::size_t nextSlice = 0;  // slices before it were taken at least once
    std::size_t left = 0;       // of those, left by a helper and not taken again
    std::atomic<std::size_t> turn{0};  // the slice whose hits go out now
    unsigned helpersIn = 0;     // board helpers searching a slice of it
    std::atomic<bool> abandon{false};  // the hits still to come are not wanted

    bool Cancelled() const {
        return abandon.load(std::memory_order_relaxed) || (stop && stop->load(std::memory_order_relaxed));
    }
};

// Whether a guide of `size` bytes searched within a run on `board` is cut
// into slices for the run's threads to help with.
bool OffersSlices(const SliceBoard& board, std::uint64_t size);

// A thread's means of helping: the guide it has open and its buffers.
struct SliceHelper {
    std::unique_ptr<OwnGuide> guide;
    std::string path;  // of `guide`; empty when none could be opened
    EntrySearchScratch scratch;
};

// Takes a slice of `q` that may be searched now and searches it, or as much
// of it as the bound lets; false when there was none to take.
bool HelpWithSlice(SliceQueue& q, SliceHelper& helper);
// The same with the board's guides, the first guide of the list first.
bool HelpOnBoard(SliceBoard& board, SliceHelper& helper);

// SearchGuideFile within a run: `board` (may be null) bounds what its slices
// hold and, for a run taken in order, offers them to the run's threads.
GuideSearchReport SearchGuideShared(const std::string& path, u32 guideIndex, const SearchPattern& pattern,
                                    const GuideSearchOptions& options, const HitTaker& hit,
                                    const std::atomic<bool>* stop, const std::function<void()>& entryDone,
                                    SliceBoard* board);
