#pragma once
// The reading state: what the viewer keeps of the reader's reading by
// itself, as a browser keeps its history (docs/reading-state.md): the guides
// read last, newest first, the place left in each, and the main window's
// size and position. A text file of one field a line:
//
//   # comment lines, and blank lines, anywhere
//   tomelens-reading-state 1
//   window 120 80 800 600
//   guide /home/ann/guides/C%20guide.NG
//   title The%20C%20guide
//   entry 5678
//   cursor 120
//   top 3
//   code-page 437
//   guide /home/ann/guides/Russian.NG
//   ...
//   code-page 866 chosen 51234 0123456789ABCDEF
//
// "guide" starts a guide's record; the fields after it, up to the next
// "guide", are that guide's. A field the program does not know (one a later
// version adds to a record) is kept as it stands and written back. Paths and
// titles are bytes, escaped: every byte that is not "!" to "~", and "%", is
// written "%XX".
//
// No file access here (reading/reading_store.h reads and writes the file).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/types.h"

inline constexpr std::string_view kReadingStateHeader = "tomelens-reading-state 1";
// The guides File > "Recent guides" lists: the first records of the file.
inline constexpr std::size_t kRecentGuideCount = 10;
// The records the file keeps: beyond the recent guides, those that hold a
// code page the reader chose, so that the choice outlasts ten other guides.
inline constexpr std::size_t kKeptGuideCount = 100;
// Larger files are not read as a reading state.
inline constexpr std::size_t kMaxReadingStateBytes = 256 * 1024;

// A line the program does not know, kept: its key and the rest of the line.
struct ReadingStateField {
    std::string key;
    std::string value;
    bool operator==(const ReadingStateField&) const = default;
};

struct RecentGuide {
    std::string path;   // absolute: the file system's name, as bytes
    std::string title;  // the guide's title field, as stored in the guide
    u32 entry = 0;      // the entry on show when it was left; 0: its first entry
    u32 cursor = 0;     // the place in that entry (view/history.h EntryPlace)
    u32 topLine = 0;
    // The code page the guide was last shown in, which its title is in; 0
    // when not told. With `codePageChosen` it is the reader's choice
    // (File > "Code page..."), which holds for the file of `chosenSize`
    // bytes whose header has the digest `chosenHeader`
    // (reading/code_page_choice.h): a file replaced by another keeps it no
    // longer. "code-page 866", or "code-page 866 chosen SIZE DIGEST" with
    // the digest in 16 hexadecimal digits.
    u16 codePage = 0;
    bool codePageChosen = false;
    std::uint64_t chosenSize = 0;
    std::uint64_t chosenHeader = 0;
    std::vector<ReadingStateField> more;
    bool operator==(const RecentGuide&) const = default;
};

// The frame as WinQueryWindowPos gives it (the desktop's coordinates,
// origin at its bottom-left corner).
struct WindowPlace {
    bool known = false;
    i32 x = 0;
    i32 y = 0;
    u32 width = 0;
    u32 height = 0;
    bool operator==(const WindowPlace&) const = default;
};

struct ReadingState {
    WindowPlace window;
    std::vector<RecentGuide> guides;       // newest first, at most kKeptGuideCount
    std::vector<ReadingStateField> more;   // fields before the first guide
    bool operator==(const ReadingState&) const = default;
};

// The state the bytes hold, or nothing when they are not a reading state
// (damaged, or another program's file): no header line first, a NUL byte,
// a line that is no "key value" field, a bad number or escape, a path that
// is not absolute, a field given twice in a record, more than
// kMaxReadingStateBytes. Records past the tenth that hold no code page
// chosen, records past kKeptGuideCount, and the second record of a path,
// are left out. (A code page the program does not offer is read all the
// same: a later version's, of no use here.)
std::optional<ReadingState> ParseReadingState(std::string_view bytes);

// The file's bytes.
std::string FormatReadingState(const ReadingState& state);

// Puts what is known of `guide` into its record: as the newest, first in
// the list, when `newest`, otherwise where the record stands (first when
// there is none). An empty title keeps the one recorded, and so does a code
// page of 0 the recorded code page and choice; fields of later versions
// stay. The list keeps kRecentGuideCount records, and after them those
// that hold a code page chosen, up to kKeptGuideCount.
void NoteRecentGuide(ReadingState& state, const RecentGuide& guide, bool newest);

// The escaped form of bytes, and back (false for a bad escape).
std::string EscapeStateBytes(std::string_view bytes);
bool UnescapeStateBytes(std::string_view text, std::string* bytes);
