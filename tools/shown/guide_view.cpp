/*
 * Turns an opened guide into what is shown of it: header texts, menus, and short and long entries,
 * which go one at a time to the caller's sink. The functions that read entries share the guide's
 * reader, so its position and read state are taken right after the call that sets them. Damage
 * found in the file is added to a list of notes, while a request for one entry that yields none
 * gives its reason in NothingShown.
 */
#include "guide_view.h"

#include "view/entry_walk.h"
#include "view/guide_menu_table.h"

namespace {

std::string Number(u32 value) { return std::to_string(value); }

const char* TypeName(u16 type) {
    switch (type) {
        case kShortEntry: return "a short entry";
        case kLongEntry: return "a long entry";
        case kMenuEntry: return "a menu entry";
        default: return nullptr;
    }
}

// Reads the short or long entry at `offset`, whose header was just read,
// and hands what it shows to `sink`.
void ReadAndRender(DumpedGuide& guide, u32 offset, const ShownEntrySink& sink,
                   std::vector<DamageNote>* damage) {
    Entry entry;
    ReadEntry(guide.reader, offset, entry);
    // Asked right after ReadEntry, since it tells only of the reader's latest read; Render is told
    // whether the entry was cut off.
    const bool whole = LastReadWhole(guide.reader);
    sink(guide.rendering.Render(offset, entry, whole, guide.fileSize, damage));
    ReleaseEntryBody(entry);
}

// Checks that the strings of a menu entry lie inside its body.
void CheckMenuBody(u32 offset, const Entry& entry, std::vector<DamageNote>* damage) {
    const BodyView body = EntryBody(entry);
    const u32 n = entry.header.itemCount;
    if (n == 0) return;
    // The strings start at 12 * n - 4 in the body, so at byte 20 for two items. With no items this
    // would wrap around below zero, hence the return above. The loop stops once it is past the
    // end; ending exactly at the body's size is no damage.
    u32 at = 12 * n - 4;
    for (u32 i = 0; i < n && at <= body.size; ++i) at = SkipBodyString(body, at);
    if (at > body.size)
        damage->push_back({offset, "its " + Number(n) + " menu strings run past the end of its body"});
}

}  // namespace

void CheckGuideHeader(const DumpedGuide& guide, std::vector<DamageNote>* damage) {
    const std::uint64_t size = guide.fileSize;
    if (size < kGuideHeaderSize)
        damage->push_back({0, "the file ends inside the guide header (" + std::to_string(size) +
                                  " of " + Number(kGuideHeaderSize) + " bytes)"});
}

GuideInfo ReadGuideInfo(const DumpedGuide& guide) {
    const GuideHeader& h = guide.file.header;
    GuideInfo info;
    info.magic.assign(reinterpret_cast<const char*>(h.magic), 2);
    info.title = std::string(GuideTitle(h));
    for (u32 k = 0; k < kCreditCount; ++k) info.credits[k] = std::string(GuideCredit(h, static_cast<int>(k)));
    info.menuCount = h.menuCount;
    return info;
}

std::vector<ShownMenu> ReadShownMenus(DumpedGuide& guide) {
    // These two calls come first because GuideMenuSlot reads the table they set up, which is
    // shared and not passed here.
    InitGuideMenus();
    ReadGuideMenus(guide.reader, guide.file.header.menuCount);
    std::vector<ShownMenu> menus;
    for (int m = kFirstGuideMenu; m < kFirstGuideMenu + kGuideMenuCount; ++m) {
        const MenuSlot& title = GuideMenuSlot(m, 0);
        // Slot 0 holds the title, and a menu with an empty one is skipped; an empty choice below
        // ends its menu.
        if (title.text[0] == 0) continue;
        ShownMenu menu{title.text, {}};
        for (int i = 1; i < kMenuSlotCount; ++i) {
            const MenuSlot& slot = GuideMenuSlot(m, i);
            if (slot.text[0] == 0) break;
            menu.choices.push_back(ShownChoice{slot.text, slot.target});
        }
        menus.push_back(std::move(menu));
    }
    return menus;
}

void CheckMenuEntries(DumpedGuide& guide, std::vector<DamageNote>* damage) {
    const u16 count = guide.file.header.menuCount;
    u32 at = kGuideHeaderSize;
    u32 found = 0;
    for (u32 k = 0; k < count; ++k) {
        EntryHeader header;
        u32 menuAt;
        if (!FindEntryOfType(guide.reader, at, kMenuEntry, &header, &menuAt)) break;
        // Counted before its body is read, so a menu cut off by the end of the file still counts
        // as found and gets its own note. If the header declares 5 menus and the third search
        // fails, found is 2 and the note after the loop gives both numbers.
        ++found;
        Entry entry;
        ReadEntry(guide.reader, menuAt, entry);
        if (!LastReadWhole(guide.reader)) damage->push_back({menuAt, "the file ends inside this entry"});
        CheckMenuBody(menuAt, entry, damage);
        ReleaseEntryBody(entry);
        if (!NextEntryOffset(menuAt, entry.header, &at)) break;
    }
    if (found < count)
        damage->push_back({kMenuCountOffset, "the header declares " + Number(count) +
                                                 " menus; the file holds " + Number(found)});
}

bool ShowFirstEntry(DumpedGuide& guide, const ShownEntrySink& sink, NothingShown* nothing,
                    std::vector<DamageNote>* damage) {
    // The first entry is looked for from where the menu walk stops.
    MenuSlot menus[kGuideMenuCount][kMenuSlotCount];
    ReadGuideMenus(guide.reader, guide.file.header.menuCount, menus);
    // The slots just read are not used; only where the walk left the reader matters, taken before
    // the search below.
    const u32 from = guide.reader.position;
    EntryHeader header;
    u32 found;
    if (!FindEntryOfType(guide.reader, from, kShortEntry, &header, &found)) {
        nothing->why = "no short entry follows offset " + Number(from);
        return false;
    }
    ReadAndRender(guide, found, sink, damage);
    return true;
}

bool ShowEntryAt(DumpedGuide& guide, u32 offset, const ShownEntrySink& sink, NothingShown* nothing,
                 std::vector<DamageNote>* damage) {
    EntryHeader header;
    ReadEntryHeader(guide.reader, offset, header);
    // Checked before the type, which cannot be relied on in a header cut short.
    if (!LastReadWhole(guide.reader)) {
        nothing->why = "offset " + Number(offset) + " holds no whole entry header";
        return false;
    }
    if (header.entryType != kShortEntry && header.entryType != kLongEntry) {
        const char* name = TypeName(header.entryType);
        nothing->why = "the entry at offset " + Number(offset) + " is " +
                       (name ? std::string(name) : "of type " + Number(header.entryType)) +
                       ", which shows nothing";
        return false;
    }
    ReadAndRender(guide, offset, sink, damage);
    return true;
}

// Entries are shown as the walk reaches them. Its notes and those of rendering go to the same
// list, so damage must not be null.
void ShowAllEntries(DumpedGuide& guide, const ShownEntrySink& sink, std::vector<DamageNote>* damage) {
    WalkShownEntries(
        guide.reader, guide.fileSize,
        [&](u32 offset, const EntryHeader&) {
            ReadAndRender(guide, offset, sink, damage);  // notes a body cut off itself
            return true;
        },
        [&](u32 offset, std::string_view what) { damage->push_back({offset, std::string(what)}); });
}
