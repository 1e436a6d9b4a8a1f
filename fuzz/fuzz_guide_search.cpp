// Any bytes as a guide for the whole-guide search, with a pattern taken from
// the guide's own title: header byte 3 (not interpreted by a guide) picks
// the options, byte 4 which lines are selected and the context around them,
// and byte 2 the code page (0: the one found in the guide). Every hit must
// lie inside its line and agree with the search of that line alone (a
// selected one matching, or with the lines inverted not), each line come
// once and in order, and the lines counted agree with a count-only search.
//
// The work is bounded by the input's size, not by its hits: bytes past the
// end of the file read as zero, so a few bytes make an entry of 62,000 empty
// lines. A bounded number of hits is made and checked whole (hitsMax, 16 and
// one for every 128 bytes), the lines after them only counted. The search of a line alone depends on its
// text only, so it is made once for each distinct text.
#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "fuzz_check.h"
#include "guide/guide_records.h"
#include "input_file.h"
#include "runtime/code_page.h"
#include "search/guide_search.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = StoreFuzzInput(data, size);
    const u8 pick = size > 3 ? data[3] : 0;
    GuideSearchOptions options;
    options.regularExpression = pick & 1;
    options.caseSensitive = pick & 2;
    options.wholeWords = pick & 4;
    options.maxLinesPerGuide = (pick >> 4) & 3;
    options.leanHits = pick & 64;
    const bool countToo = pick & 128;
    const u8 select = size > 4 ? data[4] : 0;
    options.invertMatch = select & 1;
    options.contextBefore = (select >> 1) & 3;
    options.contextAfter = (select >> 3) & 3;
    options.wholeLines = select & 32;
    // Bit 6: the title and the empty pattern (which matches every line) as
    // two patterns, bit 7: no pattern at all.
    const bool twoPatterns = select & 64;
    const bool noPattern = select & 128;
    const u8 pagePick = size > 2 ? data[2] % (kCodePageCount + 1) : 0;
    if (pagePick != 0) options.codePage = CodePages()[pagePick - 1]->number;
    const CodePage& titlePage = pagePick != 0 ? *CodePages()[pagePick - 1] : Cp437();
    // Hits made and checked whole: a bounded number; the rest are counted.
    options.hitsMax = static_cast<u32>(16 + size / 128);
    // The title, up to its zero byte, as shown characters, or (bit 3) its
    // bytes taken as UTF-8 as they are, which may well be refused.
    std::string title;
    for (u32 k = kTitleOffset; k < kTitleOffset + kTitleSize && k < size && data[k] != 0; ++k)
        title.push_back(static_cast<char>(data[k]));
    const std::string pattern = (pick & 8) ? title : CodePageToUtf8(titlePage, title);
    SearchPatternError error;
    std::vector<std::string> patterns;
    if (!noPattern) patterns.push_back(pattern);
    if (twoPatterns) patterns.emplace_back();
    std::shared_ptr<const SearchPattern> compiled = CompileSearchPatterns(patterns, options, &error);
    if (!compiled) {
        Check(error.problem != SearchPatternProblem::None && !error.message.empty());
        return 0;
    }
    // The matches of each line text searched alone.
    std::unordered_map<std::string, std::vector<SearchMatch>> alone;
    const std::size_t aloneMax = 4 * size + 64;
    std::uint64_t hits = 0;  // selected ones
    u32 lastEntry = 0;
    u32 lastLine = 0;
    const CodePage* hitPage = nullptr;  // the code page of every hit
    const GuideSearchReport report = SearchGuideFile(path, *compiled, options, [&](GuideSearchHit&& hit) {
        if (!hit.context) ++hits;
        Check(!hit.context || options.contextBefore != 0 || options.contextAfter != 0);
        Check(hit.guide == (options.leanHits ? "" : path));
        Check(hit.line >= 1);
        Check(hit.entry > lastEntry || (hit.entry == lastEntry && hit.line > lastLine));
        lastEntry = hit.entry;
        lastLine = hit.line;
        Check(hit.text.size() <= 256 && hit.text.find('\n') == std::string::npos);
        Check(options.leanHits ? hit.entryFirstLine.empty() : hit.entryFirstLine.size() <= 256);
        // A selected line matches, or with the lines inverted does not; a
        // line of context may be either (after the last line a limit allows,
        // whatever follows in its entry).
        Check(hit.context || hit.matches.empty() == options.invertMatch);
        Check(!hitPage || hit.codePage == hitPage);
        hitPage = hit.codePage;
        u32 end = 0;
        for (const SearchMatch& m : hit.matches) {
            Check(m.start >= end && m.start + m.length <= hit.text.size());
            end = m.start + m.length;
        }
        auto found = alone.find(hit.text);
        if (found == alone.end() && alone.size() < aloneMax)
            found = alone.emplace(hit.text, FindLineMatches(*compiled, *hit.codePage, hit.text)).first;
        const std::vector<SearchMatch> uncached =
            found == alone.end() ? FindLineMatches(*compiled, *hit.codePage, hit.text) : std::vector<SearchMatch>{};
        const std::vector<SearchMatch>& expected = found == alone.end() ? uncached : found->second;
        Check(expected.size() == hit.matches.size());
        for (std::size_t k = 0; k < expected.size(); ++k)
            Check(expected[k].start == hit.matches[k].start && expected[k].length == hit.matches[k].length);
        return true;
    });
    Check(hits == std::min<std::uint64_t>(report.lines, options.hitsMax));
    Check(hits == 0 || hitPage == report.codePage);
    const bool opened =
        report.outcome != GuideSearchOutcome::CannotOpen && report.outcome != GuideSearchOutcome::NotAGuide;
    Check(opened == (report.codePage != nullptr));
    Check(!opened || options.codePage == 0 || report.codePage->number == options.codePage);
    Check(options.maxLinesPerGuide == 0 || report.lines <= options.maxLinesPerGuide);
    // A shown entry needs its 26 header bytes in the file at least.
    Check(report.entries * 26 <= size);
    if (!countToo) return 0;
    // The same lines counted without making hits.
    GuideSearchOptions counting = options;
    counting.countOnly = true;
    bool made = false;
    const GuideSearchReport counted = SearchGuideFile(path, *compiled, counting, [&](GuideSearchHit&&) {
        made = true;
        return true;
    });
    Check(!made);
    Check(counted.lines == report.lines && counted.entries == report.entries);
    Check(counted.outcome == report.outcome && counted.problem == report.problem);
    return 0;
}
