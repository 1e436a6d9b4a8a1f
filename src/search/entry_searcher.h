#pragma once
// Inside the engine: searching the entries of one open guide one at a time,
// and the first damage met on the way.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "search/guide_search.h"
#include "search/hit_pack.h"
#include "search/own_guide.h"
#include "search/search_pattern.h"
#include "view/entry_walk.h"
#include "view/shown_text.h"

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

// Takes each hit made; false ends the search.
using RecordSink = std::function<bool(const HitRecord&)>;

inline std::string_view FirstShownLine(std::string_view text) { return text.substr(0, text.find('\n')); }

struct EntrySearcher {
    const SearchPattern& pattern;
    OwnGuide& guide;
    EntrySearchScratch& scratch;
    FirstDamage damage;

    const CodePage* page = &Cp437();  // the guide's
    bool countOnly = false;
    bool lean = false;
    // Hits still to be made; the matching lines after them are only counted.
    std::uint64_t hitsLeft = UINT64_MAX;
    u32 counted = 0;  // matching lines counted, not made into hits
    u32 countLimit = 0xFFFFFFFF;
    // The hits of the next entry searched up to this line were made before
    // (by a search of it that was left there); none of them is made again.
    u32 skipThrough = 0;

    // Searches the short or long entry at `offset`; false when `sink` ended it.
    bool Search(u32 offset, const RecordSink& sink) {
        GuideReaderState& reader = *guide.reader;
        Entry entry;
        ReadEntry(reader, offset, entry);
        if (!LastReadWhole(reader)) damage.Note(offset, kEntryCutOff);
        const EntryShownText shown = ConvertShownText(entry, guide.text);
        if (shown.linesInBody < entry.header.itemCount)
            damage.Note(offset, "its body holds fewer text lines than it declares");
        ReleaseEntryBody(entry);
        const u32 skip = skipThrough;
        skipThrough = 0;
        const std::string_view first = lean ? std::string_view{} : FirstShownLine(shown.text);
        const auto counting = [&] { return countOnly || hitsLeft == 0; };
        return FindMatchingLines(
            pattern, *page, shown.text, scratch,
            [&](u32 index, std::string_view line, std::vector<SearchMatch>& matches) {
                if (counting()) return ++counted, counted < countLimit;
                if (index < skip) return true;
                if (hitsLeft != UINT64_MAX) --hitsLeft;
                HitRecord h;
                h.entry = offset;
                h.line = index + 1;
                h.text = line;
                h.matches = &matches;
                h.firstLine = first;
                h.page = page;
                return sink(h);
            },
            // Lines only counted are counted a run at a time.
            [&](u32, u32 count, u32* taken) {
                *taken = 0;
                if (!counting()) return true;
                *taken = count < countLimit - counted ? count : countLimit - counted;
                counted += *taken;
                return counted < countLimit;
            },
            counting);
    }
};
