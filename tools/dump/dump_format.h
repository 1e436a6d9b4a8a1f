#pragma once
// The dump's two output forms, written into its output as they are made:
// text, one shown line per output line (UTF-8, or the converted bytes
// themselves), and JSON (UTF-8).
#include <vector>

#include "dump_output.h"
#include "guide_view.h"
#include "json_stream.h"

enum class TextForm {
    Utf8,  // code page 437 converted to UTF-8
    Raw,   // the bytes as converted, as the text pane receives them
};

void WriteInfoText(DumpOutput& out, const GuideInfo& info, TextForm form);
void WriteMenusText(DumpOutput& out, const std::vector<ShownMenu>& menus, TextForm form);
// "all" puts an empty line before every entry but the first.
void WriteEntryText(DumpOutput& out, const ShownEntry& entry, TextForm form);

void WriteInfoJson(JsonStream& json, const GuideInfo& info);
void WriteMenusJson(JsonStream& json, const std::vector<ShownMenu>& menus);
void WriteEntryJson(JsonStream& json, const ShownEntry& entry);
