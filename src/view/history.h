#pragma once
// Where the user has been and where the lines on show lead.
//
// `History` is the stack of the entries shown, the entry on show on top; the
// renderer pushes every short and long entry it shows, Back pops. It has 500
// slots and holds at most 499 offsets: once full, the oldest offset makes
// room for the newest, so Back always returns through the latest entries.
//
// Beside each offset, `HistoryMarks` records which guide the entry is of and
// the place the reader left in it (the cursor and the first line shown),
// filled in when the entry is left. `Forward` holds what Back left, newest
// on top, for Forward to show again; showing any other entry empties it.
//
// `LineLinkTable` holds, for line i of the short entry on show, the entry
// that line leads to. The renderer writes slots 0 .. min(itemCount, 8000) - 1
// for each short entry and leaves the rest; a long entry leaves it alone.
// It is read and written directly by index.
//
// Offsets belong to the guide they were recorded in, which the marks name
// by a tag (`HistoryGuideTag`). Loading a guide from the open-guide dialog
// or the command line empties every record (HistoryClear, LineLinkClear);
// a guide opened at a place of its own (a search result, an address, a
// recent guide) keeps them, so that Back returns to the guide before.
#include <string>

#include "runtime/types.h"

inline constexpr u16 kHistorySlots = 500;
inline constexpr u16 kHistoryMaxDepth = 499;  // the oldest goes to make room at this depth
inline constexpr u32 kLineLinkSlots = 8000;

struct HistoryStack {
    u32 slots[kHistorySlots];  // entry offsets; slot 0 is the bottom
    u16 depth;                 // slots in use, 0 .. 499
};

// The place the reader left in an entry.
struct EntryPlace {
    u32 cursor;   // insertion point of the cursor (where the bar of a list stands)
    u32 topLine;  // the first line shown, from 0
};

struct HistoryMark {
    u16 guide;         // the guide's tag
    EntryPlace place;  // the entry's top until it is left
};

struct ForwardStack {
    u32 offsets[kHistorySlots];
    HistoryMark marks[kHistorySlots];
    u16 depth;
};

extern HistoryStack History;
extern HistoryMark HistoryMarks[kHistorySlots];  // beside History.slots
extern ForwardStack Forward;
extern u32 LineLinkTable[kLineLinkSlots];

// One-time set-up: empty history, every line link 0. Later calls do nothing.
void InitHistory();

// depth := 0; Forward is emptied and the guides' tags are forgotten too.
void HistoryClear();

// Records `offset` on top as an entry of the current guide (HistoryGuide),
// with the place at its top. At depth 499 the oldest offset goes first.
void HistoryPush(u32 offset);

// Takes the top offset off and returns it; its mark stays readable in
// HistoryMarks[HistoryDepth()]. On an empty history the depth stays 0 and
// the result is slot 0. Navigation pops only at depth 2 or more.
u32 HistoryPop();

u16 HistoryDepth();

// Forward's operations: push (the oldest goes at depth 499), pop (false
// when empty), empty.
void ForwardPush(u32 offset, const HistoryMark& mark);
bool ForwardPop(u32* offset, HistoryMark* mark);
void ForwardClear();
u16 ForwardDepth();

// The tag of the guide at `path` (the same tag for the same path until
// HistoryClear), and the path of a tag (empty for an unknown tag).
u16 HistoryGuideTag(const std::string& path);
const std::string& HistoryGuidePath(u16 tag);
// The tag of the guide whose entries are shown now; LoadGuide sets it.
extern u16 HistoryGuide;

// Every slot of the LineLinkTable := 0.
void LineLinkClear();
