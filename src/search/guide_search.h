#pragma once
// The whole-guide search: every line of every short and long entry of one or
// more guides, as the text pane shows it (converted, within the 62,000 bytes
// of an entry's text), walked from the first entry to the end of the file.
// No window code and no global state: everything lives in a search run or
// in the caller's objects, so any thread may search.
//
// Code pages. Each guide is read in its own code page (runtime/code_page.h):
// the one the options give for it, or the one found in its text
// (view/code_page_detection.h). The pattern is converted for each, so one
// search finds "память" in a Russian guide and "memory" in an English one.
//
// Patterns. A fixed string or an RE2 regular expression, given in UTF-8.
// Every character of it must exist in some code page (the characters a
// guide shows, the graphics of bytes 0x01..0x1F and 0x7F included); a
// pattern holding any other character is refused (and so is ◙, which stands
// for the line feed byte that ends a shown line), and so is a regular
// expression that does not compile. A fixed string with a character that a
// guide's code page lacks finds nothing in that guide, and its report names
// the character (`lacking`); a regular expression is matched there all the
// same (such a character matches nothing), and the report names it too. A
// match never spans two shown lines.
//
// Case. Without `caseSensitive` two characters are the same when their
// simple Unicode case folds are (as the text pane's own search compares):
// the ASCII letters, the accented Latin, Greek and Cyrillic letters pair
// with their other case where the code page has both; every other
// character matches only itself.
//
// Whole words. With `wholeWords` a match counts only when neither the
// character before it nor the one after it is a word character: an ASCII
// letter or digit, "_", or a letter of the code page (accented Latin,
// Greek, Cyrillic and Hebrew letters, ª º, ƒ and ⁿ).
//
// Several patterns (CompileSearchPatterns): a line matches when any of them
// does. Whole lines (`wholeLines`): a match must be the whole line (whole
// words then do not matter).
//
// Selected lines and context. The lines a search selects are those that
// match, or with `invertMatch` those that do not; `contextBefore` and
// `contextAfter` add as many lines before and after each selected line,
// within its entry, as hits marked `context` (each line once, in order).
// Counts, limits and GuideSearchReport::lines are of selected lines only;
// once maxLinesPerGuide lines are selected, the `contextAfter` lines that
// follow the last of them in its entry still come, as context, whatever
// they are.
//
// Hits. One hit per shown line that matches, with every match of the line
// in it (start and length in characters of the line; a character of a code
// page is one byte, so they are byte positions too). A line matched
// only by empty matches has one range of length 0. For a pattern that can
// match the empty string ("x*"), the ranges are looked for up to the 32nd
// place of a line where it matches emptily (each line still matches).
//
// Runs. `GuideSearch::Start` searches a list of guides on worker threads
// (one guide per thread, as many threads as cores; with fewer guides than
// threads a large guide is shared out in slices), each with a reader of its
// own: nothing of the viewer's open guide is touched. Hits arrive in
// batches in a queue that the caller takes from without waiting, each
// guide's in file order; the first hit of a batch waits at most about 20 ms
// for more. `Stop` ends the run within a few milliseconds, from any thread,
// at any time. Start, the taking and Progress belong to one thread (the
// viewer's); only Stop may come from another.
//
// Memory. What waits to be taken is bounded in bytes, not in hits (a hit's
// line and matches can be large): at most `waitingBytesMax` of batches and
// of hits found ahead of their turn wait in a run at once, and one block
// of hits more for each thread (at most 64 KiB, less for a small bound). A
// thread at the bound waits for room, or leaves the slice it searches where
// it is for later. A run taken guide by guide (`inGuideOrder`, for a tool
// that writes the guides one after another) keeps room for the guide being
// taken: the later guides may fill half of the bound; a guide of 512 KB or
// more is cut into slices that the threads with nothing else to do help
// with, the first guide first (at most four such guides at once, each with
// a thread of its own to hand out its hits); and its hits wait packed, to
// be made by the taker or only looked at (WaitForGuideHits).
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/code_page.h"
#include "runtime/types.h"

struct GuideSearchOptions {
    bool regularExpression = false;  // RE2 syntax; otherwise a fixed string
    bool caseSensitive = false;
    bool wholeWords = false;
    bool wholeLines = false;   // a match is a whole line (grep -x)
    bool invertMatch = false;  // the lines selected are those that do not match (grep -v)
    u32 contextBefore = 0;     // lines of context before each selected line (grep -B)
    u32 contextAfter = 0;      // and after it (grep -A)
    u32 maxLinesPerGuide = 0;  // stop a guide after this many selected lines; 0: no limit
    // Hand out at most this many hits of a guide: the matching lines after
    // them are only counted (GuideSearchReport::lines). 0: every one.
    u32 hitsMax = 0;
    unsigned threads = 0;      // worker threads of a run; 0: one per core
    bool countEntries = true;  // a run counts its guides' entries on a thread beside, for the progress
    // Threads that share the search of one large guide (SearchGuideFile);
    // a run sets it itself, sharing its threads among fewer guides.
    unsigned threadsPerGuide = 1;
    // Matching lines are only counted (GuideSearchReport::lines): no hit is
    // made or handed out. For counts and lists of guides.
    bool countOnly = false;
    // Hits leave `guide` and `entryFirstLine` empty (the guide is
    // guideIndex of the run's list): less to copy for a tool that writes
    // many of them.
    bool leanHits = false;
    // Batches are taken guide by guide in the order of the list
    // (WaitForGuideBatches, WaitForGuideHits); see Memory above.
    bool inGuideOrder = false;
    // Bytes that may wait untaken (see Memory above); 0: the default. For
    // SearchGuideFile called alone: what its slices may hold.
    std::size_t waitingBytesMax = 0;
    // The code page every guide is read in (tomelens-grep --code-page N);
    // 0: each guide's own, which is `guideCodePages[guideIndex]` where that
    // is given and not 0 (the viewer's choice for that guide of the run's
    // list), and otherwise the one found in the guide's text.
    u16 codePage = 0;
    std::vector<u16> guideCodePages;
};

inline constexpr std::size_t kWaitingBytesDefault = 64u << 20;

// A character range of a shown line.
struct SearchMatch {
    u32 start;
    u32 length;
};

struct GuideSearchHit {
    std::string guide;           // the guide's path, as given to the search
    u32 guideIndex = 0;          // its place in the run's list (0 for SearchGuideFile)
    u32 entry = 0;               // offset of the entry's header in the file
    u32 line = 0;                // line number within the entry, from 1
    std::string text;            // the shown line, bytes of `codePage`, no line feed
    std::vector<SearchMatch> matches;  // in order, not overlapping
    std::string entryFirstLine;  // the entry's first shown line (bytes of `codePage`)
    const CodePage* codePage = &Cp437();  // the guide's, which its bytes are in
    bool context = false;        // a line of context, not a selected one
};

// A hit as a run taken in guide order can hand it out without making it.
struct GuideSearchHitView {
    u32 entry;
    u32 line;
    std::string_view text;
    const std::vector<SearchMatch>& matches;
    const CodePage& codePage;
    bool context;
};

// Why a pattern was refused.
enum class SearchPatternProblem {
    None,
    NotShownCharacter,  // it holds a character no code page has (or ◙), or is not UTF-8
    BadRegularExpression,
};

struct SearchPatternError {
    SearchPatternProblem problem = SearchPatternProblem::None;
    std::string message;  // for the user, in English, e.g. "the character U+20AC is in none of the code pages..."
};

// A compiled pattern; immutable, shared by every thread of a run.
class SearchPattern;

// Compiles `utf8` with the pattern options of `options` (regularExpression,
// caseSensitive, wholeWords, wholeLines). Null with `error` filled in when it
// is refused.
std::shared_ptr<const SearchPattern> CompileSearchPattern(std::string_view utf8,
                                                          const GuideSearchOptions& options,
                                                          SearchPatternError* error);
// The same for several patterns, of which a line matches any (grep's -e and
// -f); none at all matches nothing. Where several match at the same place,
// the longer of fixed strings wins, and of regular expressions the first
// given; an empty pattern (which matches every line) gives way to any other.
// A refused pattern refuses them all, with its error.
std::shared_ptr<const SearchPattern> CompileSearchPatterns(const std::vector<std::string>& utf8,
                                                           const GuideSearchOptions& options,
                                                           SearchPatternError* error);

// The matches in one shown line (bytes of `page`, no line feed), as a hit
// has them; empty when the line does not match.
std::vector<SearchMatch> FindLineMatches(const SearchPattern& pattern, const CodePage& page, std::string_view line);

// The first character of the pattern that `page` lacks; 0 when it has them
// all. A fixed string that lacks one finds nothing in a guide of that page.
char32_t PatternLacks(const SearchPattern& pattern, const CodePage& page);

// How the search of one guide ended.
enum class GuideSearchOutcome {
    Searched,       // to the end of the file
    Damaged,        // as far as the damaged file could be read
    LimitReached,   // maxLinesPerGuide lines found
    Stopped,        // the caller stopped it
    CannotOpen,     // missing, unreadable, a directory, not a regular file
    NotAGuide,      // it begins neither with "NG" nor with "EH"
};

struct GuideSearchReport {
    GuideSearchOutcome outcome = GuideSearchOutcome::Searched;
    std::string problem;  // CannotOpen, NotAGuide, Damaged: why, for the user (damage is told
                          // only for a guide searched to its end)
    std::uint64_t entries = 0;      // short and long entries searched
    std::uint64_t lines = 0;        // selected lines (hits but those of context)
    std::uint64_t waitingBytesPeak = 0;  // called alone: the most bytes of hits its slices held at once
    const CodePage* codePage = nullptr;  // the guide was read in; null when it did not open
    bool codePageFound = false;          // found in its text rather than given
    char32_t lacking = 0;                // PatternLacks of that code page (0: none)
};

// Searches one guide on the calling thread with a reader of its own. Each
// hit goes to `hit` in file order; `hit` returns false to stop the search.
// `stop` (may be null) is looked at before every entry. `entryDone` (may be
// null) is called after every entry searched.
GuideSearchReport SearchGuideFile(const std::string& path, const SearchPattern& pattern,
                                  const GuideSearchOptions& options,
                                  const std::function<bool(GuideSearchHit&&)>& hit,
                                  const std::atomic<bool>* stop = nullptr,
                                  const std::function<void()>& entryDone = {});

// Hits of one guide of a run, in file order after the guide's earlier
// batches. A guide's last batch has `guideDone` and its report.
struct GuideSearchBatch {
    u32 guideIndex = 0;
    std::vector<GuideSearchHit> hits;
    bool guideDone = false;
    GuideSearchReport report;  // valid with guideDone
};

struct GuideSearchProgress {
    std::uint64_t entriesDone = 0;      // short and long entries searched so far
    std::uint64_t entriesInAll = 0;     // of the guides counted so far
    bool entriesCounted = false;  // entriesInAll holds every guide's count
    std::uint64_t matchingLines = 0;    // selected lines found so far
    std::uint64_t matches = 0;          // ranges in them
    u32 guidesDone = 0;
    u32 guideCount = 0;
    bool finished = false;    // no thread runs any more (all searched, or stopped)
    std::uint64_t waitingBytesPeak = 0;  // the most bytes that waited in the run at once
};

// One run over a list of guides. Not copyable; destroying it stops it.
class GuideSearch {
public:
    GuideSearch();
    ~GuideSearch();
    GuideSearch(const GuideSearch&) = delete;
    GuideSearch& operator=(const GuideSearch&) = delete;

    // Stops any earlier run, forgets its batches, and starts searching
    // `guides` for `pattern`. False (nothing started) when the pattern is
    // refused, with `error` saying why.
    bool Start(std::vector<std::string> guides, std::string_view pattern,
               const GuideSearchOptions& options, SearchPatternError* error);
    // The same with a pattern compiled already.
    void Start(std::vector<std::string> guides, std::shared_ptr<const SearchPattern> pattern,
               const GuideSearchOptions& options);

    // Ends the run: returns once no worker thread runs any more (within a
    // few milliseconds). Batches made so far stay to be taken. Safe at any
    // time, from any thread, more than once.
    void Stop();

    // Moves the batches made so far to the end of `out`, without waiting.
    // True when it took any.
    bool TakeBatches(std::vector<GuideSearchBatch>* out);
    // The same, waiting up to `timeout` for a batch when there is none.
    bool WaitForBatches(std::vector<GuideSearchBatch>* out, std::chrono::milliseconds timeout);
    // With inGuideOrder: moves the batches of guide `guide` made so far (about
    // a megabyte of them at most) to the end of `out`, waiting up to
    // `timeout` for one when there is none. Taking a guide tells the run that
    // the guides before it are taken whole. True when it took any.
    bool WaitForGuideBatches(u32 guide, std::vector<GuideSearchBatch>* out, std::chrono::milliseconds timeout);
    // The same without making the hits: `hit` sees each of them in order
    // (what it points to lasts for the call), and when the guide's last batch
    // is among them, `guideDone` is set and `report` filled.
    bool WaitForGuideHits(u32 guide, const std::function<void(const GuideSearchHitView&)>& hit, bool* guideDone,
                          GuideSearchReport* report, std::chrono::milliseconds timeout);

    GuideSearchProgress Progress() const;
    // The run is finished and every batch was taken.
    bool Done() const;

    const std::vector<std::string>& Guides() const;

    struct Run;

private:
    std::unique_ptr<Run> run_;
};

// Helpers for showing hits, each with a reader of its own.
// The guide's title as stored in its header (bytes of its code page); false
// when the file cannot be opened as a guide.
bool ReadGuideTitle(const std::string& path, std::string* title);
// The first shown line of the short or long entry at `offset`; false when
// there is none there.
bool ReadEntryFirstLine(const std::string& path, u32 offset, std::string* line);
