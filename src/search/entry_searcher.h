#pragma once
// Inside the engine: searching the entries of one open guide one at a time,
// and the first damage met on the way.
#include <algorithm>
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
    bool invert = false;  // the lines selected are those that do not match
    u32 before = 0;       // lines of context before each selected line
    u32 after = 0;        // and after it
    // Hits still to be made; the matching lines after them are only counted.
    std::uint64_t hitsLeft = UINT64_MAX;
    u32 counted = 0;  // matching lines counted, not made into hits
    u32 countLimit = 0xFFFFFFFF;
    // The hits of the next entry searched up to this line were made before
    // (by a search of it that was left there); none of them is made again.
    u32 skipThrough = 0;

    // Takes the searcher's part of `options`.
    void Configure(const GuideSearchOptions& options) {
        countOnly = options.countOnly;
        lean = options.leanHits;
        invert = options.invertMatch;
        before = options.contextBefore;
        after = options.contextAfter;
    }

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
        if (invert || before != 0 || after != 0) return SearchSelected(offset, shown.text, first, skip, sink);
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

private:
    // The matching lines of `text` into the scratch's lists; how many there are.
    u32 CollectMatchingLines(std::string_view text, bool withMatches) {
        scratch.matchingLines.clear();
        scratch.matchesAt.clear();
        scratch.lineMatches.clear();
        u32 count = 0;
        FindMatchingLines(
            pattern, *page, text, scratch,
            [&](u32 index, std::string_view, std::vector<SearchMatch>& matches) {
                ++count;
                if (withMatches) {
                    scratch.matchingLines.push_back(index);
                    scratch.matchesAt.push_back(static_cast<u32>(scratch.lineMatches.size()));
                    scratch.lineMatches.insert(scratch.lineMatches.end(), matches.begin(), matches.end());
                }
                return true;
            },
            // Runs of matching empty lines are taken at once when only counted.
            [&](u32, u32 n, u32* taken) {
                *taken = withMatches ? 0 : n;
                count += *taken;
                return true;
            });
        return count;
    }

    // The entry's selected lines (matching, or not with `invert`) and the
    // lines of context around them, each line once and in order; `text` is
    // the entry's shown lines, each followed by a line feed.
    bool SearchSelected(u32 offset, std::string_view text, std::string_view first, u32 skip, const RecordSink& sink) {
        // (The last line has its line feed; one without would count all the same.)
        const u32 lines = static_cast<u32>(std::count(text.begin(), text.end(), '\n')) +
                          (!text.empty() && text.back() != '\n' ? 1 : 0);
        if (countOnly || hitsLeft == 0) {
            const u32 matching = CollectMatchingLines(text, false);
            const u32 selected = invert ? lines - matching : matching;
            const u32 room = countLimit - counted;
            counted += selected < room ? selected : room;
            return counted < countLimit;
        }
        CollectMatchingLines(text, true);
        std::vector<u32>& starts = scratch.lineStarts;
        starts.clear();
        for (std::size_t at = 0; at < text.size();) {
            starts.push_back(static_cast<u32>(at));
            const std::size_t feed = text.find('\n', at);
            at = feed == std::string_view::npos ? text.size() : feed + 1;
        }
        std::vector<SearchMatch> none;
        std::vector<SearchMatch> lineMatches;
        std::size_t nextMatching = 0;  // in scratch.matchingLines
        // The matches of line `index`, when it matches: lines are asked for in order.
        const auto matchesOf = [&](u32 index) -> const std::vector<SearchMatch>& {
            const std::vector<u32>& matching = scratch.matchingLines;
            while (nextMatching < matching.size() && matching[nextMatching] < index) ++nextMatching;
            if (nextMatching == matching.size() || matching[nextMatching] != index) return none;
            const u32 from = scratch.matchesAt[nextMatching];
            const u32 to = nextMatching + 1 < matching.size() ? scratch.matchesAt[nextMatching + 1]
                                                              : static_cast<u32>(scratch.lineMatches.size());
            lineMatches.assign(scratch.lineMatches.begin() + from, scratch.lineMatches.begin() + to);
            return lineMatches;
        };
        const auto give = [&](u32 index, bool context) {
            if (index < skip) return true;
            const u32 start = starts[index];
            HitRecord h;
            h.entry = offset;
            h.line = index + 1;
            std::size_t end = index + 1 < lines ? starts[index + 1] - 1 : text.size();
            if (index + 1 == lines && text.back() == '\n') --end;
            h.text = text.substr(start, end - start);
            h.matches = &matchesOf(index);
            h.firstLine = first;
            h.page = page;
            h.context = context;
            return sink(h);
        };
        std::size_t k = 0;  // the next matching line, in scratch.matchingLines
        u32 shownThrough = 0;  // lines before it were handed out (as selected or context)
        u32 contextLeft = 0;   // lines of context still due after the last selected one
        for (u32 index = 0; index < lines; ++index) {
            const bool matching = k < scratch.matchingLines.size() && scratch.matchingLines[k] == index;
            if (matching) ++k;
            if (matching == invert) {
                if (contextLeft > 0) {
                    --contextLeft;
                    shownThrough = index + 1;
                    if (!give(index, true)) return false;
                }
                continue;
            }
            if (hitsLeft == 0) {
                // Past the hits wanted: only counted, without context.
                ++counted;
                contextLeft = 0;
                if (counted >= countLimit) return false;
                continue;
            }
            for (u32 c = index - std::min(index - shownThrough, before); c < index; ++c)
                if (!give(c, true)) return false;
            if (hitsLeft != UINT64_MAX) --hitsLeft;
            shownThrough = index + 1;
            contextLeft = after;
            if (!give(index, false)) return false;
        }
        return true;
    }
};
