/*
 * Converts an entry's text first, because the line count and end position it yields drive the
 * damage notes and the number of links, then fills either the links or the see-also references.
 */
#include "shown_entry.h"

#include <algorithm>

#include "runtime/heap.h"
#include "view/entry_text.h"
#include "view/history.h"
#include "view/shown_text.h"

EntryRendering::EntryRendering() : text_(static_cast<u8*>(HeapAlloc(kTextBufferSize))) {}

EntryRendering::~EntryRendering() { HeapFree(text_, kTextBufferSize); }

const ShownEntry& EntryRendering::Render(u32 offset, const Entry& entry, bool readWhole,
                                         std::uint64_t fileSize, std::vector<DamageNote>* damage) {
    const EntryHeader& h = entry.header;
    const BodyView body = EntryBody(entry);
    ShownEntry& shown = shown_;
    shown.offset = offset;
    shown.type = h.entryType;
    shown.previous = h.previousEntry;
    shown.next = h.nextEntry;
    // The same ShownEntry serves every call, so without clearing both lists a long entry would
    // keep the links of a short one rendered before it.
    shown.links.clear();
    shown.seeAlso.clear();
    shown.body = body;
    // A short entry's lines follow its item table: 3 items put the first line at 3 *
    // kShortEntryItemSize.
    shown.firstLine = h.entryType == kShortEntry ? kShortEntryItemSize * h.itemCount : 0;
    const EntryShownText text = ConvertShownText(entry, text_);
    if (damage) NoteEntryDamage(offset, entry, readWhole, text.linesInBody, text.end, fileSize, damage);
    shown.text = text.text;
    const u16 lineCount = static_cast<u16>(text.linesInBody);
    if (h.entryType == kShortEntry) {
        // Counts lines found in the body, not the header's itemCount; 9000 lines still give only
        // 8000 links.
        const u32 linked = std::min<u32>(lineCount, kLineLinkSlots);
        for (u32 i = 0; i < linked; ++i) shown.links.push_back(ShortEntryItemAt(body, i).target);
    } else {
        // The references the link list gets.
        ReadSeeAlso(offset, entry, fileSize, [&](const SeeAlsoReference& reference) {
            shown.seeAlso.push_back(ShownReference{reference.title, reference.offset});
        }, damage);
    }
    return shown;
}
