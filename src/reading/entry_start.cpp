/*
 * Decides whether a readable entry begins at an offset, by stepping from the first entry after the
 * guide's header until the walk reaches or passes the offset, then judging the type and length
 * found there. The cost grows with the number of entries before the offset, since the header of
 * each is read.
 */
#include "reading/entry_start.h"

#include <memory>

#include "guide/guide_reader.h"

EntryStartVerdict CheckEntryStart(RtFile file, u32 offset) {
    if (offset < kGuideHeaderSize) return EntryStartVerdict::kInHeader;
    const std::uint64_t size = RtFileSize(file);
    if (offset >= size) return EntryStartVerdict::kBeyondEnd;
    // Its blocks are large: on the heap, not on a window thread's stack.
    auto reader = std::make_unique<GuideReaderState>();
    AttachGuideReader(*reader, file);
    u32 at = kGuideHeaderSize;
    EntryHeader header{};
    // Each step moves at least 26 bytes on, so the walk ends.
    while (at < offset) {
        ReadEntryHeader(*reader, at, header);
        // The file ends inside this header, and the offset lies after its start.
        if (!LastReadWhole(*reader)) return EntryStartVerdict::kInsideEntry;
        if (!NextEntryOffset(at, header, &at)) return EntryStartVerdict::kInsideEntry;
    }
    // The walk stepped past the offset: with entries at 378 and 500, asking for 400 ends with `at`
    // at 500.
    if (at != offset) return EntryStartVerdict::kInsideEntry;
    ReadEntryHeader(*reader, at, header);
    const bool headerWhole = LastReadWhole(*reader);
    if (header.entryType == kMenuEntry && headerWhole) return EntryStartVerdict::kMenu;
    if (header.entryType != kShortEntry && header.entryType != kLongEntry) {
        // The type of a header that was not read whole tells nothing, so the file's end is the
        // answer then.
        return headerWhole ? EntryStartVerdict::kOtherType : EntryStartVerdict::kCutShort;
    }
    // Summed in 64 bits: in 32, an offset near 4294967295 plus the header and body could wrap to a
    // small number and seem to fit.
    if (!headerWhole || std::uint64_t{at} + kEntryHeaderSize + header.bodyLength > size)
        return EntryStartVerdict::kCutShort;
    return EntryStartVerdict::kEntry;
}

std::string_view WhyNoEntryStart(EntryStartVerdict verdict) {
    switch (verdict) {
        case EntryStartVerdict::kEntry: return {};
        case EntryStartVerdict::kInHeader: return "lies in the guide's header";
        case EntryStartVerdict::kBeyondEnd: return "lies beyond the end of the guide";
        case EntryStartVerdict::kInsideEntry: return "lies inside an entry";
        case EntryStartVerdict::kMenu: return "is a menu, not an entry";
        case EntryStartVerdict::kOtherType: return "holds no short or long entry";
        case EntryStartVerdict::kCutShort: return "is an entry that the file ends inside";
    }
    return {};
}
