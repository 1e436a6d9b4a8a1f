// The public fonts of the display.
#include "platform/services/font_catalog.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRawFont>
#include <QScreen>
#include <cmath>
#include <cstring>

#include "runtime/cp437.h"
#include "platform/core/layer.h"

namespace pmlayer {

namespace {

constexpr std::uint8_t kFirstBoxCharacter = 0xB3;
constexpr std::uint8_t kLastBoxCharacter = 0xDA;
constexpr std::size_t kFaceNameSize = 32;

// The family's name as a face name, or empty when code page 437 cannot
// spell it or it is too long for the field.
std::string FaceName(const QString& family) {
    std::string face;
    for (QChar c : family) {
        const int b = UnicodeToCp437(c.unicode());
        if (b < 0x20) return std::string();  // none, or a control code
        face.push_back(static_cast<char>(b));
    }
    return face.size() <= kFaceNameSize ? face : std::string();
}

bool Qualifies(const QString& family) {
    return !QFontDatabase::isPrivateFamily(family) && QFontDatabase::isFixedPitch(family) &&
           QFontDatabase::isSmoothlyScalable(family) && !FaceName(WithoutFoundry(family)).empty() &&
           HasBoxDrawing(family);
}

std::vector<CatalogFont> BuildCatalog() {
    std::vector<CatalogFont> catalog;
    QStringList qualifying;
    for (const QString& family : QFontDatabase::families())
        if (Qualifies(family)) qualifying.push_back(family);
    const QString system = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
    LONG match = 0;
    for (const QString& family : OrderFamilies(OneFamilyOfEachName(qualifying), system)) {
        const std::string face = FaceName(WithoutFoundry(family));
        for (int points : kCatalogPointSizes)
            catalog.push_back(CatalogFont{family, face, static_cast<SHORT>(points * 10), ++match});
    }
    return catalog;
}

}  // namespace

QString WithoutFoundry(const QString& family) {
    // Qt writes "Family [Foundry]"; a family's own name ends in no "]".
    if (!family.endsWith(QLatin1Char(']'))) return family;
    const qsizetype open = family.lastIndexOf(QLatin1String(" ["));
    return open > 0 ? family.left(open) : family;
}

QStringList OneFamilyOfEachName(const QStringList& families) {
    QStringList kept, names;
    for (const QString& family : families) {
        const QString name = WithoutFoundry(family);
        if (names.contains(name)) continue;
        names.push_back(name);
        kept.push_back(family);
    }
    return kept;
}

QStringList OrderFamilies(const QStringList& qualifying, const QString& systemFixed) {
    QStringList ordered;
    if (qualifying.contains(systemFixed)) ordered.push_back(systemFixed);
    for (const QString& family : qualifying)
        if (family != systemFixed) ordered.push_back(family);
    return ordered;
}

bool HasBoxDrawing(const QString& family) {
    // The family's own font file, without the fallback fonts Qt would
    // borrow missing characters from.
    const QRawFont raw = QRawFont::fromFont(QFont(family));
    if (!raw.isValid() || raw.familyName() != family) return false;
    for (int b = kFirstBoxCharacter; b <= kLastBoxCharacter; ++b)
        if (!raw.supportsCharacter(QChar(Cp437ToUnicode(static_cast<std::uint8_t>(b)))))
            return false;
    return true;
}

const std::vector<CatalogFont>& FontCatalog() {
    static std::vector<CatalogFont> catalog;
    static bool built = false;
    if (!built && LayerStarted()) {
        built = true;
        catalog = BuildCatalog();
    }
    return catalog;
}

const CatalogFont* CatalogFontByMatch(LONG match) {
    const std::vector<CatalogFont>& catalog = FontCatalog();
    if (match < 1 || static_cast<std::size_t>(match) > catalog.size()) return nullptr;
    return &catalog[static_cast<std::size_t>(match - 1)];
}

LONG CatalogMatchOf(const QFont& font) {
    for (const CatalogFont& c : FontCatalog())
        if (c.family == font.family() && std::lround(font.pointSizeF() * 10) == c.nominalTenths)
            return c.match;
    return 0;
}

QFont CatalogQFont(const CatalogFont& font) {
    QFont f(font.family);
    f.setPointSizeF(font.nominalTenths / 10.0);
    f.setStyleHint(QFont::TypeWriter);
    return f;
}

FONTMETRICS CatalogMetrics(const CatalogFont& font) {
    const QFontMetrics fm(CatalogQFont(font));
    const LONG resolution = DisplayFontResolution();
    FONTMETRICS m{};
    std::memcpy(m.szFamilyname, font.face.data(), font.face.size());
    std::memcpy(m.szFacename, font.face.data(), font.face.size());
    m.usCodePage = 437;
    m.lEmHeight = std::lround(font.nominalTenths / 10.0 * resolution / 72.0);
    m.lMaxAscender = fm.ascent();
    m.lMaxDescender = fm.descent();
    m.lMaxBaselineExt = fm.height();
    m.lAveCharWidth = fm.averageCharWidth();
    m.lMaxCharInc = fm.maxWidth();
    m.sXDeviceRes = static_cast<SHORT>(resolution);
    m.sYDeviceRes = static_cast<SHORT>(resolution);
    m.sNominalPointSize = font.nominalTenths;
    m.fsType = FM_TYPE_FIXED;
    m.lMatch = font.match;
    return m;
}

LONG DisplayFontResolution() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? std::lround(screen->logicalDotsPerInchY()) : 96;
}

}  // namespace pmlayer
