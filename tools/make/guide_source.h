#pragma once
// A guide source (docs/guide-source.md) read into its parts. Text is UTF-8
// in the source and code page 437 here; text lines of entries are already in
// their stored form. Labels are resolved later, when the guide is laid out.
#include <string>
#include <string_view>
#include <vector>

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

// Reads the whole source. Every error found is added to `errors`; the result
// is only meaningful when there is none.
GuideSource ParseGuideSource(std::string_view text, SourceErrors* errors);
