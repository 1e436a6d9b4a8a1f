#pragma once
// A guide source (docs/guide-source.md) read into its parts. Text is UTF-8
// in the source and bytes of the guide's code page here; text lines of
// entries are already in their stored form. Labels are resolved later, when
// the guide is laid out.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/code_page.h"
#include "runtime/types.h"
#include "source_errors.h"

struct SourceChoice {
    int line;
    std::string label;  // empty: no target (offset 0)
    std::string text;   // menu choice and see-also title: as shown; short entry: stored line
};

struct SourceMenu {
    int line;
    std::string title;
    std::vector<SourceChoice> choices;
};

struct SourceEntry {
    int line;
    u16 type;  // kShortEntry or kLongEntry
    std::string label;
    std::vector<SourceChoice> choices;  // short entry: its lines and their targets
    std::vector<std::string> lines;     // long entry: stored text lines
    std::vector<SourceChoice> seeAlso;  // long entry
    u32 textBytes = 0;                  // bytes of the viewer's import text
};

struct GuideSource {
    std::string magic = "NG";
    std::string title;
    std::vector<std::string> credits;
    std::vector<SourceMenu> menus;
    std::vector<SourceEntry> entries;
};

// Reads the whole source, its text converted to `page`. Every error found is
// added to `errors` (a character the code page lacks with its line and
// column); the result is only meaningful when there is none.
GuideSource ParseGuideSource(std::string_view text, const CodePage& page, SourceErrors* errors);

// Whether `text` reads as a guide source at all: one of its first
// kSourceLinesLooked statements (lines that are neither blank nor comments)
// starts with a keyword or "|". A README or a program given by mistake does
// not, and its errors say nothing of use but that.
inline constexpr int kSourceLinesLooked = 5;
bool LooksLikeGuideSource(std::string_view text);

// The code page for a source that names none: the first of 437, 866, 850,
// 852 and the others by number that has every character of its texts;
// where none has them all, the one that lacks the fewest of them.
const CodePage& ChooseSourceCodePage(std::string_view text);
