#pragma once
// Whether an offset names an entry of a guide: the start of a short or a
// long entry, so that showing it shows that entry and never bytes from the
// middle of another one read as an entry.
//
// Entries follow one another from offset 378 with no gaps, each 26 header
// bytes and its body long, and nothing else in the format tells where an
// entry starts (there is no index). So the guide's chain is walked from its
// first entry as the viewer walks it: an offset is an entry's start when
// the walk meets it there, its type is short or long, and its header and
// its whole body lie in the file. A guide damaged in the middle is judged
// as the viewer reads it: the walk steps by each entry's length as stored.
#include <string_view>

#include "runtime/file.h"

enum class EntryStartVerdict {
    kEntry,        // a short or long entry begins there
    kInHeader,     // before offset 378, the guide's header
    kBeyondEnd,    // at or past the end of the file
    kInsideEntry,  // the walk steps over it: it lies inside an entry
    kMenu,         // a menu entry begins there
    kOtherType,    // an entry of no type the viewer shows
    kCutShort,     // a short or long entry that the file ends inside
};

// Walks the guide `file` is open on (with a reader of its own: the
// CurrentGuide's reader is not touched).
EntryStartVerdict CheckEntryStart(RtFile file, u32 offset);

// Why the offset is no entry, as the end of "OFFSET ...": "lies inside an
// entry", "is a menu". Empty for kEntry.
std::string_view WhyNoEntryStart(EntryStartVerdict verdict);
