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
//   guide /home/ann/guides/Other.NG
//   ...
//
// "guide" starts a guide's record; the fields after it, up to the next
// "guide", are that guide's. A field the program does not know (one a later
// version adds to a record, as the guide's code page) is kept as it stands
// and written back. Paths and titles are bytes, escaped: every byte that is
// not "!" to "~", and "%", is written "%XX".
//
// No file access here (reading/reading_store.h reads and writes the file).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/types.h"

inline constexpr std::string_view kReadingStateHeader = "tomelens-reading-state 1";
// The guides File > "Recent guides" lists, and the records the file keeps.
inline constexpr std::size_t kRecentGuideCount = 10;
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
    std::vector<RecentGuide> guides;       // newest first, at most kRecentGuideCount
    std::vector<ReadingStateField> more;   // fields before the first guide
    bool operator==(const ReadingState&) const = default;
};

// The state the bytes hold, or nothing when they are not a reading state
// (damaged, or another program's file): no header line first, a NUL byte,
// a line that is no "key value" field, a bad number or escape, a path that
// is not absolute, a field given twice in a record, more than
// kMaxReadingStateBytes. Records past the tenth, and the second record of a
// path, are left out.
std::optional<ReadingState> ParseReadingState(std::string_view bytes);

// The file's bytes.
std::string FormatReadingState(const ReadingState& state);

// Puts what is known of `guide` into its record: as the newest, first in
// the list, when `newest`, otherwise where the record stands (first when
// there is none). An empty title keeps the one recorded; fields of later
// versions stay. The list keeps kRecentGuideCount records.
void NoteRecentGuide(ReadingState& state, const RecentGuide& guide, bool newest);

// The escaped form of bytes, and back (false for a bad escape).
std::string EscapeStateBytes(std::string_view bytes);
bool UnescapeStateBytes(std::string_view text, std::string* bytes);
