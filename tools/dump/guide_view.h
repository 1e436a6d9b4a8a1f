#pragma once
// What the viewer shows of the CurrentGuide, step by step as it shows it:
// the header's strings, the menus of its action bar, the first entry after
// loading, the entry behind a link, and every entry in file order. The
// guide must be open and its header loaded (LoadGuideHeader).
#include <string>
#include <vector>

#include "shown_entry.h"

struct GuideInfo {
    std::string magic;
    std::string title;
    std::string credits[kCreditCount];
    u16 menuCount;
};

struct ShownChoice {
    std::string text;
    u32 offset;
};

struct ShownMenu {
    std::string title;
    std::vector<ShownChoice> choices;
};

// Damage of the header itself: a file shorter than 378 bytes.
void CheckGuideHeader(std::vector<DamageNote>* damage);

GuideInfo ReadGuideInfo();

// ReadGuideMenus with the header's menuCount, then the menus as they go on
// the action bar: menus with an empty title left out, each menu's choices up
// to its first empty one.
std::vector<ShownMenu> ReadShownMenus();

// Walks the menu entries again to say where they are damaged: entries cut
// off by the end of the file, strings running past a body, fewer menu
// entries than the header declares.
void CheckMenuEntries(std::vector<DamageNote>* damage);

// Why nothing was shown, for the caller's message.
struct NothingShown {
    std::string why;
};

// As loading a guide does: the menus are read, then the first short entry
// from the position they leave. False (with `nothing`) when there is none.
bool ShowFirstEntry(ShownEntry* shown, NothingShown* nothing, std::vector<DamageNote>* damage);

// As following a link does: the short or long entry at `offset`; anything
// else shows nothing.
bool ShowEntryAt(u32 offset, ShownEntry* shown, NothingShown* nothing,
                 std::vector<DamageNote>* damage);

// Every short and long entry, stepping from offset 378 to the end of the file.
std::vector<ShownEntry> ShowAllEntries(std::vector<DamageNote>* damage);
