// Searching one guide on the calling thread, and the helpers that read a
// guide's title and an entry's first line, each with a reader of its own.
#include <memory>

#include "guide/guide_open.h"
#include "runtime/heap.h"
#include "search/guide_search.h"
#include "search/search_pattern.h"
#include "view/entry_text.h"
#include "view/entry_walk.h"
#include "view/shown_text.h"

namespace {

// A guide open with a reader and a text buffer of its own; closed at the end.
struct OwnGuide {
    GuideFile file{false, kNoFile, {}, 0};
    // The reader holds its blocks (128 KiB): on the heap, not on a worker's stack.
    std::unique_ptr<GuideReaderState> reader = std::make_unique<GuideReaderState>();
    u8* text = static_cast<u8*>(HeapAlloc(kTextBufferSize));

    // No InitGuideReader here: it sets up the CurrentGuide, which belongs to
    // the viewer's thread; a reader of one's own needs none of it.
    OwnGuide() { AttachGuideReader(*reader, kNoFile); }
    ~OwnGuide() {
        CloseGuide(file);
        HeapFree(text, kTextBufferSize);
    }
    OwnGuide(const OwnGuide&) = delete;
    OwnGuide& operator=(const OwnGuide&) = delete;

    GuideOpenFailure Open(const std::string& path, std::string* why) {
        const GuideOpenFailure failure = OpenGuideByName(path, &file, why);
        if (failure == GuideOpenFailure::None) LoadGuideHeader(*reader, file);
        return failure;
    }
};

std::string_view FirstLine(std::string_view text) { return text.substr(0, text.find('\n')); }

}  // namespace

GuideSearchReport SearchGuideFile(const std::string& path, const SearchPattern& pattern,
                                  const GuideSearchOptions& options,
                                  const std::function<bool(GuideSearchHit&&)>& hit,
                                  const std::atomic<bool>* stop, const std::function<void()>& entryDone) {
    GuideSearchReport report;
    OwnGuide guide;
    switch (guide.Open(path, &report.problem)) {
        case GuideOpenFailure::None: break;
        case GuideOpenFailure::CannotOpen: report.outcome = GuideSearchOutcome::CannotOpen; return report;
        case GuideOpenFailure::NotAGuide: report.outcome = GuideSearchOutcome::NotAGuide; return report;
    }
    const std::uint64_t size = RtFileSize(guide.file.file);
    bool damaged = false;
    const auto damage = [&](u32 offset, std::string_view what) {
        if (damaged) return;
        damaged = true;
        report.problem = "damaged at offset " + std::to_string(offset) + ": " + std::string(what);
    };
    if (size < kGuideHeaderSize) damage(0, "the file ends inside the guide header");

    EntrySearchScratch scratch;
    GuideReaderState& reader = *guide.reader;
    WalkShownEntries(
        reader, size,
        [&](u32 offset, const EntryHeader&) {
            if (stop && stop->load(std::memory_order_relaxed)) {
                report.outcome = GuideSearchOutcome::Stopped;
                return false;
            }
            Entry entry;
            ReadEntry(reader, offset, entry);
            if (!LastReadWhole(reader)) damage(offset, kEntryCutOff);
            const EntryShownText shown = ConvertShownText(entry, guide.text);
            if (shown.linesInBody < entry.header.itemCount)
                damage(offset, "its body holds fewer text lines than it declares");
            ReleaseEntryBody(entry);
            const bool more = FindMatchingLines(
                pattern, shown.text, scratch,
                [&](u32 index, std::string_view line, std::vector<SearchMatch>& matches) {
                    GuideSearchHit h;
                    h.guide = path;
                    h.entry = offset;
                    h.line = index + 1;
                    h.text.assign(line);
                    h.matches = matches;
                    h.entryFirstLine.assign(FirstLine(shown.text));
                    ++report.lines;
                    if (!hit(std::move(h))) {
                        report.outcome = GuideSearchOutcome::Stopped;
                        return false;
                    }
                    if (options.maxLinesPerGuide != 0 && report.lines >= options.maxLinesPerGuide) {
                        report.outcome = GuideSearchOutcome::LimitReached;
                        return false;
                    }
                    return true;
                });
            ++report.entries;
            if (entryDone) entryDone();
            return more;
        },
        damage);
    if (damaged && report.outcome == GuideSearchOutcome::Searched) report.outcome = GuideSearchOutcome::Damaged;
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
