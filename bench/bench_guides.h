#pragma once
// The guides the reading benchmarks run on, made the same on every run.
#include "support/guide_builder.h"

// About 50 MB of reference pages in 30,000 entries: a list of choices per
// twenty pages, pages of words with indents, bold and underlined words,
// box-drawing and accented characters, many with see-also references.
Bytes RealisticGuide();
// The same kind of guide with `entries` entries, its text drawn from `seed`.
Bytes RealisticGuide(int entries, std::uint32_t seed);
// The same guide in Russian: its words Cyrillic, in code page 866 (the
// tables and codes as in the English one).
Bytes RussianRealisticGuide();

// 64 MiB of empty entries (2.6 million 26-byte headers of type 0 without a
// body) after a header that announces one menu: the menu walk steps over
// every one of them.
Bytes EmptyEntriesGuide();

// 64 MiB of entries whose headers declare 65,535 lines, choices or menu
// strings in bodies of a few bytes, after a header that announces 65,535
// menus.
Bytes HugeCountsGuide();

// One menu, a list of three choices and three short pages.
Bytes TinyGuide();

// A page whose text is 62,000 bytes long, for showing in the text pane: its
// stored lines, as AddLong takes them.
std::vector<std::string> FullPageLines();
