#pragma once
// Walking a guide as tomelens-dump's "all" and the whole-guide search do:
// every entry header from offset 378 to the end of the file, in file order,
// stepping by each entry's length. Every step moves on by at least the 26
// header bytes and the walk ends where stepping would wrap around 4 GiB, so
// it ends on any file.
#include <cstdint>
#include <functional>
#include <string_view>

#include "guide/guide_reader.h"

// Where the walk met damage: the file ends inside an entry's header (the
// walk ends there), or inside an entry that shows nothing (a short or long
// entry cut short is the visitor's to tell).
inline constexpr std::string_view kHeaderCutOff = "the file ends inside this entry's header";
inline constexpr std::string_view kEntryCutOff = "the file ends inside this entry";

// `reader` is tied to a guide whose file is `fileSize` bytes long. `visit`
// gets each short and long entry whose header was read whole (its header
// is the reader's last one read, so a ReadEntry at `offset` reads it) and
// returns false to end the walk; `damage` gets each place of damage.
// `from` and `until` walk a part of the guide: from the entry at `from` (an
// offset an earlier walk met) up to the first entry at or past `until`.
void WalkShownEntries(GuideReaderState& reader, std::uint64_t fileSize,
                      const std::function<bool(u32 offset, const EntryHeader& header)>& visit,
                      const std::function<void(u32 offset, std::string_view what)>& damage,
                      u32 from = kGuideHeaderSize, std::uint64_t until = UINT64_MAX);
