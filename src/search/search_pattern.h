#pragma once
// The compiled pattern of the whole-guide search and the search of one
// entry's shown text with it. Inside the engine only; guide_search.h is the
// interface.
//
// A fixed string is looked for in the code page bytes themselves, the
// pattern converted for each code page once (and folded first when case does
// not matter); a guide whose code page lacks one of its characters is not
// searched. A regular expression runs over the UTF-8 form of the text, in
// which a shown character is one character whatever the code page, so "."
// matches one shown character and RE2's Unicode case folding pairs the same
// letters as FoldCodePage; it is compiled multi-line ("^" and "$" at every
// line), never matching a line feed, so no match spans two lines.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/code_page.h"
#include "search/guide_search.h"

namespace re2 {
class RE2;
}

class SearchPattern {
public:
    SearchPattern();
    ~SearchPattern();

    bool regularExpression = false;
    bool caseSensitive = false;
    bool wholeWords = false;
    // A fixed string in each code page (by CodePage::index): its bytes,
    // folded without case; or the first of its characters the code page
    // lacks. A regular expression only tells the character.
    struct Form {
        std::string needle;
        char32_t lacking = 0;
    };
    Form forms[kCodePageCount];
    bool empty = false;            // the pattern is the empty string
    bool never = false;            // no pattern at all: nothing matches
    std::unique_ptr<re2::RE2> re;  // regular expression: over UTF-8
    int group = 0;                 // the submatch that is the user's match (1 with wholeWords)
    // What the pattern finds in an empty line: the same in every one (but
    // the first line of a text, which "\A" finds too), since a match never
    // spans a line end and a line's edges look alike to "^", "$" and "\b".
    // Runs of empty lines (an entry cut off by the end of its file reads as
    // thousands) are not matched one by one.
    std::vector<SearchMatch> emptyLine;
    // The regular expression matches nothing but the empty string ("^",
    // "\\b", ""): the first place of a line where it matches is all there is,
    // with no need to look further along the line for a longer match.
    bool onlyEmpty = false;
};

// Buffers one thread reuses from entry to entry, and its own copy of the
// regular expression: an RE2 shares its cache of states among the threads
// that match with it, behind a lock they would all queue at.
struct EntrySearchScratch {
    EntrySearchScratch();
    ~EntrySearchScratch();
    EntrySearchScratch(const EntrySearchScratch&) = delete;
    EntrySearchScratch& operator=(const EntrySearchScratch&) = delete;

    std::vector<u8> folded;  // the text folded
    std::unique_ptr<char[]> utf8;  // the text in UTF-8
    std::size_t utf8Room = 0;      // bytes at utf8
    std::vector<SearchMatch> matches;
    // Of an entry searched for its selected lines and context: where each
    // line starts, the matching lines, where the matches of each begin in
    // `lineMatches`, and those matches.
    std::vector<u32> lineStarts;
    std::vector<u32> matchingLines;
    std::vector<u32> matchesAt;
    std::vector<SearchMatch> lineMatches;
    const SearchPattern* reOf = nullptr;  // the pattern `re` was compiled from
    std::unique_ptr<re2::RE2> re;
    bool sharedRe = false;  // match with the pattern's own RE2 (a search of a few lines)
};

// A run of `count` matching lines (empty ones, or one as CountingNow
// tells) from line `index` on, offered to a
// caller that may take them at once (it only counts them): it sets `taken`
// to how many it took (the rest go to `line` one by one) and returns false
// to end.
using RunVisit = std::function<bool(u32 index, u32 count, u32* taken)>;

// Whether the caller now only counts the lines that match: a matching line
// is then offered to `runs` (as a run of one) before its matches are found,
// and they are not found when it takes it.
using CountingNow = std::function<bool()>;

// Calls `line(index, text, matches)` for each line of `text` (shown lines,
// each followed by one line feed; bytes of `page`) that the pattern
// matches, in order; `index` counts lines from 0. `line` returns false to
// end. Returns false when it was ended so.
bool FindMatchingLines(const SearchPattern& pattern, const CodePage& page, std::string_view text,
                       EntrySearchScratch& scratch,
                       const std::function<bool(u32 index, std::string_view line,
                                                std::vector<SearchMatch>& matches)>& line,
                       const RunVisit& runs = {}, const CountingNow& counting = {});
