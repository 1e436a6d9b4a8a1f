#pragma once
// Where the user has been and where the lines on show lead. Both records hold
// nothing but entry offsets, so an entry is always shown afresh from its
// beginning.
//
// `History` is the stack of the entries shown, the entry on show on top; the
// renderer pushes every short and long entry it shows, Back pops. It has 500
// slots but takes at most 499 offsets: once full, entries shown are not
// recorded, and its top is then the newest recorded entry.
//
// `LineLinkTable` holds, for line i of the short entry on show, the entry
// that line leads to. The renderer writes slots 0 .. min(itemCount, 8000) - 1
// for each short entry and leaves the rest; a long entry leaves it alone.
// It is read and written directly by index.
//
// Offsets belong to the guide they were recorded in. Loading a guide empties
// both records (HistoryClear, LineLinkClear), so Back and Expand never follow
// an offset of the guide shown before.
#include "runtime/types.h"

inline constexpr u16 kHistorySlots = 500;
inline constexpr u16 kHistoryMaxDepth = 499;  // a push is refused at this depth
inline constexpr u32 kLineLinkSlots = 8000;

struct HistoryStack {
    u32 slots[kHistorySlots];  // entry offsets; slot 0 is the bottom
    u16 depth;                 // slots in use, 0 .. 499
};

extern HistoryStack History;
extern u32 LineLinkTable[kLineLinkSlots];

// One-time set-up: empty history, every line link 0. Later calls do nothing.
void InitHistory();

// depth := 0.
void HistoryClear();

// Records `offset` on top, unless 499 offsets are already recorded.
void HistoryPush(u32 offset);

// Takes the top offset off and returns it. On an empty history the depth
// stays 0 and the result is slot 0. Navigation pops only at depth 2 or more.
u32 HistoryPop();

u16 HistoryDepth();

// Every slot of the LineLinkTable := 0.
void LineLinkClear();
