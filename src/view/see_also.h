#pragma once
// The see-also references of a long entry, read from its body without any
// window: each reference's entry offset and title, in stored order.
//
// A damaged body may declare more references than it holds. Only references
// whose offset lies wholly inside the body and whose title starts inside it
// are handed out; the first one that does not ends the list. A title that
// runs past the end of the body is cut there.
#include <string_view>

#include "guide/guide_records.h"

struct SeeAlsoReference {
    u32 offset;              // entry offset of the referenced entry
    std::string_view title;  // as stored, no line codes; points into the body
};

// Where the walk over the references stands.
struct SeeAlsoCursor {
    BodyView body;
    u16 remaining;  // references declared and not yet handed out
    u32 offsetAt;   // body offset of the next reference's entry offset
    u32 titleAt;    // body offset of the next reference's title
};

// The references of an entry with `header` and `body`; none when its
// seeAlsoFlag is 0.
SeeAlsoCursor FirstSeeAlso(const EntryHeader& header, BodyView body);

// The next reference; false when there is none (left, or inside the body).
bool NextSeeAlso(SeeAlsoCursor& cursor, SeeAlsoReference* reference);
