#pragma once
// Lays a parsed guide source out as a guide file: the header, the menus,
// then the short and long entries in source order, chained to one another
// by their previous and next links; labels become entry offsets.
#include <map>
#include <string>
#include <vector>

#include "guide_source.h"

struct MadeGuide {
    std::vector<u8> bytes;             // the whole file, entries stored XOR 0x1A
    std::map<std::string, u32> offsets;  // label -> entry offset
    const CodePage* codePage = nullptr;  // its text is in
};

// False when the source cannot become a guide (an unknown or doubled label,
// an entry too big for its body) or `errors` holds errors already (of the
// parse: its labels are checked all the same, and nothing is written);
// every error found is added to `errors`.
bool LayOutGuide(const GuideSource& source, MadeGuide* guide, SourceErrors* errors);

// Parses and lays out in one step, the text in the code page numbered
// `codePage` (0: ChooseSourceCodePage's).
bool MakeGuide(std::string_view sourceText, MadeGuide* guide, SourceErrors* errors, u16 codePage = 0);
