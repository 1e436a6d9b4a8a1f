// A search run: worker threads that take the guides one by one, a thread
// that counts their entries for the progress, and the queue of batches
// between them and the caller.
#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "guide/guide_open.h"
#include "runtime/processor_count.h"
#include "search/guide_search.h"
#include "search/guide_slices.h"
#include "search/hit_bytes.h"
#include "search/hit_pack.h"
#include "search/search_pattern.h"
#include "view/entry_walk.h"

namespace {

// A batch goes out when it holds this many hits (or bytes, ChunkBytesFor),
// or when its first hit has waited this long: the caller sees the first hits
// early, and few batches.
constexpr std::size_t kBatchHits = 256;
// Packed hits take little room: a batch of them holds a block's worth.
constexpr u32 kPackedBatchHits = 4096;
constexpr auto kBatchWait = std::chrono::milliseconds(20);
// What one WaitForGuideBatches takes at most, so that the taker does not
// hold a whole guide's worth beside what the workers make meanwhile.
constexpr std::size_t kTakeBytes = 1u << 20;
// How often a thread waiting for room or for work looks again: room also
// comes from slices handed out, which tell nobody.
constexpr auto kPoll = std::chrono::milliseconds(5);
// Guides in slices handed out at once, taken in order: each has a thread
// and a reader of its own, and a few are enough to keep the taker busy.
constexpr unsigned kDeliverersMax = 4;

// A batch as it waits in the queue: its hits made (the viewer's way, taken
// as they are), or packed (taken in guide order, made into hits by the
// taker).
struct QueuedBatch {
    GuideSearchBatch batch;
    PackedBytes packed;
    u32 packedHits = 0;
    const CodePage* page = &Cp437();  // of the packed hits' guide
    std::size_t hitHeapBytes = 0;  // of batch.hits
    std::size_t bytes = 0;         // what it adds to the queue's bytes

    std::size_t Bytes() const {
        return sizeof(QueuedBatch) + MallocBytes(batch.hits.capacity() * sizeof(GuideSearchHit)) + hitHeapBytes +
               MallocBytes(packed.capacity()) + StringHeapBytes(batch.report.problem);
    }
    bool Empty() const { return batch.hits.empty() && packedHits == 0; }
};

using Clock = std::chrono::steady_clock;

// The size of the file at `path`; 0 when there is none (its search tells why).
std::uint64_t FileBytes(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
}

}  // namespace

struct GuideSearch::Run {
    std::vector<std::string> guides;
    std::shared_ptr<const SearchPattern> pattern;
    GuideSearchOptions options;

    std::atomic<bool> stop{false};
    std::atomic<bool> searched{false};  // every worker has ended
    std::atomic<u32> nextGuide{0};
    std::atomic<u32> working{0};
    std::atomic<std::uint64_t> entriesDone{0};
    std::atomic<std::uint64_t> entriesInAll{0};
    std::atomic<bool> entriesCounted{false};
    std::atomic<std::uint64_t> matchingLines{0};
    std::atomic<std::uint64_t> matches{0};
    std::atomic<u32> guidesDone{0};
    std::atomic<bool> allWhole{true};  // no guide ended before its end

    std::mutex joining;  // held by whoever joins the threads
    std::vector<std::thread> threads;
    std::vector<std::thread> deliverers;  // of guides in slices, taken in order; under `mutex`
    unsigned delivering = 0;              // of them still running; under `mutex`

    mutable std::mutex mutex;  // guards the queue
    std::condition_variable ready;  // a batch was queued, or the run ended
    std::condition_variable room;   // batches were taken, or the run is stopped
    std::deque<QueuedBatch> queue;  // in the order made
    // With inGuideOrder, by guide instead (a vector a guide: a deque's first
    // block alone is larger than most batches); board.front is the guide
    // being taken.
    std::map<u32, std::vector<QueuedBatch>> byGuide;
    std::size_t frontBytes = 0;   // of the front guide's batches in byGuide
    std::size_t queuedBytes = 0;  // of all the batches queued
    // The bound on what waits, which the guides' slices share; and with
    // inGuideOrder, the guides in slices that idle threads help with.
    SliceBoard board;

    // Whether a batch of `bytes` of the guide may be queued now. A batch
    // larger than the bound still goes when the queue is empty; taken guide
    // by guide, the front guide's goes whenever none of its own waits, so
    // that what the later guides made never keeps it out.
    bool HasRoom(u32 guide, std::size_t bytes) const {
        const std::size_t waiting = board.waiting.load();
        if (options.inGuideOrder && guide == board.front.load()) return frontBytes == 0 || waiting + bytes <= board.limit;
        return queuedBytes == 0 || waiting + bytes <= board.LimitFor(guide, true);
    }

    // Queues `batch` (and empties it), waiting for room; false when the run
    // was stopped meanwhile (a guide's last batch is queued all the same, so
    // that its report is told).
    bool Publish(QueuedBatch& q) {
        // A batch cut short by time keeps no room for hits it will not get.
        if (q.batch.hits.capacity() > 2 * q.batch.hits.size() + 8) q.batch.hits.shrink_to_fit();
        ShrinkBlock(board.pool, q.packed);
        q.bytes = q.Bytes();
        const u32 guide = q.batch.guideIndex;
        std::unique_lock lock(mutex);
        while (!stop.load() && !HasRoom(guide, q.bytes)) room.wait_for(lock, kPoll);
        if (stop.load() && !q.batch.guideDone) return false;
        queuedBytes += q.bytes;
        board.Add(q.bytes);
        const bool wanted = !options.inGuideOrder || guide == board.front.load();
        if (options.inGuideOrder) {
            if (wanted) frontBytes += q.bytes;
            byGuide[guide].push_back(std::move(q));
        } else {
            queue.push_back(std::move(q));
        }
        q = QueuedBatch{};
        q.batch.guideIndex = guide;
        lock.unlock();
        if (wanted) ready.notify_all();
        return true;
    }

    // Takes the bytes of batches taken off the queue.
    void Taken(std::size_t bytes) {
        queuedBytes -= bytes;
        board.Sub(bytes);
    }

    // A batch as the taker gets it.
    GuideSearchBatch Hand(QueuedBatch& q) {
        GuideSearchBatch b = std::move(q.batch);
        if (q.packedHits > 0) {
            b.hits.reserve(q.packedHits);
            std::vector<SearchMatch> found;
            std::size_t at = 0;
            for (u32 k = 0; k < q.packedHits; ++k) {
                HitRecord record = UnpackHit(q.packed, at, found);
                record.page = q.page;
                b.hits.push_back(MakeHit(record, guides[b.guideIndex], options.leanHits, b.guideIndex));
            }
        }
        board.pool.Give(std::move(q.packed));
        return b;
    }

    void SearchOne(u32 index) {
        QueuedBatch q;
        q.batch.guideIndex = index;
        const std::size_t batchBytes = ChunkBytesFor(board.limit);
        const bool pack = options.inGuideOrder;
        Clock::time_point firstHit{};
        bool stopped = false;
        std::uint64_t handed = 0;  // hits, of the guide's matching lines
        // A hit made, the viewer's way.
        const auto keep = [&](GuideSearchHit&& h) {
            h.guideIndex = index;
            if (q.Empty()) firstHit = Clock::now();
            if (q.batch.hits.empty()) q.batch.hits.reserve(kBatchHits);
            q.batch.hits.push_back(std::move(h));
            q.hitHeapBytes += HitHeapBytes(q.batch.hits.back());
            return q.batch.hits.size() >= kBatchHits || q.Bytes() >= batchBytes;
        };
        HitTaker taker;
        taker.record = [&](const HitRecord& r) {
            matches.fetch_add(r.matches->size(), std::memory_order_relaxed);
            matchingLines.fetch_add(1, std::memory_order_relaxed);
            ++handed;
            bool full = false;
            if (!pack) {
                full = keep(MakeHit(r, guides[index], options.leanHits, index));
            } else {
                if (q.Empty()) firstHit = Clock::now();
                const std::size_t need = PackedHitBytes(r);
                if (q.packed.size() + need > q.packed.capacity()) {
                    if (q.packedHits > 0 && !Publish(q)) return stopped = true, false;
                    q.packed = board.pool.Take(need);
                }
                PackHit(q.packed, r);
                if (r.page) q.page = r.page;
                full = ++q.packedHits >= kPackedBatchHits;
            }
            if (full && !Publish(q)) stopped = true;
            return !stopped;
        };
        // Taken as they are, the hits are made by the threads of the slices.
        if (!pack)
            taker.made = [&](GuideSearchHit&& h) {
                matches.fetch_add(h.matches.size(), std::memory_order_relaxed);
                matchingLines.fetch_add(1, std::memory_order_relaxed);
                ++handed;
                if (keep(std::move(h)) && !Publish(q)) stopped = true;
                return !stopped;
            };
        const auto entryDone = [&] {
            entriesDone.fetch_add(1, std::memory_order_relaxed);
            if (!q.Empty() && Clock::now() - firstHit >= kBatchWait && !Publish(q)) stopped = true;
        };
        GuideSearchReport report =
            SearchGuideShared(guides[index], index, *pattern, options, taker, &stop, entryDone, &board);
        if (stopped) report.outcome = GuideSearchOutcome::Stopped;
        // Lines only counted (countOnly, or past hitsMax).
        if (report.lines > handed) matchingLines.fetch_add(report.lines - handed, std::memory_order_relaxed);
        if (report.outcome == GuideSearchOutcome::Stopped || report.outcome == GuideSearchOutcome::LimitReached)
            allWhole = false;
        q.batch.guideDone = true;
        q.batch.report = std::move(report);
        Publish(q);
        // After its last batch: a guide counted done has told all it has.
        guidesDone.fetch_add(1, std::memory_order_relaxed);
    }

    void Work() {
        SliceHelper helper;
        for (;;) {
            if (stop.load(std::memory_order_relaxed)) break;
            // Taken in order, the guides already being searched come first:
            // their slices, the guide being taken first.
            if (board.offers && HelpOnBoard(board, helper)) continue;
            std::unique_lock lock(mutex);
            const u32 index = nextGuide.load();
            if (index >= guides.size()) {
                // Help may be wanted until the last guide is searched.
                if (!board.offers || guidesDone.load() >= guides.size()) break;
                room.wait_for(lock, kPoll);
                continue;
            }
            if (!options.inGuideOrder) {
                nextGuide.store(index + 1);
                lock.unlock();
                SearchOne(index);
                continue;
            }
            // A later guide only while the bound leaves it room.
            if (index != board.front.load() && board.waiting.load() >= board.LimitFor(index, false)) {
                room.wait_for(lock, kPoll);
                continue;
            }
            if (board.offers && OffersSlices(board, FileBytes(guides[index]))) {
                // A guide in slices gets a thread of its own to hand out its
                // hits, which waits while the guides before it are taken;
                // this one goes on helping.
                if (delivering >= std::min(board.threads, kDeliverersMax)) {
                    room.wait_for(lock, kPoll);
                    continue;
                }
                nextGuide.store(index + 1);
                ++delivering;
                working.fetch_add(1);
                deliverers.emplace_back([this, index] {
                    SearchOne(index);
                    {
                        std::lock_guard guard(mutex);
                        --delivering;
                    }
                    Leave();
                });
                continue;
            }
            nextGuide.store(index + 1);
            lock.unlock();
            // One reader at a time: the search opens its own.
            helper.guide.reset();
            helper.path.clear();
            SearchOne(index);
        }
        Leave();
    }

    // The end of a thread that searches: the last one ends the run.
    void Leave() {
        if (working.fetch_sub(1) == 1) {
            {
                std::lock_guard lock(mutex);
                // Every guide searched to its end: the entries searched are all there are.
                if (allWhole.load() && !stop.load() && !entriesCounted.load()) {
                    entriesInAll.store(entriesDone.load());
                    entriesCounted.store(true);
                }
                searched.store(true);
            }
            ready.notify_all();
        }
    }

    // Counts the short and long entries of every guide, as the workers will
    // meet them, while they search.
    void Count() {
        // Its blocks are large: on the heap, not on this thread's stack.
        const auto reader = std::make_unique_for_overwrite<GuideReaderState>();
        AttachGuideReader(*reader, kNoFile);
        bool whole = true;
        for (const std::string& path : guides) {
            if (stop.load() || searched.load()) {
                whole = false;
                break;
            }
            GuideFile file{false, kNoFile, {}, 0};
            std::string why;
            if (OpenGuideByName(path, &file, &why) != GuideOpenFailure::None) continue;
            LoadGuideHeader(*reader, file);
            std::uint64_t count = 0;
            WalkShownEntries(
                *reader, RtFileSize(file.file),
                [&](u32, const EntryHeader&) {
                    ++count;
                    return (count & 1023) != 0 || !(stop.load() || searched.load());
                },
                [](u32, std::string_view) {});
            CloseGuide(file);
            std::lock_guard lock(mutex);
            if (entriesCounted.load()) break;  // the search has told it already
            entriesInAll.fetch_add(count, std::memory_order_relaxed);
        }
        std::lock_guard lock(mutex);
        if (whole && !stop.load()) entriesCounted.store(true);
    }

    // Takes batches of `guide` off the queue (about kTakeBytes of them),
    // waiting up to `timeout` for one; false when there was none.
    bool TakeGuide(u32 guide, std::chrono::milliseconds timeout, std::vector<QueuedBatch>* taken);

    void Join() {
        std::lock_guard lock(joining);
        for (std::thread& t : threads) t.join();
        threads.clear();
        // The workers, which start them, have ended.
        for (std::thread& t : deliverers) t.join();
        deliverers.clear();
    }
};

GuideSearch::GuideSearch() : run_(std::make_unique<Run>()) {
    run_->searched = true;
}

GuideSearch::~GuideSearch() { Stop(); }

bool GuideSearch::Start(std::vector<std::string> guides, std::string_view pattern,
                        const GuideSearchOptions& options, SearchPatternError* error) {
    std::shared_ptr<const SearchPattern> compiled = CompileSearchPattern(pattern, options, error);
    if (!compiled) return false;
    Start(std::move(guides), std::move(compiled), options);
    return true;
}

void GuideSearch::Start(std::vector<std::string> guides, std::shared_ptr<const SearchPattern> pattern,
                        const GuideSearchOptions& options) {
    Stop();
    Run& r = *run_;
    {
        std::lock_guard lock(r.mutex);
        r.queue.clear();
        r.byGuide.clear();
        r.frontBytes = 0;
        r.queuedBytes = 0;
    }
    r.guides = std::move(guides);
    r.pattern = std::move(pattern);
    r.options = options;
    r.nextGuide = 0;
    r.entriesDone = 0;
    r.entriesInAll = 0;
    r.entriesCounted = false;
    r.matchingLines = 0;
    r.matches = 0;
    r.guidesDone = 0;
    r.allWhole = true;
    unsigned threads = options.threads != 0 ? options.threads : UsableProcessors();
    // Fewer guides than threads: the threads left share the guides' slices.
    if (!r.guides.empty()) r.options.threadsPerGuide = std::max<unsigned>(1, threads / static_cast<unsigned>(std::min<std::size_t>(r.guides.size(), threads)));
    r.board.Reset(options.waitingBytesMax != 0 ? options.waitingBytesMax : kWaitingBytesDefault);
    r.board.ordered = options.inGuideOrder;
    // Taken in order, the threads help the guides in slices through the
    // board instead; counts wait in no bound, so they are searched as ever.
    r.board.offers = options.inGuideOrder && !options.countOnly && threads > 1;
    r.board.threads = threads;
    if (r.board.offers) r.options.threadsPerGuide = 1;
    // Threads beyond the guides help with their slices.
    if (!r.board.offers || r.guides.empty())
        threads = static_cast<unsigned>(std::min<std::size_t>(threads, r.guides.size()));
    r.searched = threads == 0;
    r.stop = false;
    r.working = threads;
    std::lock_guard lock(r.joining);
    for (unsigned k = 0; k < threads; ++k) r.threads.emplace_back([&r] { r.Work(); });
    if (options.countEntries && threads > 0) r.threads.emplace_back([&r] { r.Count(); });
    else if (threads == 0) r.entriesCounted = true;
}

void GuideSearch::Stop() {
    Run& r = *run_;
    {
        std::lock_guard lock(r.mutex);
        r.stop = true;
    }
    r.room.notify_all();
    r.Join();
    {
        std::lock_guard lock(r.mutex);
        r.searched = true;
    }
    r.ready.notify_all();
}

bool GuideSearch::TakeBatches(std::vector<GuideSearchBatch>* out) {
    Run& r = *run_;
    std::unique_lock lock(r.mutex);
    if (r.queue.empty() && r.byGuide.empty()) return false;
    for (QueuedBatch& q : r.queue) out->push_back(r.Hand(q));
    for (auto& [guide, batches] : r.byGuide)
        for (QueuedBatch& q : batches) out->push_back(r.Hand(q));
    r.queue.clear();
    r.byGuide.clear();
    r.frontBytes = 0;
    r.Taken(r.queuedBytes);
    lock.unlock();
    r.room.notify_all();
    return true;
}

bool GuideSearch::WaitForBatches(std::vector<GuideSearchBatch>* out, std::chrono::milliseconds timeout) {
    Run& r = *run_;
    {
        std::unique_lock lock(r.mutex);
        r.ready.wait_for(lock, timeout,
                         [&] { return !r.queue.empty() || !r.byGuide.empty() || r.searched.load(); });
    }
    return TakeBatches(out);
}

bool GuideSearch::Run::TakeGuide(u32 guide, std::chrono::milliseconds timeout, std::vector<QueuedBatch>* taken) {
    std::unique_lock lock(mutex);
    if (guide > board.front.load()) {
        // The guide's batches made so far become the front's, and its
        // thread, and those of the guides after it, may have room now.
        board.front = guide;
        frontBytes = 0;
        const auto at = byGuide.find(guide);
        if (at != byGuide.end())
            for (const QueuedBatch& q : at->second) frontBytes += q.bytes;
        lock.unlock();
        room.notify_all();
        lock.lock();
    }
    ready.wait_for(lock, timeout, [&] { return byGuide.count(guide) != 0 || searched.load(); });
    const auto at = byGuide.find(guide);
    if (at == byGuide.end()) return false;
    std::size_t bytes = 0;
    std::size_t count = 0;
    for (QueuedBatch& q : at->second) {
        if (bytes >= kTakeBytes) break;
        bytes += q.bytes;
        taken->push_back(std::move(q));
        ++count;
    }
    if (count == at->second.size()) byGuide.erase(at);
    else at->second.erase(at->second.begin(), at->second.begin() + static_cast<std::ptrdiff_t>(count));
    Taken(bytes);
    if (guide == board.front.load()) frontBytes -= std::min(frontBytes, bytes);
    lock.unlock();
    room.notify_all();
    return true;
}

bool GuideSearch::WaitForGuideBatches(u32 guide, std::vector<GuideSearchBatch>* out,
                                      std::chrono::milliseconds timeout) {
    Run& r = *run_;
    // Made into hits outside the lock.
    std::vector<QueuedBatch> taken;
    if (!r.TakeGuide(guide, timeout, &taken)) return false;
    for (QueuedBatch& q : taken) out->push_back(r.Hand(q));
    return true;
}

bool GuideSearch::WaitForGuideHits(u32 guide, const std::function<void(const GuideSearchHitView&)>& hit,
                                   bool* guideDone, GuideSearchReport* report, std::chrono::milliseconds timeout) {
    Run& r = *run_;
    std::vector<QueuedBatch> taken;
    if (!r.TakeGuide(guide, timeout, &taken)) return false;
    std::vector<SearchMatch> found;
    for (QueuedBatch& q : taken) {
        std::size_t at = 0;
        for (u32 k = 0; k < q.packedHits; ++k) {
            const HitRecord h = UnpackHit(q.packed, at, found);
            hit(GuideSearchHitView{h.entry, h.line, h.text, found, *q.page});
        }
        for (const GuideSearchHit& h : q.batch.hits)
            hit(GuideSearchHitView{h.entry, h.line, h.text, h.matches, *h.codePage});
        r.board.pool.Give(std::move(q.packed));
        if (q.batch.guideDone) {
            *guideDone = true;
            *report = std::move(q.batch.report);
        }
    }
    return true;
}

GuideSearchProgress GuideSearch::Progress() const {
    const Run& r = *run_;
    GuideSearchProgress p;
    // Each flag before the figures it vouches for: a count is whole once it
    // is said to be, and the search has counted every entry once it ended.
    p.finished = r.searched.load();
    p.entriesCounted = r.entriesCounted.load();
    p.entriesInAll = r.entriesInAll.load(std::memory_order_relaxed);
    p.entriesDone = r.entriesDone.load(std::memory_order_relaxed);
    p.matchingLines = r.matchingLines.load(std::memory_order_relaxed);
    p.matches = r.matches.load(std::memory_order_relaxed);
    p.guidesDone = r.guidesDone.load(std::memory_order_relaxed);
    p.guideCount = static_cast<u32>(r.guides.size());
    {
        std::lock_guard lock(r.mutex);
        p.waitingBytesPeak = r.board.peak.load();
    }
    return p;
}

bool GuideSearch::Done() const {
    const Run& r = *run_;
    std::lock_guard lock(r.mutex);
    return r.searched.load() && r.queue.empty() && r.byGuide.empty();
}

const std::vector<std::string>& GuideSearch::Guides() const { return run_->guides; }
