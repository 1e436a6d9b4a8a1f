#pragma once
// The dump's two output forms: text, one shown line per output line (UTF-8,
// or the converted bytes themselves), and JSON (UTF-8).
#include <string>
#include <vector>

#include "guide_view.h"

enum class TextForm {
    Utf8,  // code page 437 converted to UTF-8
    Raw,   // the bytes as converted, as the text pane receives them
};

std::string InfoText(const GuideInfo& info, TextForm form);
std::string MenusText(const std::vector<ShownMenu>& menus, TextForm form);
std::string EntryText(const ShownEntry& entry, TextForm form);
// Entries one after another, an empty line between two.
std::string EntriesText(const std::vector<ShownEntry>& entries, TextForm form);

std::string InfoJson(const GuideInfo& info);
std::string MenusJson(const std::vector<ShownMenu>& menus);
std::string EntryJson(const ShownEntry& entry);
std::string EntriesJson(const std::vector<ShownEntry>& entries);
