// A search run: worker threads that take the guides one by one, a thread
// that counts their entries for the progress, and the queue of batches
// between them and the caller.
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "guide/guide_open.h"
#include "runtime/processor_count.h"
#include "search/guide_search.h"
#include "search/search_pattern.h"
#include "view/entry_walk.h"

namespace {

// A batch goes out when it holds this many hits, or when its first hit has
// waited this long: the caller sees the first hits early, and few batches.
constexpr std::size_t kBatchHits = 256;
constexpr auto kBatchWait = std::chrono::milliseconds(20);
// Workers wait while this many hits lie in the queue untaken.
constexpr std::size_t kQueuedHitsMax = 64 * 1024;

using Clock = std::chrono::steady_clock;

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

    mutable std::mutex mutex;  // guards the queue
    std::condition_variable ready;  // a batch was queued, or the run ended
    std::condition_variable room;   // hits were taken, or the run is stopped
    std::deque<GuideSearchBatch> queue;
    std::size_t queuedHits = 0;

    // Queues `batch` (and empties it). A batch with hits waits for room;
    // false when the run was stopped meanwhile.
    bool Publish(GuideSearchBatch& batch) {
        std::unique_lock lock(mutex);
        if (!batch.guideDone)
            room.wait(lock, [&] { return stop.load() || queuedHits < kQueuedHitsMax; });
        if (stop.load() && !batch.guideDone) return false;
        queuedHits += batch.hits.size();
        const u32 guide = batch.guideIndex;
        queue.push_back(std::move(batch));
        batch = GuideSearchBatch{};
        batch.guideIndex = guide;
        batch.hits.reserve(kBatchHits);
        lock.unlock();
        ready.notify_all();
        return true;
    }

    void SearchOne(u32 index) {
        GuideSearchBatch batch;
        batch.guideIndex = index;
        batch.hits.reserve(kBatchHits);
        Clock::time_point firstHit{};
        bool stopped = false;
        const auto hit = [&](GuideSearchHit&& h) {
            h.guideIndex = index;
            matches.fetch_add(h.matches.size(), std::memory_order_relaxed);
            matchingLines.fetch_add(1, std::memory_order_relaxed);
            if (batch.hits.empty()) firstHit = Clock::now();
            batch.hits.push_back(std::move(h));
            if (batch.hits.size() >= kBatchHits && !Publish(batch)) stopped = true;
            return !stopped;
        };
        const auto entryDone = [&] {
            entriesDone.fetch_add(1, std::memory_order_relaxed);
            if (!batch.hits.empty() && Clock::now() - firstHit >= kBatchWait && !Publish(batch)) stopped = true;
        };
        GuideSearchReport report = SearchGuideFile(guides[index], *pattern, options, hit, &stop, entryDone);
        if (stopped) report.outcome = GuideSearchOutcome::Stopped;
        if (options.countOnly) matchingLines.fetch_add(report.lines, std::memory_order_relaxed);
        if (report.outcome == GuideSearchOutcome::Stopped || report.outcome == GuideSearchOutcome::LimitReached)
            allWhole = false;
        batch.guideDone = true;
        batch.report = std::move(report);
        guidesDone.fetch_add(1, std::memory_order_relaxed);
        Publish(batch);
    }

    void Work() {
        for (;;) {
            if (stop.load(std::memory_order_relaxed)) break;
            const u32 index = nextGuide.fetch_add(1);
            if (index >= guides.size()) break;
            SearchOne(index);
        }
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
        const auto reader = std::make_unique<GuideReaderState>();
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

    void Join() {
        std::lock_guard lock(joining);
        for (std::thread& t : threads) t.join();
        threads.clear();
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
        r.queuedHits = 0;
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
    if (r.queue.empty()) return false;
    for (GuideSearchBatch& b : r.queue) out->push_back(std::move(b));
    r.queue.clear();
    r.queuedHits = 0;
    lock.unlock();
    r.room.notify_all();
    return true;
}

bool GuideSearch::WaitForBatches(std::vector<GuideSearchBatch>* out, std::chrono::milliseconds timeout) {
    Run& r = *run_;
    {
        std::unique_lock lock(r.mutex);
        r.ready.wait_for(lock, timeout, [&] { return !r.queue.empty() || r.searched.load(); });
    }
    return TakeBatches(out);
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
    return p;
}

bool GuideSearch::Done() const {
    const Run& r = *run_;
    std::lock_guard lock(r.mutex);
    return r.searched.load() && r.queue.empty();
}

const std::vector<std::string>& GuideSearch::Guides() const { return run_->guides; }
