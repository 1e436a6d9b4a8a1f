// Searching one guide for the caller, and the helpers that read a guide's
// title and an entry's first line, each with a reader of its own.
//
// A large guide is searched in slices on threads of its own when the
// options ask for more than one: its entry headers are walked once to find
// where the shown entries lie, each slice of them is searched by a thread
// with its own reader, and the caller's thread hands out the hits in file
// order (the first slice's as they come, the others' as each slice's turn
// comes; a slice that has made many hits before its turn waits for it).
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "guide/guide_open.h"
#include "runtime/heap.h"
#include "search/guide_search.h"
#include "search/own_guide.h"
#include "search/search_pattern.h"
#include "view/entry_text.h"
#include "view/entry_walk.h"
#include "view/shown_text.h"

namespace {

std::string_view FirstLine(std::string_view text) { return text.substr(0, text.find('\n')); }

// The first damage met, by offset.
struct FirstDamage {
    bool found = false;
    u32 offset = 0;
    std::string what;

    void Note(u32 at, std::string_view text) {
        if (found && offset <= at) return;
        found = true;
        offset = at;
        what.assign(text);
    }
    void Note(const FirstDamage& other) {
        if (other.found) Note(other.offset, other.what);
    }
};

using HitSink = std::function<bool(GuideSearchHit&&)>;

// Searches entries of one open guide, one at a time.
struct EntrySearcher {
    const std::string& path;
    const SearchPattern& pattern;
    OwnGuide& guide;
    EntrySearchScratch scratch;
    FirstDamage damage;

    bool countOnly = false;
    bool lean = false;
    u32 counted = 0;  // with countOnly: matching lines found
    u32 countLimit = 0xFFFFFFFF;

    // Searches the short or long entry at `offset`; false when `sink` ended it.
    bool Search(u32 offset, const HitSink& sink) {
        GuideReaderState& reader = *guide.reader;
        Entry entry;
        ReadEntry(reader, offset, entry);
        if (!LastReadWhole(reader)) damage.Note(offset, kEntryCutOff);
        const EntryShownText shown = ConvertShownText(entry, guide.text);
        if (shown.linesInBody < entry.header.itemCount)
            damage.Note(offset, "its body holds fewer text lines than it declares");
        ReleaseEntryBody(entry);
        return FindMatchingLines(pattern, shown.text, scratch,
                                 [&](u32 index, std::string_view line, std::vector<SearchMatch>& matches) {
                                     if (countOnly) return ++counted, counted < countLimit;
                                     GuideSearchHit h;
                                     if (!lean) h.guide = path;
                                     h.entry = offset;
                                     h.line = index + 1;
                                     h.text.assign(line);
                                     h.matches = matches;
                                     if (!lean) h.entryFirstLine.assign(FirstLine(shown.text));
                                     return sink(std::move(h));
                                 });
    }
};

// Slices smaller than this are not worth a thread.
constexpr std::uint64_t kSliceBytesMin = 1u << 20;
// A slice whose turn has not come keeps at most this many chunks of hits.
constexpr std::size_t kChunkHits = 256;
constexpr std::size_t kChunksWaiting = 64;
constexpr auto kPoll = std::chrono::milliseconds(5);

struct SliceChunk {
    std::vector<GuideSearchHit> hits;
    u32 entries = 0;  // entries searched since the last chunk
    u32 lines = 0;    // with countOnly: matching lines found in them
};

struct Slice {
    std::size_t first = 0, end = 0;  // indexes into the offsets
    std::deque<SliceChunk> chunks;
    bool done = false;
    bool opened = true;
    FirstDamage damage;
};

}  // namespace

GuideSearchReport SearchGuideFile(const std::string& path, const SearchPattern& pattern,
                                  const GuideSearchOptions& options, const HitSink& hit,
                                  const std::atomic<bool>* stop, const std::function<void()>& entryDone) {
    GuideSearchReport report;
    OwnGuide guide;
    switch (guide.Open(path, &report.problem)) {
        case GuideOpenFailure::None: break;
        case GuideOpenFailure::CannotOpen: report.outcome = GuideSearchOutcome::CannotOpen; return report;
        case GuideOpenFailure::NotAGuide: report.outcome = GuideSearchOutcome::NotAGuide; return report;
    }
    const std::uint64_t size = RtFileSize(guide.file.file);
    FirstDamage damage;
    if (size < kGuideHeaderSize) damage.Note(0, "the file ends inside the guide header");
    const auto stopped = [&] { return stop && stop->load(std::memory_order_relaxed); };
    bool ended = false;  // by the limit, the sink or a stop
    // Hands one hit to the caller, counting it against the limit.
    const HitSink deliver = [&](GuideSearchHit&& h) {
        ++report.lines;
        if (!hit(std::move(h))) {
            report.outcome = GuideSearchOutcome::Stopped;
            return ended = true, false;
        }
        if (options.maxLinesPerGuide != 0 && report.lines >= options.maxLinesPerGuide) {
            report.outcome = GuideSearchOutcome::LimitReached;
            return ended = true, false;
        }
        return true;
    };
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

    const std::uint64_t sliceCount =
        std::min<std::uint64_t>(std::max(1u, options.threadsPerGuide), size / kSliceBytesMin);
    EntrySearcher searcher{path, pattern, guide, {}, {}};
    searcher.countOnly = options.countOnly;
    searcher.lean = options.leanHits;
    if (options.maxLinesPerGuide != 0) searcher.countLimit = options.maxLinesPerGuide;
    // One entry searched on this thread, its hits handed out at once; false
    // once the search of this guide has ended.
    const auto searchEntry = [&](u32 offset, const EntryHeader&) {
        if (ended) return false;
        if (stopped()) return noteStop(), false;
        searcher.Search(offset, deliver);
        ++report.entries;
        if (entryDone) entryDone();
        if (options.countOnly) {
            addCounted(searcher.counted);
            searcher.counted = 0;
        }
        return !ended;
    };
    if (sliceCount <= 1) {
        WalkShownEntries(*guide.reader, size, searchEntry,
                         [&](u32 offset, std::string_view what) { damage.Note(offset, what); });
    } else {
        // Where the shown entries lie.
        std::vector<u32> offsets;
        WalkShownEntries(
            *guide.reader, size,
            [&](u32 offset, const EntryHeader&) {
                offsets.push_back(offset);
                return (offsets.size() & 4095) != 0 || !stopped();
            },
            [&](u32 offset, std::string_view what) { damage.Note(offset, what); });
        // Slices of about the same number of bytes.
        std::vector<Slice> slices(sliceCount);
        std::size_t at = 0;
        for (std::uint64_t k = 0; k < sliceCount; ++k) {
            const std::uint64_t until = size * (k + 1) / sliceCount;
            slices[k].first = at;
            while (at < offsets.size() && (k + 1 == sliceCount || offsets[at] < until)) ++at;
            slices[k].end = at;
        }
        std::mutex mutex;
        std::condition_variable changed;
        std::atomic<bool> abandon{false};  // the hits still to come are not wanted
        const auto cancelled = [&] { return abandon.load(std::memory_order_relaxed) || stopped(); };
        std::vector<std::thread> threads;
        for (std::uint64_t k = 1; k < sliceCount; ++k) {
            threads.emplace_back([&, k] {
                Slice& slice = slices[k];
                OwnGuide own;
                std::string why;
                EntrySearcher local{path, pattern, own, {}, {}};
                local.countOnly = options.countOnly;
                local.lean = options.leanHits;
                SliceChunk chunk;
                const auto push = [&](bool last) {
                    std::unique_lock lock(mutex);
                    while (!last && slice.chunks.size() >= kChunksWaiting && !cancelled())
                        changed.wait_for(lock, kPoll);
                    slice.chunks.push_back(std::move(chunk));
                    chunk = SliceChunk{};
                    if (!last) chunk.hits.reserve(kChunkHits);
                    if (last) {
                        slice.done = true;
                        slice.damage = local.damage;
                    }
                    lock.unlock();
                    changed.notify_all();
                };
                if (own.Open(path, &why) != GuideOpenFailure::None) {
                    std::lock_guard lock(mutex);
                    slice.opened = false;
                } else {
                    const HitSink collect = [&](GuideSearchHit&& h) {
                        chunk.hits.push_back(std::move(h));
                        if (chunk.hits.size() >= kChunkHits) push(false);
                        return !cancelled();
                    };
                    // A walk over the slice's part of the file, so that the
                    // entries between its shown ones are stepped over from the
                    // blocks held rather than read afresh.
                    const std::uint64_t until = slice.end < offsets.size() ? offsets[slice.end] : size;
                    if (slice.first < slice.end)
                        WalkShownEntries(
                            *own.reader, size,
                            [&](u32 offset, const EntryHeader&) {
                                if (cancelled()) return false;
                                local.Search(offset, collect);
                                ++chunk.entries;
                                chunk.lines += local.counted;
                                local.counted = 0;
                                return true;
                            },
                            [](u32, std::string_view) {}, offsets[slice.first], until);
                }
                push(true);
            });
        }
        // The first slice on this thread, its hits handed out at once.
        if (slices[0].first < slices[0].end)
            WalkShownEntries(
                *guide.reader, size, searchEntry, [](u32, std::string_view) {}, offsets[slices[0].first],
                slices[0].end < offsets.size() ? offsets[slices[0].end] : size);
        // Then each other slice in its turn.
        for (std::uint64_t k = 1; k < sliceCount && !ended; ++k) {
            Slice& slice = slices[k];
            for (;;) {
                std::unique_lock lock(mutex);
                while (slice.chunks.empty() && !slice.done && !stopped()) changed.wait_for(lock, kPoll);
                if (slice.chunks.empty() && !slice.done) {
                    noteStop();
                    break;
                }
                if (!slice.opened) damage.Note(offsets[slice.first], "the guide could not be opened again");
                if (slice.chunks.empty()) break;
                SliceChunk chunk = std::move(slice.chunks.front());
                slice.chunks.pop_front();
                lock.unlock();
                changed.notify_all();
                for (u32 e = 0; e < chunk.entries; ++e) {
                    ++report.entries;
                    if (entryDone) entryDone();
                }
                if (options.countOnly && !addCounted(chunk.lines)) break;
                for (GuideSearchHit& h : chunk.hits)
                    if (!deliver(std::move(h))) break;
                if (ended) break;
            }
            std::lock_guard lock(mutex);
            if (slice.done) damage.Note(slice.damage);
        }
        if (stopped()) noteStop();
        abandon = true;
        changed.notify_all();
        for (std::thread& t : threads) t.join();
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
    line->assign(FirstLine(shown.text));
    return true;
}
