#pragma once
// The dump's two output forms, written into its output as they are made:
// text, one shown line per output line (UTF-8, or the converted bytes
// themselves), and JSON (UTF-8). Text is bytes of the guide's code page.
#include <vector>

#include "dump_output.h"
#include "guide_view.h"
#include "json_stream.h"

struct TextForm {
    const CodePage* page;  // UTF-8 of this code page; null: the bytes as converted, as the text pane receives them
};

// The code page the dump reads the guide in, and whether it was found in
// the guide (not given).
struct DumpCodePage {
    const CodePage* page;
    bool found;
};

void WriteInfoText(DumpOutput& out, const GuideInfo& info, DumpCodePage codePage, TextForm form);
void WriteMenusText(DumpOutput& out, const std::vector<ShownMenu>& menus, TextForm form);
// "all" puts an empty line before every entry but the first.
void WriteEntryText(DumpOutput& out, const ShownEntry& entry, TextForm form);

void WriteInfoJson(JsonStream& json, const GuideInfo& info, DumpCodePage codePage);
void WriteMenusJson(JsonStream& json, const std::vector<ShownMenu>& menus);
void WriteEntryJson(JsonStream& json, const ShownEntry& entry);
