#pragma once
// What the viewer shows for one short or long entry, as data: the import
// text of its text pane, the links behind the lines of a short entry and the
// see-also references of a long entry. An entry is rendered into buffers
// that serve one entry after another; nothing here writes output.
#include <string>
#include <string_view>
#include <vector>

#include "guide/guide_reader.h"
#include "view/entry_damage.h"

struct ShownReference {
    std::string_view title;  // exactly as stored; points into the entry's body
    u32 offset;
};

struct ShownEntry {
    u32 offset = 0;
    u16 type = kShortEntry;  // kShortEntry or kLongEntry
    u32 previous = 0;
    u32 next = 0;
    // The shown lines, each followed by one line feed (the import text
    // without its closing zero); points into the rendering's text buffer.
    std::string_view text;
    std::vector<u32> links;               // short: target of line i, first min(lines, 8000)
    std::vector<ShownReference> seeAlso;  // long
    // The entry's body and where its stored lines begin in it, for what
    // the text leaves out (the attribute codes of a line).
    BodyView body{nullptr, 0};
    u32 firstLine = 0;
};

// The buffers an entry is rendered into, reused for every entry of a dump.
class EntryRendering {
public:
    EntryRendering();
    ~EntryRendering();
    EntryRendering(const EntryRendering&) = delete;
    EntryRendering& operator=(const EntryRendering&) = delete;

    // Renders the short or long entry read whole into `entry` at `offset`
    // of a guide file of `fileSize` bytes; valid until the next call and
    // while `entry`'s body is held. `readWhole` tells whether every byte of
    // it came from the file. A body shorter than its counts need shows the
    // lines and references that begin inside it; what the entry lacks is
    // added to `damage` (view/entry_damage.h), as the viewer notes it.
    const ShownEntry& Render(u32 offset, const Entry& entry, bool readWhole, std::uint64_t fileSize,
                             std::vector<DamageNote>* damage);

private:
    u8* text_;  // the 62000-byte text buffer
    ShownEntry shown_;
};

// Calls `line` for each shown line of an import text (without its line feed).
template <typename Visit>
void ForEachShownLine(std::string_view text, Visit line) {
    while (!text.empty()) {
        const std::size_t feed = text.find('\n');
        line(text.substr(0, feed));
        if (feed == std::string_view::npos) break;
        text.remove_prefix(feed + 1);
    }
}
