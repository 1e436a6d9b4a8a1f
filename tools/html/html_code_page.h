#pragma once
// The characters a guide's bytes stand for, as tomelens-html writes them.
// Every conversion of the export, pages and search index alike, goes
// through the table GuideCodePage gives, so that a guide's own code page
// only has to be passed here.
#include "guide/guide_reader.h"

struct CodePageCharacters {
    char16_t unicode[256];  // the character of each byte (0x00 stays U+0000)
};

// The code page of `guide`: code page 437 for every guide for now.
const CodePageCharacters& GuideCodePage(const GuideFile& guide);

// The table of code page 437.
const CodePageCharacters& CodePage437();
