#include "export_guide.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_set>

#include "html_code_page.h"
#include "html_page.h"
#include "runtime/processor_count.h"
#include "search_index.h"
#include "view/entry_walk.h"

namespace {

// A part of the guide is exported by one worker at a time: the entries of
// the walk in a stretch of this many bytes of the file, and one script of
// the search index. The parts follow from the file alone, so a site comes
// out the same on any number of processors.
constexpr u32 kPartBytes = 4u << 20;
constexpr unsigned kMostWorkers = 3;

// Which offsets have a page. The entries of the walk are known before the
// first page is written; an offset off the walk is looked at through a
// reader of its own the first time a link leads there. Asked by every
// worker.
class PageTargets {
public:
    PageTargets(DumpedGuide& guide, std::vector<DamageNote>* damage) {
        probe_ = std::make_unique<GuideReaderState>();
        AttachGuideReader(*probe_, guide.file.file);
        WalkShownEntries(
            guide.reader, RtFileSize(guide.file.file),
            [&](u32 offset, const EntryHeader&) {
                walked_.push_back(offset);  // in rising order
                return true;
            },
            [&](u32 offset, std::string_view what) { damage->push_back({offset, std::string(what)}); });
    }

    const std::vector<u32>& Walked() const { return walked_; }

    bool HasPage(u32 offset) {
        if (offset < kGuideHeaderSize) return false;
        if (std::binary_search(walked_.begin(), walked_.end(), offset)) return true;
        std::lock_guard<std::mutex> hold(lock_);
        if (offWalk_.count(offset) != 0) return true;
        if (nothing_.count(offset) != 0) return false;
        EntryHeader header;
        ReadEntryHeader(*probe_, offset, header);
        const bool shown = LastReadWhole(*probe_) &&
                           (header.entryType == kShortEntry || header.entryType == kLongEntry);
        if (shown) {
            offWalk_.insert(offset);
            pending_.push_back(offset);
        } else {
            nothing_.insert(offset);
        }
        return shown;
    }

    // The next offset off the walk whose page is still to be written.
    bool NextPending(u32* offset) {
        std::lock_guard<std::mutex> hold(lock_);
        if (pending_.empty()) return false;
        *offset = pending_.front();
        pending_.pop_front();
        return true;
    }

private:
    std::vector<u32> walked_;
    std::mutex lock_;  // for what follows
    std::unique_ptr<GuideReaderState> probe_;
    std::unordered_set<u32> offWalk_;
    std::unordered_set<u32> nothing_;
    std::deque<u32> pending_;
};

std::string Number(u32 value) { return std::to_string(value); }

std::string IndexName(std::size_t part) { return "search-" + std::to_string(part + 1) + ".js"; }

// What one worker needs: a reader and buffers of its own on the guide.
struct Worker {
    explicit Worker(const DumpedGuide& guide)
        : reader(std::make_unique<GuideReaderState>()),
          rendering(std::make_unique<EntryRendering>()),
          view{guide.file, *reader, *rendering, guide.fileSize} {
        AttachGuideReader(*reader, guide.file.file);
    }
    std::unique_ptr<GuideReaderState> reader;
    std::unique_ptr<EntryRendering> rendering;
    DumpedGuide view;
    DumpOutput page{-1};
};

struct Part {
    std::size_t from, to;  // indexes into the walked offsets
    std::vector<DamageNote> damage;
    std::string error;
};

// The shared state of one guide's export.
struct GuideExport {
    SiteFolder& site;
    int dir;
    const std::string& folder;
    const std::string& title;  // the guide's title bytes, for the index
    const GuidePages& pages;
    const HtmlCharacters& chars;
    std::atomic<bool> failed{false};
    std::atomic<std::size_t> done{0};

    // Writes the page of `entry` with the worker's buffer.
    bool WritePage(Worker& w, const ShownEntry& entry, std::string* why) {
        w.page.Clear();
        AppendEntryPage(w.page, pages, entry);
        char name[16];
        const int n = std::snprintf(name, sizeof name, "%u.html", entry.offset);
        return site.WriteFile(dir, std::string_view(name, static_cast<std::size_t>(n)), w.page.View(), why);
    }

    // Exports the entries `shown` hands out as the part `index` of the
    // search index.
    template <typename Show>
    void ExportPart(Worker& w, std::size_t index, Part& part, Show shown, const std::function<void()>& each) {
        SiteFolder::Pending file;
        if (!site.Begin(dir, IndexName(index), &file, &part.error)) {
            failed = true;
            return;
        }
        {
            DumpOutput text(file.fd);
            SearchIndexWriter writer(text, chars);
            writer.Begin(folder, title);
            shown(w, [&](const ShownEntry& entry) {
                if (failed) return;
                if (!WritePage(w, entry, &part.error)) {
                    failed = true;
                    return;
                }
                writer.Add(entry);
                text.EntryDone();
                ++done;
                if (each) each();
            });
            writer.End();
            text.Flush();
        }
        std::string why;
        if (!site.End(&file, &why) && part.error.empty()) {
            part.error = why;
            failed = true;
        }
    }
};

}  // namespace

bool ExportGuide(SiteFolder& site, DumpedGuide& guide, const std::string& folder, const ExportReport& report,
                 ExportedGuide* exported, u16 codePage) {
    exported->folder = folder;
    exported->info = ReadGuideInfo(guide);
    exported->codePage = &GuideCodePage(guide.file, codePage);
    const HtmlCharacters chars = MakeHtmlCharacters(*exported->codePage);

    std::vector<DamageNote> damage;
    CheckGuideHeader(guide, &damage);
    CheckMenuEntries(guide, &damage);
    PageTargets targets(guide, &damage);
    GuidePages pages;
    pages.chars = &chars;
    {
        DumpOutput title(-1);
        AppendHtmlText(title, exported->info.title, chars);
        pages.title = title.Take();
    }
    pages.hasPage = [&](u32 offset) { return targets.HasPage(offset); };
    pages.menus = MakeMenuBar(ReadShownMenus(guide), chars, pages.hasPage);

    std::string why;
    const int dir = site.OpenGuideFolder(folder, &why);
    if (dir < 0) {
        report.error(why);
        return false;
    }
    GuideExport job{site, dir, folder, exported->info.title, pages, chars};

    // The entry the viewer shows first, as the guide's index.html (looked
    // for from where the menus leave the guide's own reader); its damage is
    // told where the walk meets it.
    Worker first(guide);
    {
        std::vector<DamageNote> again;
        NothingShown nothing;
        bool written = false;
        const bool shown = ShowFirstEntry(guide, [&](const ShownEntry& entry) {
            first.page.Clear();
            AppendEntryPage(first.page, pages, entry);
            written = true;
        }, &nothing, &again);
        if (!shown || !written) {
            first.page.Clear();
            AppendNothingShownPage(first.page, pages, nothing.why);
        }
        if (!site.WriteFile(dir, "index.html", first.page.View(), &why)) {
            report.error(why);
            return false;
        }
    }

    // The walk's entries in parts, on as many workers as there are parts
    // and processors.
    const std::vector<u32>& walked = targets.Walked();
    std::vector<Part> parts;
    for (std::size_t i = 0; i < walked.size();) {
        std::size_t end = i + 1;
        while (end < walked.size() && walked[end] - walked[i] < kPartBytes) ++end;
        parts.push_back(Part{i, end, {}, {}});
        i = end;
    }
    if (parts.empty()) parts.push_back(Part{0, 0, {}, {}});
    std::atomic<std::size_t> nextPart{0};
    const double total = static_cast<double>(walked.size());
    auto lastTold = std::chrono::steady_clock::now();
    const std::function<void()> tell = [&] {
        if (!report.progress || (job.done & 255) != 0) return;
        const auto now = std::chrono::steady_clock::now();
        if (now - lastTold < std::chrono::milliseconds(100)) return;
        lastTold = now;
        report.progress(total > 0 ? static_cast<double>(job.done) / total : 1.0);
    };
    auto work = [&](Worker& w, bool telling) {
        for (;;) {
            const std::size_t k = nextPart++;
            if (k >= parts.size() || job.failed) return;
            Part& part = parts[k];
            job.ExportPart(w, k, part, [&](Worker& self, const ShownEntrySink& sink) {
                for (std::size_t i = part.from; i < part.to && !job.failed; ++i) {
                    NothingShown nothing;
                    ShowEntryAt(self.view, walked[i], sink, &nothing, &part.damage);
                }
            }, telling ? tell : std::function<void()>());
        }
    };
    const unsigned workers = std::min<unsigned>({static_cast<unsigned>(parts.size()),
                                                 std::max(1u, UsableProcessors()), kMostWorkers});
    {
        std::vector<std::unique_ptr<Worker>> others;
        std::vector<std::thread> threads;
        for (unsigned t = 1; t < workers; ++t) {
            others.push_back(std::make_unique<Worker>(guide));
            Worker& w = *others.back();
            threads.emplace_back([&work, &w] { work(w, false); });
        }
        work(first, true);
        for (std::thread& t : threads) t.join();
    }

    // Pages that links lead to off the walk; their links may lead to more.
    // They make one more part of the index.
    std::size_t indexParts = parts.size();
    u32 offset;
    if (!job.failed && targets.NextPending(&offset)) {
        parts.push_back(Part{0, 0, {}, {}});
        Part& part = parts.back();
        job.ExportPart(first, indexParts, part, [&](Worker& self, const ShownEntrySink& sink) {
            do {
                NothingShown nothing;
                ShowEntryAt(self.view, offset, sink, &nothing, &part.damage);
            } while (!job.failed && targets.NextPending(&offset));
        }, tell);
        ++indexParts;
    }
    exported->indexParts = indexParts;
    exported->pages = job.done;

    for (Part& part : parts) {
        if (!part.error.empty()) report.error(part.error);
        damage.insert(damage.end(), part.damage.begin(), part.damage.end());
    }
    // As the walk meets them: by offset, the header's first.
    std::stable_sort(damage.begin(), damage.end(),
                     [](const DamageNote& a, const DamageNote& b) { return a.offset < b.offset; });
    for (const DamageNote& note : damage)
        report.warn("damaged at offset " + Number(note.offset) + ": " + note.what);
    return !job.failed;
}
