#pragma once
// Which code page a guide is shown in: the reader's choice remembered for
// that guide (File > "Code page...", which the program's reading state
// keeps and a lookup of it tells), else the one the command line gives
// (tomelens --code-page N), else the one found in the guide's text
// (view/code_page_detection.h). The viewer asks it of the guide it opens,
// of every guide the open-guide dialog lists, and of the guides a search
// and `tomelens --find` read. No window here; one thread (the viewer's)
// sets the lookup and the code page given.
#include <cstdint>
#include <string>

#include "guide/guide_reader.h"
#include "runtime/code_page.h"

enum class CodePageSource : u8 {
    kFound,   // in the guide's text
    kGiven,   // --code-page N
    kChosen,  // the reader's choice, remembered
};

struct GuideCodePage {
    const CodePage* page;
    CodePageSource source;
};

// The choice remembered for the guide at `path` (absolute), a file of
// `size` bytes with `header`; null when there is none for that file.
using RememberedCodePageLookup = const CodePage* (*)(const std::string& path, std::uint64_t size,
                                                     const GuideHeader& header);
void SetRememberedCodePageLookup(RememberedCodePageLookup lookup);

// The code page --code-page gives, for every guide without a choice of its
// own; null for none.
void SetGivenCodePage(const CodePage* page);
const CodePage* GivenCodePage();

// The code page of the guide open in `guide` (its header loaded), found at
// `path` (absolute). The text is read, when it must be, with a reader of
// its own: the guide's position and blocks stay as they are.
GuideCodePage CodePageOfGuide(const std::string& path, const GuideFile& guide);

// The remembered or given code page of the guide at `path` (absolute),
// without reading its text; 0 when it has neither (or does not open), for
// a search to find it itself.
u16 KnownCodePageOf(const std::string& path);
