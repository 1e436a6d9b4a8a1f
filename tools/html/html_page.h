#pragma once
// The page of one entry, as the viewer shows it: the guide's menus as a bar
// of drop-downs at the top (<details>, so they open with the keyboard and
// without a script), the steps to the guide's first entry and to the
// previous and next entry, the entry's text, and under a long entry its
// see-also references. A short entry's lines are links to their entries;
// a link whose entry has no page (the viewer would show nothing for it) is
// text. Pages lie in one folder per guide, beside the site's style sheet
// and script one folder up.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dump_output.h"
#include "guide_view.h"
#include "html_characters.h"

// Whether the entry at an offset has a page: a short or long entry.
using HasPage = std::function<bool(u32 offset)>;

struct GuidePages {
    const HtmlCharacters* chars = nullptr;
    std::string title;  // the guide's title as page text
    std::string menus;  // the menu bar, made once for the guide (MakeMenuBar)
    HasPage hasPage;
};

// The file name of the page of the entry at `offset`: "OFFSET.html".
void AppendPageName(DumpOutput& out, u32 offset);

std::string MakeMenuBar(const std::vector<ShownMenu>& menus, const HtmlCharacters& chars, const HasPage& hasPage);

void AppendEntryPage(DumpOutput& out, const GuidePages& guide, const ShownEntry& entry);

// The guide's first page when the guide shows no entry at all: its menus
// and the reason.
void AppendNothingShownPage(DumpOutput& out, const GuidePages& guide, std::string_view why);
