#pragma once
// What the window "Search the guide" writes: the line of a place in its
// list (UTF-8, as its guide's code page shows it) and the count line above
// it (code page 437). No window here.
#include <cstdint>
#include <string>
#include <string_view>

#include "search/guide_search.h"

// 32004 -> "32,004".
std::string GroupedNumber(std::uint64_t n);

// "12,000 of 32,004 entries, 57 matches" while the entries of every guide
// are counted, "12,000 entries, 57 matches" before. `stopped` adds
// ", stopped"; `unlisted` lines that did not fit the list add how many
// are listed.
std::string SearchCountLine(const GuideSearchProgress& progress, bool stopped, std::uint64_t listed,
                            std::uint64_t unlisted);

// "Title │ First line of the entry │ 12: the line found", in UTF-8: the
// guide's title (up to its first zero byte), the entry's first line and
// the line, each without the blanks at its start and end, as the hit's
// code page shows them.
std::string SearchResultRow(std::string_view title, const GuideSearchHit& hit);

// Without the blanks (spaces, and the blank 0xFF) at its start and its end.
std::string_view TrimmedBlanks(std::string_view text);
