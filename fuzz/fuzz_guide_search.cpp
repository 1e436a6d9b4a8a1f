// Any bytes as a guide for the whole-guide search, with a pattern taken from
// the guide's own title: header byte 3 (not interpreted by a guide) picks
// the options. Every hit must lie inside its line and agree with the search
// of that line alone.
#include <cstdint>
#include <string>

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
    // The title, up to its zero byte, as shown characters, or (bit 3) its
    // bytes taken as UTF-8 as they are, which may well be refused.
    std::string title;
    for (u32 k = kTitleOffset; k < kTitleOffset + kTitleSize && k < size && data[k] != 0; ++k)
        title.push_back(static_cast<char>(data[k]));
    const std::string pattern = (pick & 8) ? title : CodePageToUtf8(Cp437(), title);
    SearchPatternError error;
    std::shared_ptr<const SearchPattern> compiled = CompileSearchPattern(pattern, options, &error);
    if (!compiled) {
        Check(error.problem != SearchPatternProblem::None && !error.message.empty());
        return 0;
    }
    std::uint64_t hits = 0;
    u32 lastEntry = 0;
    u32 lastLine = 0;
    const GuideSearchReport report = SearchGuideFile(path, *compiled, options, [&](GuideSearchHit&& hit) {
        ++hits;
        Check(hit.guide == path);
        Check(hit.line >= 1);
        Check(hit.entry > lastEntry || (hit.entry == lastEntry && hit.line > lastLine));
        lastEntry = hit.entry;
        lastLine = hit.line;
        Check(hit.text.size() <= 256 && hit.text.find('\n') == std::string::npos);
        Check(!hit.matches.empty());
        u32 end = 0;
        for (const SearchMatch& m : hit.matches) {
            Check(m.start >= end && m.start + m.length <= hit.text.size());
            end = m.start + m.length;
        }
        const std::vector<SearchMatch> alone = FindLineMatches(*compiled, hit.text);
        Check(alone.size() == hit.matches.size());
        for (std::size_t k = 0; k < alone.size(); ++k)
            Check(alone[k].start == hit.matches[k].start && alone[k].length == hit.matches[k].length);
        return true;
    });
    Check(report.lines == hits);
    Check(options.maxLinesPerGuide == 0 || hits <= options.maxLinesPerGuide);
    // A shown entry needs its 26 header bytes in the file at least.
    Check(report.entries * 26 <= size);
    return 0;
}
