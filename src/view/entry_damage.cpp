/*
 * Compares what an entry declares with what its body and the file really hold, and words each
 * shortfall as a note. NoteEntryDamage covers the text lines and a short entry's choices, while
 * ReadSeeAlso walks the references, handing them on and checking them in the same pass. Both
 * append to a list the caller owns, and EntryDamageReport joins that list into one string. They
 * read the entry's body, so they have to run before it is released.
 */
#include "view/entry_damage.h"

#include <algorithm>

#include "view/history.h"

namespace {

std::string Number(std::uint64_t value) { return std::to_string(value); }

// `damage` must not be null here; ReadSeeAlso, which may be given null, tests it before each call.
void Note(std::vector<DamageNote>* damage, u32 offset, std::string what) {
    damage->push_back(DamageNote{offset, std::move(what)});
}

// No entry header can be read whole at `target`: the file ends before it.
bool PastTheEnd(u32 target, std::uint64_t fileSize) {
    // The sum is made in 64 bits, since a damaged target near the top of the u32 range would wrap
    // to a small number and pass. A header that ends exactly at the end of the file still counts
    // as readable.
    return static_cast<std::uint64_t>(target) + kEntryHeaderSize > fileSize;
}

// At most one note comes of this: `end` is looked at only when every declared line begins inside
// the body. With 10 lines declared and 4 inside, the note says 4 of 10, whatever `end` is.
void NoteMissingLines(u32 offset, BodyView body, u16 itemCount, u32 inside, u32 end,
                      std::vector<DamageNote>* damage) {
    if (inside < itemCount) {
        Note(damage, offset,
             "its body of " + Number(body.size) + " bytes holds " + Number(inside) + " of its " +
                 Number(itemCount) + " text lines");
    } else if (end > body.size) {
        Note(damage, offset, "its last text line runs past the end of its body");
    }
}

// Links that lead past the end of the file: how many, and the first.
struct LinksPastTheEnd {
    u32 count = 0;
    u32 first = 0;       // line or reference number, from 1
    u32 firstTarget = 0;
    void Add(u32 number, u32 target) {
        if (count++ == 0) {
            first = number;
            firstTarget = target;
        }
    }
};

std::string PastTheEndOfTheFile(std::uint64_t fileSize) {
    return "past the end of the file (" + Number(fileSize) + " bytes)";
}

// The choices the LineLinkTable gets (a damaged body gives 0, no link, for
// the items it does not hold).
void NoteChoicesPastTheEnd(u32 offset, const Entry& entry, std::uint64_t fileSize,
                           std::vector<DamageNote>* damage) {
    const BodyView body = EntryBody(entry);
    const u32 linked = std::min<u32>(entry.header.itemCount, kLineLinkSlots);
    LinksPastTheEnd past;
    for (u32 i = 0; i < linked; ++i) {
        const u32 target = ShortEntryItemAt(body, i).target;
        // A target of 0 is a line without a link, so it is no damage.
        if (target != 0 && PastTheEnd(target, fileSize)) past.Add(i + 1, target);
    }
    if (past.count == 1) {
        Note(damage, offset, "the choice on line " + Number(past.first) + " leads to offset " +
                                 Number(past.firstTarget) + ", " + PastTheEndOfTheFile(fileSize));
    } else if (past.count > 1) {
        Note(damage, offset, Number(past.count) + " choices lead " + PastTheEndOfTheFile(fileSize) +
                                 ", the first on line " + Number(past.first) + " to offset " +
                                 Number(past.firstTarget));
    }
}

}  // namespace

void ReadSeeAlso(u32 offset, const Entry& entry, std::uint64_t fileSize,
                 const std::function<void(const SeeAlsoReference&)>& take, std::vector<DamageNote>* damage) {
    if (entry.header.seeAlsoFlag == 0) return;
    const BodyView body = EntryBody(entry);
    // The cursor starts at the block: its count and first offset tell where.
    SeeAlsoCursor cursor = FirstSeeAlso(entry.header, body);
    // Taken before the walk, which hands the cursor to NextSeeAlso to be moved on.
    const u16 declared = cursor.remaining;
    const u32 countAt = cursor.offsetAt - 2;
    // The first test keeps the unsigned subtraction from wrapping. In a body of 100 bytes a count
    // at 98 just fits, and one at 99 has a single byte left and is refused.
    if (countAt > body.size || body.size - countAt < 2) {
        if (damage) Note(damage, offset, "its see-also block lies past the end of its body");
        return;
    }
    SeeAlsoReference reference;
    u32 listed = 0;
    LinksPastTheEnd past;
    while (NextSeeAlso(cursor, &reference)) {
        ++listed;
        if (PastTheEnd(reference.offset, fileSize)) past.Add(listed, reference.offset);
        // A reference that leads past the end of the file is handed on as well, so the caller's
        // list stays complete.
        take(reference);
    }
    if (!damage) return;
    if (listed < declared) {
        Note(damage, offset,
             "its body holds " + Number(listed) + " of its " + Number(declared) + " see-also references");
    } else if (cursor.titleAt > body.size) {
        Note(damage, offset, "its last see-also title runs past the end of its body");
    }
    // Told apart from the body's own shortfall above, so one entry can get both notes.
    if (past.count == 1) {
        Note(damage, offset, "see-also reference " + Number(past.first) + " leads to offset " +
                                 Number(past.firstTarget) + ", " + PastTheEndOfTheFile(fileSize));
    } else if (past.count > 1) {
        Note(damage, offset, Number(past.count) + " see-also references lead " + PastTheEndOfTheFile(fileSize) +
                                 ", the first, number " + Number(past.first) + ", to offset " +
                                 Number(past.firstTarget));
    }
}

std::string DamageReport(const DamageNote& note) {
    return "damaged at offset " + Number(note.offset) + ": " + note.what;
}

// Only the first note's offset is written, so the notes must all belong to one entry. Two notes at
// 378 read "damaged at offset 378: a; b".
std::string EntryDamageReport(const std::vector<DamageNote>& notes) {
    if (notes.empty()) return {};
    std::string report = DamageReport(notes.front());
    for (std::size_t i = 1; i < notes.size(); ++i) report += "; " + notes[i].what;
    return report;
}

void NoteEntryDamage(u32 offset, const Entry& entry, bool readWhole, u32 lines, u32 end,
                     std::uint64_t fileSize, std::vector<DamageNote>* damage) {
    const EntryHeader& h = entry.header;
    if (!readWhole) Note(damage, offset, "the file ends inside this entry");
    NoteMissingLines(offset, EntryBody(entry), h.itemCount, lines, end, damage);
    if (h.entryType == kShortEntry) NoteChoicesPastTheEnd(offset, entry, fileSize, damage);
}
