/*
 * Steps the shown font through the sizes of one face by keeping an override, `zoomed`, beside
 * ChosenFont. ZoomFont and ResetFontZoom change the override first and then call ApplyFont, which
 * reads it back through ShownFont.
 */
#include "options/font_zoom.h"

#include "guide/guide_records.h"

namespace {

bool initialised = false;
FontEntry* zoomed = nullptr;  // the size shown instead of ChosenFont, or null

bool SameFace(const FontEntry& a, const FontEntry& b) {
    return FixedFieldString(a.attributes.szFacename, sizeof a.attributes.szFacename) ==
           FixedFieldString(b.attributes.szFacename, sizeof b.attributes.szFacename);
}

}  // namespace

void InitFontZoom() {
    if (initialised) return;
    initialised = true;
    zoomed = nullptr;
}

FontEntry* ShownFont() { return zoomed ? zoomed : ChosenFont; }

FontEntry* NextFontSize(const FontEntry* from, int direction) {
    if (!from || direction == 0) return nullptr;
    FontEntry* best = nullptr;
    for (FontEntry* e = FontList; e; e = e->next) {
        if (!SameFace(*e, *from)) continue;
        const bool beyond = direction > 0 ? e->pointSize > from->pointSize : e->pointSize < from->pointSize;
        if (!beyond) continue;
        // Keeps the closest size beyond `from`: going up from 10 among 14, 12 and 8 takes 14, then
        // 12. The strict comparison leaves the first of two equal sizes in place.
        const bool nearer = !best || (direction > 0 ? e->pointSize < best->pointSize
                                                    : e->pointSize > best->pointSize);
        if (nearer) best = e;
    }
    return best;
}

bool ZoomFont(HWND pane, int direction) {
    FontEntry* next = NextFontSize(ShownFont(), direction);
    if (!next) return false;
    // Arriving back at the chosen entry counts as not zoomed, so ResetFontZoom then has nothing to
    // do.
    zoomed = next == ChosenFont ? nullptr : next;
    ApplyFont(pane);
    return true;
}

bool ResetFontZoom(HWND pane) {
    if (!zoomed) return false;
    zoomed = nullptr;
    ApplyFont(pane);
    return true;
}

void ForgetFontZoom() { zoomed = nullptr; }
