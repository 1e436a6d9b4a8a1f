/*
 * Keeps Back and Forward as fixed arrays with a depth each. A pop only lowers the depth and leaves
 * the slot as it was, which is how a caller can still read the mark beside an offset just popped.
 * Guide tags are indexes into a list of paths, so the marks on both stacks mean something only as
 * long as that list is not emptied.
 */
#include "view/history.h"

#include <algorithm>
#include <iterator>
#include <vector>

HistoryStack History{};
HistoryMark HistoryMarks[kHistorySlots] = {};
ForwardStack Forward{};
u32 LineLinkTable[kLineLinkSlots] = {};
u16 HistoryGuide = 0;

namespace {

bool initialised = false;

// The paths of the guides the records name, by tag. A run that meets more
// guides than a tag can tell apart before anything empties the records
// starts them afresh (HistoryGuideTag).
std::vector<std::string> guidePaths;
constexpr std::size_t kMaxGuideTags = 0xFFFF;

const std::string kNoPath;

}  // namespace

void InitHistory() {
    if (initialised) return;
    initialised = true;
    std::fill(std::begin(History.slots), std::end(History.slots), 0u);
    History.depth = 0;
    LineLinkClear();
}

void HistoryClear() {
    History.depth = 0;
    ForwardClear();
    guidePaths.clear();
    HistoryGuide = 0;
}

void HistoryPush(u32 offset) {
    if (History.depth >= kHistoryMaxDepth) {
        // At depth 499, slots 1 to 498 move down to 0 to 497 and the new offset lands in slot 498.
        // The marks must shift in the same way, or each would describe its neighbour's entry.
        std::move(History.slots + 1, History.slots + History.depth, History.slots);
        std::move(HistoryMarks + 1, HistoryMarks + History.depth, HistoryMarks);
        --History.depth;
    }
    History.slots[History.depth] = offset;
    HistoryMarks[History.depth] = HistoryMark{HistoryGuide, EntryPlace{0, 0}};
    ++History.depth;
}

u32 HistoryPop() {
    if (History.depth > 0) --History.depth;
    return History.slots[History.depth];
}

u16 HistoryDepth() { return History.depth; }

void ForwardPush(u32 offset, const HistoryMark& mark) {
    if (Forward.depth >= kHistoryMaxDepth) {
        std::move(Forward.offsets + 1, Forward.offsets + Forward.depth, Forward.offsets);
        std::move(Forward.marks + 1, Forward.marks + Forward.depth, Forward.marks);
        --Forward.depth;
    }
    Forward.offsets[Forward.depth] = offset;
    Forward.marks[Forward.depth] = mark;
    ++Forward.depth;
}

bool ForwardPop(u32* offset, HistoryMark* mark) {
    if (Forward.depth == 0) return false;
    --Forward.depth;
    *offset = Forward.offsets[Forward.depth];
    *mark = Forward.marks[Forward.depth];
    return true;
}

void ForwardClear() { Forward.depth = 0; }

u16 ForwardDepth() { return Forward.depth; }

u16 HistoryGuideTag(const std::string& path) {
    const auto found = std::find(guidePaths.begin(), guidePaths.end(), path);
    if (found != guidePaths.end()) return static_cast<u16>(found - guidePaths.begin());
    // Emptying the paths makes the tags already recorded meaningless, so both stacks go with them;
    // the path added next gets tag 0.
    if (guidePaths.size() >= kMaxGuideTags) HistoryClear();
    guidePaths.push_back(path);
    return static_cast<u16>(guidePaths.size() - 1);
}

// The reference lasts only until guidePaths changes: a path new to HistoryGuideTag may move the
// strings, and HistoryClear destroys them.
const std::string& HistoryGuidePath(u16 tag) { return tag < guidePaths.size() ? guidePaths[tag] : kNoPath; }

void LineLinkClear() { std::fill(std::begin(LineLinkTable), std::end(LineLinkTable), 0u); }
