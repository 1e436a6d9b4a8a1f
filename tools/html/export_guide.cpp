#include "export_guide.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <unordered_set>

#include "html_code_page.h"
#include "html_page.h"
#include "search_index.h"
#include "view/entry_walk.h"

namespace {

// Which offsets have a page. The entries of the walk are known before the
// first page is written; an offset off the walk is looked at through a
// reader of its own the first time a link leads there.
class PageTargets {
public:
    explicit PageTargets(DumpedGuide& guide) {
        probe_ = std::make_unique<GuideReaderState>();
        AttachGuideReader(*probe_, guide.file.file);
        WalkShownEntries(
            guide.reader, RtFileSize(guide.file.file),
            [&](u32 offset, const EntryHeader&) {
                walked_.push_back(offset);  // in rising order
                return true;
            },
            [](u32, std::string_view) {});
    }

    bool HasPage(u32 offset) {
        if (offset < kGuideHeaderSize) return false;
        if (std::binary_search(walked_.begin(), walked_.end(), offset)) return true;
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
        if (pending_.empty()) return false;
        *offset = pending_.front();
        pending_.pop_front();
        return true;
    }

private:
    std::unique_ptr<GuideReaderState> probe_;
    std::vector<u32> walked_;
    std::unordered_set<u32> offWalk_;
    std::unordered_set<u32> nothing_;
    std::deque<u32> pending_;
};

std::string Number(u32 value) { return std::to_string(value); }

}  // namespace

bool ExportGuide(SiteFolder& site, DumpedGuide& guide, const std::string& folder, const ExportReport& report,
                 ExportedGuide* exported) {
    exported->folder = folder;
    exported->info = ReadGuideInfo(guide);
    exported->codePage = &GuideCodePage(guide.file);
    const HtmlCharacters chars = MakeHtmlCharacters(*exported->codePage);

    std::vector<DamageNote> damage;
    CheckGuideHeader(guide, &damage);
    CheckMenuEntries(guide, &damage);
    PageTargets targets(guide);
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
    SiteFolder::Pending indexFile;
    if (!site.Begin(dir, "search.js", &indexFile, &why)) {
        report.error(why);
        return false;
    }
    bool ok = true;
    {
        DumpOutput indexText(indexFile.fd);
        SearchIndexWriter index(indexText, chars);
        index.Begin(folder, exported->info.title);

        DumpOutput page(-1);
        std::string name;
        auto write = [&](std::string_view file) {
            if (!ok) return;
            if (!site.WriteFile(dir, file, page.View(), &why)) {
                report.error(why);
                ok = false;
            }
        };

        // The entry the viewer shows first, as the guide's index.html; its
        // damage is told where the walk meets it.
        std::vector<DamageNote> again;
        NothingShown nothing;
        const bool shown = ShowFirstEntry(guide, [&](const ShownEntry& entry) {
            page.Clear();
            AppendEntryPage(page, pages, entry);
        }, &nothing, &again);
        if (!shown) {
            page.Clear();
            AppendNothingShownPage(page, pages, nothing.why);
        }
        write("index.html");

        const double size = static_cast<double>(RtFileSize(guide.file.file));
        auto lastTold = std::chrono::steady_clock::now();
        const ShownEntrySink sink = [&](const ShownEntry& entry) {
            if (!ok) return;
            page.Clear();
            AppendEntryPage(page, pages, entry);
            name = Number(entry.offset) + ".html";
            write(name);
            index.Add(entry);
            indexText.EntryDone();
            ++exported->pages;
            if (report.progress && (exported->pages & 255) == 0) {
                const auto now = std::chrono::steady_clock::now();
                if (now - lastTold >= std::chrono::milliseconds(100)) {
                    lastTold = now;
                    report.progress(size > 0 ? entry.offset / size : 1.0);
                }
            }
        };
        ShowAllEntries(guide, sink, &damage);
        // Pages that links lead to off the walk; their links may lead to more.
        u32 offset;
        while (ok && targets.NextPending(&offset)) {
            NothingShown none;
            ShowEntryAt(guide, offset, sink, &none, &damage);
        }
        index.End();
        indexText.Flush();
    }
    if (!site.End(&indexFile, &why) && ok) {
        report.error(why);
        ok = false;
    }
    for (const DamageNote& note : damage)
        report.warn("damaged at offset " + Number(note.offset) + ": " + note.what);
    return ok;
}
