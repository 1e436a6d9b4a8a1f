// Logical fonts: FATTRS requests, and the code page and logical fonts of
// presentation spaces.
#include "platform/services/logical_font.h"

#include <QFontMetrics>
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/core/layer.h"
#include "platform/services/font_catalog.h"

namespace pmlayer {

namespace {

// GpiCreateLogFont accepts local identifiers from this one to kLastLcid, both included.
constexpr LONG kFirstLcid = 1;
constexpr LONG kLastLcid = 254;
constexpr USHORT kCodePage = 437;

// What a presentation space holds for drawing text.
struct SpaceText {
    std::map<LONG, FATTRS> fonts;  // by local identifier
    LONG charSet = LCID_DEFAULT;
};

std::map<HPS, SpaceText>& Spaces() {
    static std::map<HPS, SpaceText> spaces;
    return spaces;
}

// The first call for a valid space, even from a query, creates its entry with no fonts and the
// default set. The pointer stays good until ForgetSpaceFonts erases that entry, since adding other
// spaces to a std::map doesn't move it.
SpaceText* TextOf(HPS hps) { return IsPresentationSpace(hps) ? &Spaces()[hps] : nullptr; }

std::string_view FaceOf(const FATTRS& attrs) {
    // A name that fills the whole field may lack a terminating zero, so the length is bounded by
    // the field.
    return std::string_view(attrs.szFacename, strnlen(attrs.szFacename, sizeof attrs.szFacename));
}

// Both the match number and the face must agree; a known number with another face name yields
// null, and the request is then treated as an ordinary one.
const CatalogFont* PublicFontOf(const FATTRS& attrs) {
    const CatalogFont* font = CatalogFontByMatch(attrs.lMatch);
    return font && FaceOf(attrs) == font->face ? font : nullptr;
}

// The pixel size whose line height comes closest to the one asked for.
void SetLineHeight(QFont& f, LONG height) {
    const int px = std::max<LONG>(1, height);
    f.setPixelSize(px);
    const int h = QFontMetrics(f).height();
    // One proportional correction, rounded down: if 20 is asked for and 20 pixels give a line
    // height of 24, the size becomes 20 * 20 / 24 = 16.
    if (h > 0 && h != height) f.setPixelSize(std::max(1, static_cast<int>(px * static_cast<long>(height) / h)));
}

}  // namespace

QFont FontFromAttrs(const FATTRS& attrs, const QFont& current) {
    QFont f = current;
    if (const CatalogFont* font = PublicFontOf(attrs)) {
        f = CatalogQFont(*font);
    } else {
        const std::string_view face = FaceOf(attrs);
        const bool sameFace = face.empty() || ToQString(face) == current.family();
        const bool sameHeight =
            attrs.lMaxBaselineExt <= 0 || attrs.lMaxBaselineExt == QFontMetrics(current).height();
        if (!sameFace) f.setFamily(ToQString(face));
        // A new face needs sizing even when the height equals the current one, because its metrics
        // may differ. A height of zero or less leaves the size alone.
        if (!(sameFace && sameHeight) && attrs.lMaxBaselineExt > 0) SetLineHeight(f, attrs.lMaxBaselineExt);
    }
    // Each style is set either way, so a flag missing from the request also clears a style
    // inherited from `current`.
    f.setItalic(attrs.fsSelection & FATTR_SEL_ITALIC);
    f.setBold(attrs.fsSelection & FATTR_SEL_BOLD);
    f.setUnderline(attrs.fsSelection & FATTR_SEL_UNDERSCORE);
    f.setStrikeOut(attrs.fsSelection & FATTR_SEL_STRIKEOUT);
    return f;
}

FATTRS AttrsFromRecord(const FATTRS& in) {
    FATTRS attrs{};
    // The length field itself is copied even if it says 0, and a length beyond the structure is
    // cut to its size.
    std::memcpy(&attrs, &in, std::min<std::size_t>(std::max<std::size_t>(in.usRecordLength, sizeof(USHORT)),
                                                   sizeof attrs));
    return attrs;
}

FATTRS AttrsOfFont(const QFont& font) {
    const QFontMetrics fm(font);
    FATTRS fa{};
    fa.usRecordLength = sizeof(FATTRS);
    if (font.italic()) fa.fsSelection |= FATTR_SEL_ITALIC;
    if (font.bold()) fa.fsSelection |= FATTR_SEL_BOLD;
    if (font.underline()) fa.fsSelection |= FATTR_SEL_UNDERSCORE;
    if (font.strikeOut()) fa.fsSelection |= FATTR_SEL_STRIKEOUT;
    fa.lMatch = CatalogMatchOf(font);
    // A public font goes by its face name, which has no foundry in it.
    const CatalogFont* publicFont = CatalogFontByMatch(fa.lMatch);
    const std::string face = publicFont ? publicFont->face : FromQString(font.family());
    // A long name is cut one byte short of the field, so the zero from the initialisation still
    // ends it.
    std::memcpy(fa.szFacename, face.data(), std::min(face.size(), sizeof fa.szFacename - 1));
    fa.usCodePage = kCodePage;
    fa.lMaxBaselineExt = fm.height();
    fa.lAveCharWidth = fm.averageCharWidth();
    fa.fsFontUse = FATTR_FONTUSE_NOMIX;
    return fa;
}

void ForgetSpaceFonts(HPS hps) { Spaces().erase(hps); }

}  // namespace pmlayer

using namespace pmlayer;

BOOL GpiSetCp(HPS hps, USHORT usCodePage) {
    SpaceText* text = TextOf(hps);
    // Code page 437 is the only one, so there is nothing to keep.
    return text && usCodePage == kCodePage ? TRUE : FALSE;
}

USHORT GpiQueryCp(HPS hps) {
    const SpaceText* text = TextOf(hps);
    return text ? kCodePage : 0;
}

LONG GpiCreateLogFont(HPS hps, PCSZ, LONG lcid, const FATTRS* pfat) {
    SpaceText* text = TextOf(hps);
    if (!text || !pfat || lcid < kFirstLcid || lcid > kLastLcid) return GPI_ERROR;
    const FATTRS attrs = AttrsFromRecord(*pfat);
    // An identifier already in use gets the new request in place of the old, even while it is the
    // selected set.
    text->fonts[lcid] = attrs;
    // FONT_DEFAULT still means the request was stored and can be selected.
    return PublicFontOf(attrs) ? FONT_MATCH : FONT_DEFAULT;
}

BOOL GpiSetCharSet(HPS hps, LONG lcid) {
    SpaceText* text = TextOf(hps);
    // Apart from LCID_DEFAULT, an identifier must have been created in this same space first; a
    // refusal leaves the selection as it was.
    if (!text || (lcid != LCID_DEFAULT && !text->fonts.count(lcid))) return FALSE;
    text->charSet = lcid;
    return TRUE;
}

LONG GpiQueryCharSet(HPS hps) {
    const SpaceText* text = TextOf(hps);
    return text ? text->charSet : LCID_DEFAULT;
}
