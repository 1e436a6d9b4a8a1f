#pragma once
// The code page the reader chose for a guide (File > "Code page..."), kept
// in the guide's record of the reading state (reading/reading_state.h) with
// what tells the file it was chosen for: the file's size and a digest of
// its header. Another guide put in its place (a newer edition, another
// guide of the same name) has another header or size, and is shown in the
// code page found for it again.
#include <cstdint>
#include <string>

#include "guide/guide_records.h"
#include "reading/reading_state.h"
#include "runtime/code_page.h"

// FNV-1a (64 bits) of the 378 header bytes as stored.
std::uint64_t GuideHeaderDigest(const GuideHeader& header);

// The code page chosen for the guide at `path` (absolute), a file of `size`
// bytes with `header`; null when none was, or it was for another file, or
// it is one the program does not offer.
const CodePage* ChosenCodePage(const ReadingState& state, const std::string& path, std::uint64_t size,
                               const GuideHeader& header);

// Notes in `guide`'s record the code page it is shown in, as the reader's
// choice for a file of `size` bytes with `header` when `chosen`.
void NoteGuideCodePage(RecentGuide& guide, const CodePage& page, bool chosen, std::uint64_t size,
                       const GuideHeader& header);
