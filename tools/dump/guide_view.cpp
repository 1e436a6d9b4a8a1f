/*
 * Turns the open CurrentGuide into plain data (header strings, menus, rendered entries) and
 * gathers notes on damage along the way. The functions share CurrentGuide's file, header and
 * position, so order counts: reading the menus leaves the position from which ShowFirstEntry
 * searches. Short and long entries go through ReadAndRender, which reads, renders and releases the
 * body. Damage does not raise an error here: a note is added and the walk goes on as far as it
 * can.
 */
#include "guide_view.h"

#include "view/guide_menu_table.h"

namespace {

std::string Number(u32 value) { return std::to_string(value); }

// Kept in 64 bits, so that a comparison with a u32 offset widens the offset instead of cutting the
// size.
std::uint64_t GuideFileSize() { return RtFileSize(CurrentGuide.file); }

// Null for a type that has no name here; ShowEntryAt then gives its number instead.
const char* TypeName(u16 type) {
    switch (type) {
        case kShortEntry: return "a short entry";
        case kLongEntry: return "a long entry";
        case kMenuEntry: return "a menu entry";
        default: return nullptr;
    }
}

// Reads the short or long entry at `offset`, whose header was just read.
ShownEntry ReadAndRender(u32 offset, std::vector<DamageNote>* damage) {
    Entry entry;
    ReadEntry(offset, entry);
    // LastReadWhole speaks of the latest read, so it is asked right after ReadEntry, before
    // anything else can read.
    const bool whole = LastReadWhole();
    ShownEntry shown = RenderEntry(offset, entry, whole, damage);
    // The ShownEntry has strings and vectors of its own, so the body can go once rendering is
    // done.
    ReleaseEntryBody(entry);
    return shown;
}

// Checks that the strings of a menu entry lie inside its body.
void CheckMenuBody(u32 offset, const Entry& entry, std::vector<DamageNote>* damage) {
    const BodyView body = EntryBody(entry);
    const u32 n = entry.header.itemCount;
    // Without this return 12 * 0 - 4 would wrap round to 4294967292, and a menu without items
    // would be noted as damaged.
    if (n == 0) return;
    // The strings are taken to begin at 12 * n - 4, so at 32 for three items. One string is
    // skipped per item, until `at` has passed the end of the body; ending exactly at body.size is
    // still whole.
    u32 at = 12 * n - 4;
    for (u32 i = 0; i < n && at <= body.size; ++i) at = SkipBodyString(body, at);
    if (at > body.size)
        damage->push_back({offset, "its " + Number(n) + " menu strings run past the end of its body"});
}

}  // namespace

void CheckGuideHeader(std::vector<DamageNote>* damage) {
    const std::uint64_t size = GuideFileSize();
    if (size < kGuideHeaderSize)
        damage->push_back({0, "the file ends inside the guide header (" + std::to_string(size) +
                                  " of " + Number(kGuideHeaderSize) + " bytes)"});
}

GuideInfo ReadGuideInfo() {
    const GuideHeader& h = CurrentGuide.header;
    GuideInfo info;
    // Exactly two bytes are copied; no closing zero is looked for.
    info.magic.assign(reinterpret_cast<const char*>(h.magic), 2);
    info.title = std::string(GuideTitle(h));
    for (u32 k = 0; k < kCreditCount; ++k) info.credits[k] = std::string(GuideCredit(h, static_cast<int>(k)));
    info.menuCount = h.menuCount;
    return info;
}

std::vector<ShownMenu> ReadShownMenus() {
    InitGuideMenus();
    ReadGuideMenus(CurrentGuide.header.menuCount);
    std::vector<ShownMenu> menus;
    for (int m = kFirstGuideMenu; m < kFirstGuideMenu + kGuideMenuCount; ++m) {
        const MenuSlot& title = GuideMenuSlot(m, 0);
        // A menu without a title is passed over and the later ones are still looked at, whereas an
        // empty choice ends its menu: texts in slots 1, 2 and 4 give two choices.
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

void CheckMenuEntries(std::vector<DamageNote>* damage) {
    const u16 count = CurrentGuide.header.menuCount;
    u32 at = kGuideHeaderSize;
    u32 found = 0;
    for (u32 k = 0; k < count; ++k) {
        EntryHeader header;
        u32 menuAt;
        if (!FindEntryOfType(at, kMenuEntry, &header, &menuAt)) break;
        // Counted before the entry is checked, so a menu that is cut off gets its own note but is
        // not also reported as missing.
        ++found;
        Entry entry;
        ReadEntry(menuAt, entry);
        if (!LastReadWhole()) damage->push_back({menuAt, "the file ends inside this entry"});
        CheckMenuBody(menuAt, entry, damage);
        ReleaseEntryBody(entry);
        // Moves the search past this entry; from the old offset the same menu would be found and
        // counted again.
        if (!NextEntryOffset(menuAt, entry.header, &at)) break;
    }
    if (found < count)
        damage->push_back({kMenuCountOffset, "the header declares " + Number(count) +
                                                 " menus; the file holds " + Number(found)});
}

bool ShowFirstEntry(ShownEntry* shown, NothingShown* nothing, std::vector<DamageNote>* damage) {
    // Called for the position it leaves in CurrentGuide; the list itself is dropped. It has to run
    // before `from` is taken.
    ReadShownMenus();
    const u32 from = CurrentGuide.position;
    EntryHeader header;
    u32 found;
    if (!FindEntryOfType(from, kShortEntry, &header, &found)) {
        nothing->why = "no short entry follows offset " + Number(from);
        return false;
    }
    *shown = ReadAndRender(found, damage);
    return true;
}

bool ShowEntryAt(u32 offset, ShownEntry* shown, NothingShown* nothing,
                 std::vector<DamageNote>* damage) {
    EntryHeader header;
    ReadEntryHeader(offset, header);
    // Comes before the look at entryType, since a header cut off by the end of the file has no
    // type to go by.
    if (!LastReadWhole()) {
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
    *shown = ReadAndRender(offset, damage);
    return true;
}

std::vector<ShownEntry> ShowAllEntries(std::vector<DamageNote>* damage) {
    std::vector<ShownEntry> entries;
    const std::uint64_t size = GuideFileSize();
    u32 at = kGuideHeaderSize;
    // An entry that ends exactly at the end of the file makes `at` equal to `size`, which is the
    // normal way out.
    while (at < size) {
        EntryHeader header;
        ReadEntryHeader(at, header);
        if (!LastReadWhole()) {
            damage->push_back({at, "the file ends inside this entry's header"});
            break;
        }
        u32 next;
        const bool more = NextEntryOffset(at, header, &next);
        if (header.entryType == kShortEntry || header.entryType == kLongEntry) {
            entries.push_back(ReadAndRender(at, damage));  // notes a body cut off itself
        } else if (next > size || !more) {
            // The bodies of other types are not read in this walk, so a cut shows only in the
            // computed end: in a file of 1000 bytes a `next` of 1000 fits, while 1001 is noted and
            // also ends the loop.
            damage->push_back({at, "the file ends inside this entry"});
        }
        if (!more) break;
        at = next;
    }
    return entries;
}
