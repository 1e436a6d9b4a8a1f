/*
 * Builds the linked list of selectable fonts from the display's metrics and puts the font in use
 * into the text pane. BuildFontList fetches the metrics and hands them to CollectFonts, which
 * makes the entries and settles ChosenFont against the saved options. ApplyFont then takes its
 * entry from ShownFont, so a zoomed size goes before ChosenFont, and writes what it applied back
 * to CurrentOptions. InitFontSelection has to run before the list is built, because it clears the
 * list.
 */
#include "options/font_list.h"

#include <cstring>
#include <string_view>

#include "guide/guide_records.h"
#include "options/font_zoom.h"
#include "runtime/heap.h"

FontEntry* FontList = nullptr;
FontEntry* ChosenFont = nullptr;
FontEntry* HighlightedFont = nullptr;

namespace {

bool initialised = false;

constexpr USHORT kFontCodePage = 437;
constexpr LONG kFontLcid = 1;
// Larger than any size in whole points, so the first font is smaller.
constexpr USHORT kNoSizeSeen = 64000;

// The metrics of every public font stay for the run, as the entries do.
FONTMETRICS* FontMetrics = nullptr;

FontEntry* NewFontEntry(const FONTMETRICS& m) {
    auto* entry = static_cast<FontEntry*>(HeapAlloc(sizeof(FontEntry)));
    FATTRS& fa = entry->attributes;
    fa = FATTRS{};
    fa.usRecordLength = sizeof(FATTRS);
    fa.fsSelection = 0;
    // Carrying over the match number asks for exactly this font, not merely one with similar
    // measurements.
    fa.lMatch = m.lMatch;
    std::memcpy(fa.szFacename, m.szFacename, sizeof fa.szFacename);
    fa.idRegistry = m.idRegistry;
    fa.usCodePage = kFontCodePage;
    fa.lMaxBaselineExt = m.lMaxBaselineExt;
    fa.lAveCharWidth = m.lAveCharWidth;
    fa.fsType = 0;
    fa.fsFontUse = FATTR_FONTUSE_NOMIX;
    // The nominal size is in tenths of a point: 125 becomes 12.
    entry->pointSize = static_cast<USHORT>(static_cast<USHORT>(m.sNominalPointSize) / 10);
    entry->next = nullptr;
    return entry;
}

}  // namespace

void InitFontSelection() {
    if (initialised) return;
    initialised = true;
    FontList = nullptr;
    ChosenFont = nullptr;
    HighlightedFont = nullptr;
}

void CollectFonts(const FONTMETRICS* metrics, LONG count, LONG xRes, LONG yRes,
                  const OptionsRecord& saved) {
    const std::string_view savedFace = FixedFieldString(saved.faceName, sizeof saved.faceName);
    USHORT smallest = kNoSizeSeen;
    for (LONG i = 0; i < count; ++i) {
        const FONTMETRICS& m = metrics[i];
        // The metrics hold the resolution in 16 bits and the device reports a LONG, so both sides
        // are cut to 16 bits before comparing.
        if (static_cast<USHORT>(m.sXDeviceRes) != static_cast<USHORT>(xRes) ||
            static_cast<USHORT>(m.sYDeviceRes) != static_cast<USHORT>(yRes))
            continue;
        FontEntry* entry = NewFontEntry(m);
        entry->next = FontList;
        FontList = entry;
        const FATTRS& fa = entry->attributes;
        if (FixedFieldString(fa.szFacename, sizeof fa.szFacename) == savedFace &&
            entry->pointSize == saved.pointSize) {
            // A later match overwrites an earlier one, since this test does not look at
            // `smallest`.
            ChosenFont = entry;
            entry->attributes.fsSelection = saved.styleFlags;
            // No size is below 0, so the fallback that follows cannot replace a match: after a
            // saved 12-point font is found, an 8-point one is passed over.
            smallest = 0;
        }
        // Strictly smaller, so the first of equals stays: for sizes 10, 8, 8 the second font is
        // chosen.
        if (entry->pointSize < smallest) {
            ChosenFont = entry;
            smallest = entry->pointSize;
        }
    }
}

void BuildFontList(HWND client) {
    const HPS hps = WinGetPS(client);
    GpiSetCp(hps, kFontCodePage);
    LONG resolution[2] = {0, 0};  // horizontal, vertical
    DevQueryCaps(GpiQueryDevice(hps), CAPS_HORIZONTAL_FONT_RES, 2, resolution);
    LONG wanted = 0;
    // Asking for zero fonts returns how many there are, which sizes the buffer. A negative reply
    // means an error and is treated as no fonts.
    LONG available = GpiQueryFonts(hps, QF_PUBLIC, nullptr, &wanted, sizeof(FONTMETRICS), nullptr);
    if (available < 0) available = 0;
    FontMetrics = static_cast<FONTMETRICS*>(
        HeapAlloc(static_cast<std::size_t>(available) * sizeof(FONTMETRICS)));
    LONG fetched = available;
    if (available > 0 &&
        GpiQueryFonts(hps, QF_PUBLIC, nullptr, &fetched, sizeof(FONTMETRICS), FontMetrics) < 0)
        fetched = 0;
    WinReleasePS(hps);
    CollectFonts(FontMetrics, fetched, resolution[0], resolution[1], CurrentOptions);
}

void ApplyFont(HWND pane) {
    const HPS hps = WinGetPS(pane);
    GpiSetCp(hps, kFontCodePage);
    FATTRS fa{};
    fa.usRecordLength = sizeof(FATTRS);
    // Starts from the pane's own font, which is what gets set again when there is no entry to
    // show.
    WinSendMsg(pane, MLM_QUERYFONT, MPFROMP(&fa), 0);
    if (const FontEntry* shown = ShownFont()) {
        // A copy, so the flags set next do not change the zoomed entry's own.
        fa = shown->attributes;
        // A zoomed size keeps the italic and bold of the font chosen.
        if (ChosenFont) fa.fsSelection = ChosenFont->attributes.fsSelection;
        // 32 bytes and a zero byte; the record's bytes after those stay.
        std::memcpy(CurrentOptions.faceName, fa.szFacename, sizeof fa.szFacename);
        CurrentOptions.faceName[sizeof fa.szFacename] = '\0';
        CurrentOptions.styleFlags = fa.fsSelection;
        CurrentOptions.pointSize = shown->pointSize;
    }
    GpiCreateLogFont(hps, nullptr, kFontLcid, &fa);
    GpiSetCharSet(hps, kFontLcid);
    WinReleasePS(hps);
    WinSendMsg(pane, MLM_SETFONT, MPFROMP(&fa), 0);
}

FontEntry* FontAt(LONG position) {
    // Covers the -1 of an empty selection; a position past the end runs off the list and gives
    // null too.
    if (position < 0) return nullptr;
    FontEntry* entry = FontList;
    for (LONG i = 0; entry && i < position; ++i) entry = entry->next;
    return entry;
}
