#pragma once
// What the viewer shows of a guide, step by step as it shows it: the
// header's strings, the menus of its action bar, the first entry after
// loading, the entry behind a link, and every entry in file order. Each walk
// goes through the dump's own reader (guide/guide_reader.h), whose guide is
// open and whose header is loaded (LoadGuideHeader).
#include <functional>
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

// The guide a dump reads: its record and its reader.
struct DumpedGuide {
    GuideFile file;
    GuideReaderState& reader;
    EntryRendering& rendering;
    std::uint64_t fileSize = 0;  // of the open file, for the links that lead past its end
};

// Is handed each entry shown, while its body is held.
using ShownEntrySink = std::function<void(const ShownEntry&)>;

// Damage of the header itself: a file shorter than 378 bytes.
void CheckGuideHeader(const DumpedGuide& guide, std::vector<DamageNote>* damage);

GuideInfo ReadGuideInfo(const DumpedGuide& guide);

// ReadGuideMenus with the header's menuCount, then the menus as they go on
// the action bar: menus with an empty title left out, each menu's choices up
// to its first empty one.
std::vector<ShownMenu> ReadShownMenus(DumpedGuide& guide);

// Walks the menu entries again to say where they are damaged: entries cut
// off by the end of the file, strings running past a body, fewer menu
// entries than the header declares.
void CheckMenuEntries(DumpedGuide& guide, std::vector<DamageNote>* damage);

// Why nothing was shown, for the caller's message.
struct NothingShown {
    std::string why;
};

// As loading a guide does: the menus are read, then the first short entry
// from the position they leave. False (with `nothing`) when there is none.
bool ShowFirstEntry(DumpedGuide& guide, const ShownEntrySink& sink, NothingShown* nothing,
                    std::vector<DamageNote>* damage);

// As following a link does: the short or long entry at `offset`; anything
// else shows nothing.
bool ShowEntryAt(DumpedGuide& guide, u32 offset, const ShownEntrySink& sink, NothingShown* nothing,
                 std::vector<DamageNote>* damage);

// Every short and long entry, stepping from offset 378 to the end of the
// file, each handed to `sink` in turn.
void ShowAllEntries(DumpedGuide& guide, const ShownEntrySink& sink, std::vector<DamageNote>* damage);
