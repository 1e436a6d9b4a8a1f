#pragma once
// Searching the text of the entry on show: the text pane's own search, with
// the search text and the three options the search dialog sets. None of it is
// saved, and loading another guide keeps it.
#include <cstddef>
#include <string>

#include "platform/api/pm.h"

// At most 64 characters and the terminating zero byte.
inline constexpr std::size_t kSearchTextSize = 65;
inline constexpr std::size_t kSearchTextMax = kSearchTextSize - 1;

extern char SearchText[kSearchTextSize];
extern bool SearchFromTop;        // check box "Search from top"
extern bool SearchMarkedBlock;    // check box "Search marked block"
extern bool SearchCaseSensitive;  // check box "Case sensitive"

// An empty search text and every option off; once per run.
void InitEntrySearch();

// The pane's marked text becomes the search text when its measure (the
// marked text and the character after it, a line end counting two) is 1 to
// 64 bytes; otherwise the search text stays as it was.
void TakeSelectionAsSearchText(HWND pane);

// Removes every character with a code of 32 or less from the end of `text`,
// then from its beginning.
void TrimSearchText(char* text);

// The text the search dialog read (UTF-8, as the user typed or pasted it)
// becomes the search text: cut to 64 characters and trimmed as above, each
// character its own byte of the code page of the guide on show. A character
// the code page lacks is in no entry: such a text is kept for the dialog
// and finds nothing.
void TakeTypedSearchText(const char* utf8);
// The typed text (UTF-8) the search text was made from, while it still
// stands for it; null once the search text came from elsewhere.
const char* SearchTextAsTyped();
// False while the search text stands for a typed text with a character the
// code page lacks.
bool SearchTextIsInCodePage();
// The search text as the dialog shows it (UTF-8): as typed while that
// stands, else the characters its bytes show.
std::string SearchTextUtf8();

// The search text stands for characters: taken in a guide of another code
// page, it becomes their bytes in the code page of the guide on show (or,
// where that lacks one of them, a typed text that finds nothing). RunSearch
// does it first.
void FollowShownCodePage();

// One search of the pane for the search text with the options: inside the
// marked block when that option is on and the block is longer than the text,
// else from the top or from the cursor to the end. A match is selected with
// the cursor at its end; when nothing is found nothing changes. Either
// way every place of the text in the pane is marked (MLM_MARKMATCHES), in
// the whole entry, with the same regard to case.
void RunSearch(HWND pane);
