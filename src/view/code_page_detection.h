#pragma once
// Finding a guide's code page from its text, for a guide whose reader has
// chosen none: the header's strings, the menus and the first entries in file
// order (a bounded amount of the file, however large the guide).
//
// Each code page is scored by how well the bytes from 0x80 on read as words
// in it: a letter beside a letter of its own script and case order (small
// after capital, capitals together) counts for it; a letter beside one of
// another script, a capital after a small letter, a letter touching a box
// piece, and a symbol or box piece between two letters count against it. Box drawing, blocks and symbols
// away from letters count for nothing, so an English guide full of boxes
// stays 437. 437 is kept unless another code page reads clearly better
// (by half a point per byte from 0x80 on, and by 16 points at least); among
// code pages that read equally well, 866, 850 and 852 go before the rest.
#include <cstdint>
#include <string>
#include <string_view>

#include "guide/guide_reader.h"
#include "runtime/code_page.h"

// The code page that `sample` (bytes of a guide's text, lines apart) reads
// best in.
const CodePage& DetectTextCodePage(std::string_view sample);

// The text of the guide the detection looks at: the title and credits of
// `header`, then the menu strings and shown lines of the entries from offset
// 378 on, as far as 256 KiB of the file or 4,096 entries, keeping the lines
// that hold a byte from 0x80 on (the others tell nothing) up to 32 KiB.
// `reader` is tied to the guide's file (`fileSize` bytes); its position and
// blocks change.
std::string GuideTextSample(GuideReaderState& reader, const GuideHeader& header, std::uint64_t fileSize);

// DetectTextCodePage of GuideTextSample.
const CodePage& DetectGuideCodePage(GuideReaderState& reader, const GuideHeader& header, std::uint64_t fileSize);
// The same for an open guide whose header is loaded, with a reader of its
// own: the guide's own reader (the CurrentGuide's) and position stay as
// they are.
const CodePage& DetectGuideCodePage(const GuideFile& guide);
