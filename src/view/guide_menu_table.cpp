#include "view/guide_menu_table.h"

#include <algorithm>
#include <cstring>

#include "guide/guide_reader.h"

MenuSlot GuideMenuTable[kGuideMenuCount][kMenuSlotCount];

namespace {

bool initialised = false;

void SetSlotText(MenuSlot& slot, BodyView body, u32 at) {
    std::string_view text = BodyString(body, at);
    std::size_t length = std::min<std::size_t>(text.size(), kMenuTextSize - 1);
    std::memset(slot.text, 0, kMenuTextSize);
    if (length > 0) std::memcpy(slot.text, text.data(), length);
}

// Fills a menu's slots from a menu entry's body: n strings (the title, then the
// choices) from body offset 12 * n - 4, the targets of choices 1..n-1 at 0.
void TakeMenu(MenuSlot* slots, const Entry& entry) {
    const BodyView body = EntryBody(entry);
    const u32 n = entry.header.itemCount;
    const u32 kept = std::min<u32>(n, kMenuSlotCount);
    slots[0].target = 0;
    for (u32 i = 1; i < kept; ++i) slots[i].target = BodyU32(body, 4 * (i - 1));
    u32 at = 12 * n - 4;
    for (u32 i = 0; i < kept; ++i) {
        SetSlotText(slots[i], body, at);
        // The next string starts after this one's NUL, however much of it was kept.
        at = SkipBodyString(body, at);
    }
}

}  // namespace

void InitGuideMenus() {
    if (initialised) return;
    initialised = true;
    InitGuideReader();
    std::memset(GuideMenuTable, 0, sizeof GuideMenuTable);
}

MenuSlot& GuideMenuSlot(int menu, int slot) {
    return GuideMenuTable[menu - kFirstGuideMenu][slot];
}

void ReadGuideMenus(u16 count) {
    GuideReaderState& reader = CurrentGuideReader();
    ReadGuideMenus(reader, count);
    CurrentGuide.position = reader.position;
}

void ReadGuideMenus(GuideReaderState& reader, u16 count) { ReadGuideMenus(reader, count, GuideMenuTable); }

void ReadGuideMenus(GuideReaderState& reader, u16 count, MenuSlot (&table)[kGuideMenuCount][kMenuSlotCount]) {
    for (auto& menu : table)
        for (MenuSlot& slot : menu) slot.text[0] = 0;
    if (count == 0) return;

    const u32 startPosition = reader.position;
    bool foundAny = false;
    u32 lastMenu = 0;
    u32 at = kGuideHeaderSize;
    for (u32 k = 0; k < count; ++k) {
        EntryHeader header;
        u32 found;
        if (!FindEntryOfType(reader, at, kMenuEntry, &header, &found)) break;
        Entry entry;
        ReadEntry(reader, found, entry);
        if (k < static_cast<u32>(kGuideMenuCount)) TakeMenu(table[k], entry);
        ReleaseEntryBody(entry);
        foundAny = true;
        lastMenu = found;
        if (!NextEntryOffset(found, entry.header, &at)) break;
    }
    // A walk that ran to the end of the file moved the position there; the
    // first entry is looked for after the last menu, as in a whole guide.
    reader.position = foundAny ? lastMenu : startPosition;
}

u32 MenuChoiceTarget(u16 id) {
    const int menu = id / 100;
    const int slot = id % 10;
    if (menu < kFirstGuideMenu || menu >= kFirstGuideMenu + kGuideMenuCount) return 0;
    return GuideMenuSlot(menu, slot).target;
}
