/*
 * Walks two parallel runs in the body, four-byte offsets and variable-length titles, with one
 * cursor that FirstSeeAlso places and NextSeeAlso advances.
 */
#include "view/see_also.h"

SeeAlsoCursor FirstSeeAlso(const EntryHeader& header, BodyView body) {
    SeeAlsoCursor cursor{body, 0, 0, 0};
    if (header.seeAlsoFlag == 0) return cursor;
    const SeeAlsoBlock block = LocateSeeAlsoBlock(body, header.itemCount);
    cursor.remaining = block.referenceCount;
    cursor.offsetAt = block.offsetsAt;
    cursor.titleAt = block.titlesAt;
    return cursor;
}

bool NextSeeAlso(SeeAlsoCursor& cursor, SeeAlsoReference* reference) {
    if (cursor.remaining == 0) return false;
    // u64: offsets near 4 GiB come from counts of a damaged body and must not wrap.
    const std::uint64_t size = cursor.body.size;
    // In a 100-byte body an offset at 96 still fits, one at 97 does not.
    if (static_cast<std::uint64_t>(cursor.offsetAt) + 4 > size || cursor.titleAt >= size) {
        // Zeroing the count makes the end final: later calls stop at the first test.
        cursor.remaining = 0;
        return false;
    }
    reference->offset = BodyU32(cursor.body, cursor.offsetAt);
    reference->title = BodyString(cursor.body, cursor.titleAt);
    cursor.offsetAt += 4;
    cursor.titleAt = SkipBodyString(cursor.body, cursor.titleAt);
    --cursor.remaining;
    return true;
}
