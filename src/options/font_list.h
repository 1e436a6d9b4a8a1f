#pragma once
// The fonts the user may choose for the text pane, and the chosen one.
//
// BuildFontList collects, once at start-up, the display's public fonts of
// the display's own resolution into FontList, each at the front, so the list
// holds them in the reverse of the order fetched. The font that the saved
// options name (same face name, case and all, and same size in whole points)
// is chosen and gets the saved italic and bold flags; when two fonts match,
// the last one fetched. Without a match the first one fetched of the
// smallest size is chosen, with no flags.
//
// ApplyFont gives the text pane ChosenFont and records it in the options
// (face name, size, flags); without a ChosenFont the pane gets back its own
// current font.
#include "options/options_record.h"
#include "platform/api/pm.h"

struct FontEntry {
    FATTRS attributes;  // the logical-font request; fsSelection holds italic and bold
    FontEntry* next;    // in FontList, or null
    USHORT pointSize;   // nominal size in whole points (tenths / 10, rounded down)
};

// Allocated once and kept for the whole run.
extern FontEntry* FontList;
// The entry ApplyFont applies; null only while FontList is empty.
extern FontEntry* ChosenFont;
// The entry whose flags the font dialog shows and changes.
extern FontEntry* HighlightedFont;

// One-time set-up: no fonts, none chosen. Later calls do nothing.
void InitFontSelection();

// The fetching half of BuildFontList: puts the fonts of `metrics` made for
// the resolution xRes by yRes into FontList and chooses one by `saved`.
void CollectFonts(const FONTMETRICS* metrics, LONG count, LONG xRes, LONG yRes,
                  const OptionsRecord& saved);

// The fonts of the client window's presentation space, chosen by
// CurrentOptions.
void BuildFontList(HWND client);

void ApplyFont(HWND pane);

// The entry at `position` of FontList, or null.
FontEntry* FontAt(LONG position);
