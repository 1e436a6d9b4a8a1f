/*
 * Steps from header to header, passing short and long entries to one callback, and a cut-off
 * header or other cut-short entry to the other.
 */
#include "view/entry_walk.h"

void WalkShownEntries(GuideReaderState& reader, std::uint64_t fileSize,
                      const std::function<bool(u32 offset, const EntryHeader& header)>& visit,
                      const std::function<void(u32 offset, std::string_view what)>& damage, u32 from,
                      std::uint64_t until) {
    u32 at = from;
    while (at < fileSize && at < until) {
        EntryHeader header;
        ReadEntryHeader(reader, at, header);
        if (!LastReadWhole(reader)) {
            damage(at, kHeaderCutOff);
            return;
        }
        u32 next;
        const bool more = NextEntryOffset(at, header, &next);
        if (header.entryType == kShortEntry || header.entryType == kLongEntry) {
            if (!visit(at, header)) return;
        } else if (next > fileSize || !more) {
            damage(at, kEntryCutOff);
        }
        // Tested after the callbacks, so an entry whose end would wrap past 4 GiB is still
        // reported before the walk stops.
        if (!more) return;
        at = next;
    }
}
