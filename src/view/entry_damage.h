#pragma once
// What a damaged guide lacks where the viewer shows an entry, in words: the
// notes that tomelens-dump reports as "damaged at offset N: ..." and that
// the viewer shows with the entry. Pure code: no window, no file.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "guide/guide_reader.h"
#include "view/see_also.h"

// A place where a guide is damaged, and what is wrong there.
struct DamageNote {
    u32 offset;
    std::string what;
};

// "damaged at offset N: what".
std::string DamageReport(const DamageNote& note);

// The notes of one entry, all at its offset, as one report:
// "damaged at offset N: what; what". Empty when there are none.
std::string EntryDamageReport(const std::vector<DamageNote>& notes);

// What the short or long entry read into `entry` at `offset` lacks, each
// added to `damage`: the file (of `fileSize` bytes) ends inside it
// (`readWhole` false); its body holds fewer of its text lines than it
// declares or its last line runs past it (`lines` of them begin inside the
// body, the last ending at body offset `end`, as EntryShownText tells); the
// choices of a short entry lead past the end of the file (one note for all
// of them). A long entry's references are told of by ReadSeeAlso.
void NoteEntryDamage(u32 offset, const Entry& entry, bool readWhole, u32 lines, u32 end,
                     std::uint64_t fileSize, std::vector<DamageNote>* damage);

// Hands each see-also reference that the link list gets from the long entry
// read into `entry` at `offset` (view/see_also.h) to `take`, in one walk,
// and adds to `damage` (when not null) what its body lacks: its see-also
// block, references or titles lie past the end of the body; references
// lead past the end of the file (one note for all of them).
void ReadSeeAlso(u32 offset, const Entry& entry, std::uint64_t fileSize,
                 const std::function<void(const SeeAlsoReference&)>& take, std::vector<DamageNote>* damage);
