// The display as a device, and the fonts it offers (GpiQueryFonts).
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/layer.h"
#include "platform/services/font_catalog.h"

using namespace pmlayer;

namespace {

// Every presentation space draws on the display.
constexpr HDC kDisplayDevice = 1;

bool SameFace(const std::string& face, PCSZ wanted) {
    // The comparison stops after 32 bytes, the longest a face can be, so a name that fills a
    // 32-byte field without a closing zero is not read past its end.
    return std::strncmp(face.c_str(), wanted, 32) == 0;
}

}  // namespace

HDC GpiQueryDevice(HPS hps) { return IsPresentationSpace(hps) ? kDisplayDevice : NULLHANDLE; }

BOOL DevQueryCaps(HDC hdc, LONG lStart, LONG lCount, LONG* alArray) {
    if (hdc != kDisplayDevice || lStart < 0 || lCount < 0 || (lCount && !alArray)) return FALSE;
    for (LONG i = 0; i < lCount; ++i) {
        const LONG item = lStart + i;
        alArray[i] = item == CAPS_HORIZONTAL_FONT_RES || item == CAPS_VERTICAL_FONT_RES
                         ? DisplayFontResolution()
                         : 0;
    }
    return TRUE;
}

LONG GpiQueryFonts(HPS hps, ULONG flOptions, PCSZ pszFacename, LONG* plReqFonts,
                   LONG lMetricsLength, FONTMETRICS* afmMetrics) {
    if (!IsPresentationSpace(hps) || !plReqFonts || *plReqFonts < 0) return GPI_ALTERROR;
    std::vector<const CatalogFont*> fonts;
    if (flOptions & QF_PUBLIC) {
        for (const CatalogFont& font : FontCatalog())
            if (!pszFacename || !*pszFacename || SameFace(font.face, pszFacename))
                fonts.push_back(&font);
    }
    const LONG total = static_cast<LONG>(fonts.size());
    // A request for zero fonts is the counting call: it returns before the buffer and the record
    // length are checked, so those may be null and 0.
    if (*plReqFonts == 0) return total;
    if (lMetricsLength <= 0 || !afmMetrics) return GPI_ALTERROR;
    const LONG copied = std::min(*plReqFonts, total);
    // The caller's record length is the step between records, but no more than one FONTMETRICS
    // goes into each: a shorter record gets the leading fields, a longer one keeps its tail
    // untouched.
    const std::size_t each = std::min<std::size_t>(static_cast<std::size_t>(lMetricsLength),
                                                   sizeof(FONTMETRICS));
    auto* out = reinterpret_cast<unsigned char*>(afmMetrics);
    for (LONG i = 0; i < copied; ++i) {
        const FONTMETRICS& m = CatalogMetrics(*fonts[static_cast<std::size_t>(i)]);
        std::memcpy(out + static_cast<std::size_t>(i) * static_cast<std::size_t>(lMetricsLength),
                    &m, each);
    }
    *plReqFonts = copied;
    // With 18 matching fonts and 5 asked for, *plReqFonts becomes 5 and 13 is returned, the fonts
    // left out.
    return total - copied;
}
