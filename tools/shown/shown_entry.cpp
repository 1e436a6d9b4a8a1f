#include "shown_entry.h"

#include <algorithm>

#include "runtime/heap.h"
#include "view/entry_text.h"
#include "view/history.h"
#include "view/see_also.h"
#include "view/shown_text.h"

namespace {

void Note(std::vector<DamageNote>* damage, u32 offset, std::string what) {
    if (damage) damage->push_back(DamageNote{offset, std::move(what)});
}

// Of the `itemCount` lines the body holds `inside`, the last ending at body
// offset `end`; notes what it does not hold.
void NoteMissingLines(u32 offset, BodyView body, u16 itemCount, u32 inside, u32 end,
                      std::vector<DamageNote>* damage) {
    if (inside < itemCount) {
        Note(damage, offset,
             "its body of " + std::to_string(body.size) + " bytes holds " +
                 std::to_string(inside) + " of its " + std::to_string(itemCount) + " text lines");
    } else if (end > body.size) {
        Note(damage, offset, "its last text line runs past the end of its body");
    }
}

// The references the link list gets (view/see_also.h) from an entry whose
// seeAlsoFlag is set, and a note of what a damaged body left out.
void CollectSeeAlso(u32 offset, const Entry& entry, ShownEntry* shown,
                    std::vector<DamageNote>* damage) {
    const BodyView body = EntryBody(entry);
    // The cursor starts at the block: its count and first offset tell where.
    SeeAlsoCursor cursor = FirstSeeAlso(entry.header, body);
    const u16 declared = cursor.remaining;
    const u32 countAt = cursor.offsetAt - 2;
    if (countAt > body.size || body.size - countAt < 2) {
        Note(damage, offset, "its see-also block lies past the end of its body");
        return;
    }
    SeeAlsoReference reference;
    while (NextSeeAlso(cursor, &reference))
        shown->seeAlso.push_back(ShownReference{reference.title, reference.offset});
    const std::size_t listed = shown->seeAlso.size();
    if (listed < declared) {
        Note(damage, offset,
             "its body holds " + std::to_string(listed) + " of its " + std::to_string(declared) +
                 " see-also references");
    } else if (cursor.titleAt > body.size) {
        Note(damage, offset, "its last see-also title runs past the end of its body");
    }
}

}  // namespace

EntryRendering::EntryRendering() : text_(static_cast<u8*>(HeapAlloc(kTextBufferSize))) {}

EntryRendering::~EntryRendering() { HeapFree(text_, kTextBufferSize); }

const ShownEntry& EntryRendering::Render(u32 offset, const Entry& entry, bool readWhole,
                                         std::vector<DamageNote>* damage) {
    const EntryHeader& h = entry.header;
    const BodyView body = EntryBody(entry);
    ShownEntry& shown = shown_;
    shown.offset = offset;
    shown.type = h.entryType;
    shown.previous = h.previousEntry;
    shown.next = h.nextEntry;
    shown.links.clear();
    shown.seeAlso.clear();
    shown.body = body;
    shown.firstLine = h.entryType == kShortEntry ? kShortEntryItemSize * h.itemCount : 0;
    if (!readWhole) Note(damage, offset, "the file ends inside this entry");

    const EntryShownText text = ConvertShownText(entry, text_);
    NoteMissingLines(offset, body, h.itemCount, text.linesInBody, text.end, damage);
    shown.text = text.text;
    const u16 lineCount = static_cast<u16>(text.linesInBody);
    if (h.entryType == kShortEntry) {
        const u32 linked = std::min<u32>(lineCount, kLineLinkSlots);
        for (u32 i = 0; i < linked; ++i) shown.links.push_back(ShortEntryItemAt(body, i).target);
    } else if (h.seeAlsoFlag != 0) {
        CollectSeeAlso(offset, entry, &shown, damage);
    }
    return shown;
}
