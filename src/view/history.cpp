/*
 * Holds entry offsets in two fixed global arrays, a bounded stack and a per-line table; emptying
 * the stack only resets its depth.
 */
#include "view/history.h"

#include <algorithm>
#include <iterator>

HistoryStack History{};
u32 LineLinkTable[kLineLinkSlots] = {};

namespace {
bool initialised = false;
}  // namespace

void InitHistory() {
    if (initialised) return;
    initialised = true;
    std::fill(std::begin(History.slots), std::end(History.slots), 0u);
    History.depth = 0;
    LineLinkClear();
}

void HistoryClear() { History.depth = 0; }

void HistoryPush(u32 offset) {
    if (History.depth >= kHistoryMaxDepth) return;
    History.slots[History.depth] = offset;
    ++History.depth;
}

u32 HistoryPop() {
    // Depth counts slots in use, so from depth 2 it drops to 1 and slots[1], the old top, is
    // returned.
    if (History.depth > 0) --History.depth;
    return History.slots[History.depth];
}

u16 HistoryDepth() { return History.depth; }

void LineLinkClear() { std::fill(std::begin(LineLinkTable), std::end(LineLinkTable), 0u); }
