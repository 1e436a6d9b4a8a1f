// Searching one guide for the caller, and the helpers that read a guide's
// title and an entry's first line, each with a reader of its own. A large
// guide is searched in slices (guide_slices.h) when the options ask for
// more than one thread, or when a run taken in order offers its slices to
// its other threads; this thread hands out the hits in file order.
#include <algorithm>
#include <memory>
#include <thread>

#include "guide/guide_open.h"
#include "runtime/heap.h"
#include "search/entry_searcher.h"
#include "search/guide_search.h"
#include "search/guide_slices.h"
#include "search/hit_bytes.h"
#include "search/own_guide.h"
#include "view/code_page_detection.h"
#include "view/entry_walk.h"

namespace {

// A guide shares out no more threads of its own than it has megabytes.
constexpr std::uint64_t kThreadBytesMin = 1u << 20;
// Slices are about this long, and at most this many to a guide.
constexpr std::uint64_t kSliceBytes = 256u << 10;
constexpr std::uint64_t kSlicesMax = 4096;
constexpr auto kPoll = std::chrono::milliseconds(5);

// The code page the guide at `guideIndex` of the list is read in: the one the
// options give, or the one found in its text.
const CodePage& ChooseCodePage(const GuideSearchOptions& options, u32 guideIndex, OwnGuide& guide,
                               std::uint64_t size, bool* found) {
    *found = false;
    u16 number = options.codePage;
    if (number == 0 && guideIndex < options.guideCodePages.size()) number = options.guideCodePages[guideIndex];
    if (const CodePage* page = number ? FindCodePage(number) : nullptr) return *page;
    *found = true;
    return DetectGuideCodePage(*guide.reader, guide.file.header, size);
}

}  // namespace

bool OffersSlices(const SliceBoard& board, std::uint64_t size) {
    return board.offers && size >= 2 * kSliceBytes;
}

GuideSearchReport SearchGuideFile(const std::string& path, const SearchPattern& pattern,
                                  const GuideSearchOptions& options, const std::function<bool(GuideSearchHit&&)>& hit,
                                  const std::atomic<bool>* stop, const std::function<void()>& entryDone) {
    HitTaker taker;
    taker.record = [&](const HitRecord& r) { return hit(MakeHit(r, path, options.leanHits, 0)); };
    taker.made = [&](GuideSearchHit&& h) { return hit(std::move(h)); };
    return SearchGuideShared(path, 0, pattern, options, taker, stop, entryDone, nullptr);
}

GuideSearchReport SearchGuideShared(const std::string& path, u32 guideIndex, const SearchPattern& pattern,
                                    const GuideSearchOptions& options, const HitTaker& hit,
                                    const std::atomic<bool>* stop, const std::function<void()>& entryDone,
                                    SliceBoard* board) {
    GuideSearchReport report;
    OwnGuide guide;
    switch (guide.Open(path, &report.problem)) {
        case GuideOpenFailure::None: break;
        case GuideOpenFailure::CannotOpen: report.outcome = GuideSearchOutcome::CannotOpen; return report;
        case GuideOpenFailure::NotAGuide: report.outcome = GuideSearchOutcome::NotAGuide; return report;
    }
    const std::uint64_t size = RtFileSize(guide.file.file);
    const CodePage& page = ChooseCodePage(options, guideIndex, guide, size, &report.codePageFound);
    report.codePage = &page;
    report.lacking = PatternLacks(pattern, page);
    // A fixed string with a character the code page lacks is in no line:
    // the entries are only counted.
    const bool findsNothing = report.lacking != 0 && !pattern.regularExpression;
    FirstDamage damage;
    if (size < kGuideHeaderSize) damage.Note(0, "the file ends inside the guide header");
    const auto stopped = [&] { return stop && stop->load(std::memory_order_relaxed); };
    bool ended = false;  // by the limit, the sink or a stop
    // Hands one hit to the caller, counting it against the limit.
    const auto handed = [&](bool taken) {
        ++report.lines;
        if (!taken) {
            report.outcome = GuideSearchOutcome::Stopped;
            return ended = true, false;
        }
        if (options.maxLinesPerGuide != 0 && report.lines >= options.maxLinesPerGuide) {
            report.outcome = GuideSearchOutcome::LimitReached;
            return ended = true, false;
        }
        return true;
    };
    // Past hitsMax a line is only counted.
    const auto counting = [&] { return options.hitsMax != 0 && report.lines >= options.hitsMax; };
    const RecordSink deliver = [&](const HitRecord& h) { return handed(counting() || hit.record(h)); };
    // With countOnly: lines counted by a searcher, against the limit.
    const auto addCounted = [&](u32 lines) {
        report.lines += lines;
        if (options.maxLinesPerGuide != 0 && report.lines >= options.maxLinesPerGuide) {
            report.lines = options.maxLinesPerGuide;
            report.outcome = GuideSearchOutcome::LimitReached;
            ended = true;
        }
        return !ended;
    };
    const auto noteStop = [&] {
        if (!ended) report.outcome = GuideSearchOutcome::Stopped;
        ended = true;
    };

    const std::uint64_t ownThreads =
        std::min<std::uint64_t>(std::max(1u, options.threadsPerGuide), size / kThreadBytesMin);
    const bool offered = board && OffersSlices(*board, size);
    EntrySearchScratch scratch;
    // Alone on one thread, the pattern's own regular expression serves: a
    // copy is for threads that would queue at its lock.
    scratch.sharedRe = !board && ownThreads <= 1;
    EntrySearcher searcher{pattern, guide, scratch, {}};
    searcher.page = &page;
    searcher.countOnly = options.countOnly;
    searcher.lean = options.leanHits;
    if (options.maxLinesPerGuide != 0) searcher.countLimit = options.maxLinesPerGuide;
    // One entry searched on this thread, its hits handed out at once; false
    // once the search of this guide has ended.
    const auto searchEntry = [&](u32 offset, const EntryHeader&) {
        if (ended) return false;
        if (stopped()) return noteStop(), false;
        if (options.hitsMax != 0)
            searcher.hitsLeft = report.lines >= options.hitsMax ? 0 : options.hitsMax - report.lines;
        searcher.Search(offset, deliver);
        ++report.entries;
        if (entryDone) entryDone();
        if (searcher.counted != 0) {
            addCounted(searcher.counted);
            searcher.counted = 0;
        }
        return !ended;
    };
    if (findsNothing) {
        WalkShownEntries(
            *guide.reader, size,
            [&](u32, const EntryHeader&) {
                if (stopped()) return noteStop(), false;
                ++report.entries;
                if (entryDone) entryDone();
                return true;
            },
            [&](u32 offset, std::string_view what) { damage.Note(offset, what); });
    } else if (ownThreads <= 1 && !offered) {
        WalkShownEntries(*guide.reader, size, searchEntry,
                         [&](u32 offset, std::string_view what) { damage.Note(offset, what); });
    } else {
        SliceBoard alone;  // a guide searched alone bounds its slices itself
        alone.Reset(options.waitingBytesMax != 0 ? options.waitingBytesMax : kWaitingBytesDefault);
        SliceQueue q;
        q.path = &path;
        q.guideIndex = guideIndex;
        q.pattern = &pattern;
        q.page = &page;
        q.options = &options;
        q.makeHits = static_cast<bool>(hit.made);
        q.size = size;
        q.board = board ? board : &alone;
        q.stop = stop;
        // Where the slices begin: at the first shown entry of each stretch.
        const std::uint64_t sliceBytes = std::max<std::uint64_t>(kSliceBytes, size / kSlicesMax + 1);
        std::uint64_t boundary = 0;
        std::uint64_t seen = 0;
        WalkShownEntries(
            *guide.reader, size,
            [&](u32 offset, const EntryHeader&) {
                if (offset >= boundary) {
                    q.slices.emplace_back().from = offset;
                    boundary = (offset / sliceBytes + 1) * sliceBytes;
                }
                return (++seen & 4095) != 0 || !stopped();
            },
            [&](u32 offset, std::string_view what) { damage.Note(offset, what); });
        for (std::size_t k = 0; k < q.slices.size(); ++k)
            q.slices[k].until = k + 1 < q.slices.size() ? q.slices[k + 1].from : size;
        // The first slice is this thread's, so that its first hits go out at once.
        if (!q.slices.empty()) {
            q.slices[0].taken = true;
            q.nextSlice = 1;
        }
        std::vector<std::thread> threads;
        const std::size_t helpers =
            ownThreads <= 1 || q.slices.empty() ? 0 : std::min<std::size_t>(ownThreads - 1, q.slices.size() - 1);
        for (std::size_t t = 0; t < helpers; ++t) {
            threads.emplace_back([&q] {
                SliceHelper helper;
                while (!q.Cancelled()) {
                    if (HelpWithSlice(q, helper)) continue;
                    std::unique_lock lock(q.mutex);
                    // Nothing left to take: what is left later is the deliverer's.
                    if (q.nextSlice >= q.slices.size() && q.left == 0) break;
                    q.freed.wait_for(lock, kPoll);
                }
            });
        }
        if (offered) {
            std::lock_guard lock(board->mutex);
            auto at = std::find_if(board->open.begin(), board->open.end(),
                                   [&](const SliceQueue* other) { return other->guideIndex > guideIndex; });
            board->open.insert(at, &q);
        }
        // The slices in turn: searched here when no thread has them, else
        // handed out as their threads make them.
        bool mine = true;  // the slice in turn is this thread's
        std::vector<SearchMatch> found;  // of the hit being handed out
        while (!ended) {
            if (stopped()) {
                noteStop();
                break;
            }
            std::unique_lock lock(q.mutex);
            const std::size_t turn = q.turn.load();
            if (turn >= q.slices.size()) break;
            Slice& slice = q.slices[turn];
            if (slice.head < slice.chunks.size()) {
                SliceChunk chunk = std::move(slice.chunks[slice.head++]);
                if (slice.head == slice.chunks.size()) {
                    slice.chunks.clear();
                    slice.head = 0;
                }
                lock.unlock();
                q.board->Sub(chunk.held);
                q.freed.notify_all();
                for (u32 e = 0; e < chunk.entries; ++e) {
                    ++report.entries;
                    if (entryDone) entryDone();
                }
                if (options.countOnly && !addCounted(chunk.lines)) break;
                std::size_t at = 0;
                for (u32 k = 0; k < chunk.count && !ended; ++k) {
                    if (chunk.made.empty()) {
                        HitRecord record = UnpackHit(chunk.hits, at, found);
                        record.page = &page;
                        deliver(record);
                    }
                    else handed(counting() || hit.made(std::move(chunk.made[k])));
                }
                q.board->pool.Give(std::move(chunk.hits));
                continue;
            }
            if (slice.done) {
                damage.Note(slice.damage);
                slice.chunks = {};
                q.turn.store(turn + 1);
                lock.unlock();
                q.freed.notify_all();
                continue;
            }
            if (!slice.taken || mine) {
                // Nobody has it (or it was left for later): this thread
                // searches it, or the rest of it.
                if (!mine) {
                    if (turn < q.nextSlice) --q.left;
                    else q.nextSlice = turn + 1;
                }
                mine = false;
                slice.taken = true;
                damage.Note(slice.damage);
                const u32 from = slice.from;
                searcher.skipThrough = slice.skipThrough;
                lock.unlock();
                WalkShownEntries(*guide.reader, size, searchEntry, [](u32, std::string_view) {}, from, slice.until);
                lock.lock();
                slice.done = !ended;
                if (slice.done) q.turn.store(turn + 1);
                lock.unlock();
                q.freed.notify_all();
                continue;
            }
            q.changed.wait_for(lock, kPoll);
        }
        if (offered) {
            std::lock_guard lock(board->mutex);
            board->open.erase(std::find(board->open.begin(), board->open.end(), &q));
        }
        q.abandon = true;
        q.freed.notify_all();
        for (std::thread& t : threads) t.join();
        std::unique_lock lock(q.mutex);
        q.changed.wait(lock, [&] { return q.helpersIn == 0; });
        // What was made and will not be handed out waits no more.
        for (const Slice& slice : q.slices)
            for (std::size_t c = slice.head; c < slice.chunks.size(); ++c) q.board->Sub(slice.chunks[c].held);
        if (!board) report.waitingBytesPeak = alone.peak.load();
    }
    damage.Note(searcher.damage);
    // Damage is told for a guide searched to its end; one ended early may
    // not have got as far.
    if (damage.found && report.outcome == GuideSearchOutcome::Searched) {
        report.outcome = GuideSearchOutcome::Damaged;
        report.problem = "damaged at offset " + std::to_string(damage.offset) + ": " + damage.what;
    }
    return report;
}

bool ReadGuideTitle(const std::string& path, std::string* title) {
    OwnGuide guide;
    std::string why;
    if (guide.Open(path, &why) != GuideOpenFailure::None) return false;
    title->assign(GuideTitle(guide.file.header));
    return true;
}

bool ReadEntryFirstLine(const std::string& path, u32 offset, std::string* line) {
    OwnGuide guide;
    std::string why;
    if (guide.Open(path, &why) != GuideOpenFailure::None) return false;
    EntryHeader header;
    ReadEntryHeader(*guide.reader, offset, header);
    if (!LastReadWhole(*guide.reader) || (header.entryType != kShortEntry && header.entryType != kLongEntry))
        return false;
    Entry entry;
    ReadEntry(*guide.reader, offset, entry);
    const EntryShownText shown = ConvertShownText(entry, guide.text);
    ReleaseEntryBody(entry);
    line->assign(FirstShownLine(shown.text));
    return true;
}
