#pragma once
// What the viewer shows for one entry of the CurrentGuide, as data: the
// shown lines of its text pane, the links behind the lines of a short entry
// and the see-also references of a long entry. Strings hold code page 437
// bytes as converted; nothing here writes output.
#include <string>
#include <vector>

#include "guide/guide_reader.h"

struct ShownReference {
    std::string title;  // exactly as stored
    u32 offset;
};

struct ShownEntry {
    u32 offset = 0;
    u16 type = kShortEntry;  // kShortEntry or kLongEntry
    u32 previous = 0;
    u32 next = 0;
    std::vector<std::string> lines;         // the shown lines, in order
    std::vector<u32> links;                 // short: target of line i, first min(lines, 8000)
    std::vector<ShownReference> seeAlso;  // long
};

// A place where a guide is damaged, and what is wrong there.
struct DamageNote {
    u32 offset;
    std::string what;
};

// Renders the short or long entry read whole into `entry` at `offset`.
// `readWhole` tells whether every byte of it came from the file. A body
// shorter than its counts need shows the lines and references that begin
// inside it; what was left out is added to `damage`.
ShownEntry RenderEntry(u32 offset, const Entry& entry, bool readWhole,
                       std::vector<DamageNote>* damage);

// The shown lines of an import text: split at its line feeds, without the
// empty piece after the last one. `length` counts the closing zero byte.
std::vector<std::string> SplitImportText(const u8* text, u16 length);
