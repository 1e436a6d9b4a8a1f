// The public fonts of the display.
#include "platform/services/font_catalog.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QRawFont>
#include <QScreen>
#include <cmath>
#include <cstring>
#include <thread>

#include "runtime/code_page.h"
#include "platform/core/layer.h"

namespace pmlayer {

namespace {

constexpr std::uint8_t kFirstBoxCharacter = 0xB3;
constexpr std::uint8_t kLastBoxCharacter = 0xDA;
// FaceName refuses longer names, so CatalogMetrics copies at most this many bytes into each name
// field.
constexpr std::size_t kFaceNameSize = 32;

// The family's name as a face name, or empty when code page 437 cannot
// spell it or it is too long for the field.
std::string FaceName(const QString& family) {
    std::string face;
    for (QChar c : family) {
        const int b = UnicodeToCodePage(Cp437(), c.unicode());
        if (b < 0x20) return std::string();  // none, or a control code
        face.push_back(static_cast<char>(b));
    }
    return face.size() <= kFaceNameSize ? face : std::string();
}

// The family's own font file, without the fallback fonts Qt would borrow
// missing characters from; invalid when the family has none of its own.
QRawFont OwnFont(const QString& family) {
    QRawFont raw = QRawFont::fromFont(QFont(family));
    return raw.isValid() && raw.familyName() == family ? raw : QRawFont();
}

bool HasBoxCharacters(const QRawFont& raw) {
    if (!raw.isValid()) return false;
    for (int b = kFirstBoxCharacter; b <= kLastBoxCharacter; ++b)
        if (!raw.supportsCharacter(QChar(CodePageToUnicode(Cp437(), static_cast<std::uint8_t>(b))))) return false;
    return true;
}

// The pixel size Qt gives a font of `points` at `resolution` dots per inch:
// rounded to hundredths, then to a whole pixel.
qreal PixelSize(int points, LONG resolution) {
    return qRound(std::floor(points * resolution / 72.0 * 100 + 0.5) / 100);
}

// The metrics that QFontMetrics gives the catalog font, taken from the
// family's own font scaled to the font's pixel size. A Qt font of each size
// would be matched against every font of the system once more (a fifth of a
// millisecond each, more than all the rest of the catalog); the scaled font
// has the same face, size and hinting, so the same metrics (the font
// services test holds them to QFontMetrics).
FONTMETRICS Measure(const CatalogFont& font, const QRawFont& own, LONG resolution) {
    QRawFont raw = own;
    raw.setPixelSize(PixelSize(font.nominalTenths / 10, resolution));
    FONTMETRICS m{};
    std::memcpy(m.szFamilyname, font.face.data(), font.face.size());
    std::memcpy(m.szFacename, font.face.data(), font.face.size());
    m.usCodePage = 437;
    m.lEmHeight = std::lround(font.nominalTenths / 10.0 * resolution / 72.0);
    m.lMaxAscender = qRound(raw.ascent());
    m.lMaxDescender = qRound(raw.descent());
    m.lMaxBaselineExt = m.lMaxAscender + m.lMaxDescender;
    m.lAveCharWidth = qRound(raw.averageCharWidth());
    m.lMaxCharInc = qRound(raw.maxCharWidth());
    m.sXDeviceRes = static_cast<SHORT>(resolution);
    m.sYDeviceRes = static_cast<SHORT>(resolution);
    m.sNominalPointSize = font.nominalTenths;
    m.fsType = FM_TYPE_FIXED;
    m.lMatch = font.match;
    return m;
}

std::vector<CatalogFont> BuildCatalog(LONG resolution) {
    QStringList qualifying;
    std::vector<QRawFont> own;  // of each qualifying family
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family) || !QFontDatabase::isFixedPitch(family) ||
            !QFontDatabase::isSmoothlyScalable(family) || FaceName(WithoutFoundry(family)).empty())
            continue;
        QRawFont raw = OwnFont(family);
        if (!HasBoxCharacters(raw)) continue;
        qualifying.push_back(family);
        own.push_back(raw);
    }
    const QString system = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
    std::vector<CatalogFont> catalog;
    LONG match = 0;
    for (const QString& family : OrderFamilies(OneFamilyOfEachName(qualifying), system)) {
        const QRawFont& raw = own[static_cast<std::size_t>(qualifying.indexOf(family))];
        const std::string face = FaceName(WithoutFoundry(family));
        for (int points : kCatalogPointSizes) {
            CatalogFont font{family, face, static_cast<SHORT>(points * 10), ++match, {}};
            font.metrics = Measure(font, raw, resolution);
            catalog.push_back(std::move(font));
        }
    }
    return catalog;
}

struct CatalogState {
    std::vector<CatalogFont> fonts;
    bool made = false;
    std::thread maker;  // while the catalog is being made

    // Only a last resort: a program that ends without WinTerminate while the
    // maker runs may still lose it, since Qt statics the maker made are gone
    // by now. Programs and test fixtures end the layer with WinTerminate.
    ~CatalogState() {
        if (maker.joinable()) maker.join();
    }
};

CatalogState& Catalog() {
    static CatalogState state;
    return state;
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

bool HasBoxDrawing(const QString& family) { return HasBoxCharacters(OwnFont(family)); }

void StartFontCatalog() {
    CatalogState& c = Catalog();
    if (c.made || c.maker.joinable() || !LayerStarted()) return;
    // The screen is asked here, on the thread that owns it.
    const LONG resolution = DisplayFontResolution();
    c.maker = std::thread([&c, resolution] { c.fonts = BuildCatalog(resolution); });
}

void FinishFontCatalog() {
    CatalogState& c = Catalog();
    if (!c.maker.joinable()) return;
    c.maker.join();
    c.made = true;
}

const std::vector<CatalogFont>& FontCatalog() {
    CatalogState& c = Catalog();
    FinishFontCatalog();
    if (!c.made && LayerStarted()) {
        c.made = true;
        c.fonts = BuildCatalog(DisplayFontResolution());
    }
    return c.fonts;
}

const CatalogFont* CatalogFontByMatch(LONG match) {
    const std::vector<CatalogFont>& catalog = FontCatalog();
    // Numbers start at 1, so match 1 is index 0. Zero and numbers past the end give null.
    if (match < 1 || static_cast<std::size_t>(match) > catalog.size()) return nullptr;
    return &catalog[static_cast<std::size_t>(match - 1)];
}

LONG CatalogMatchOf(const QFont& font) {
    // Sizes are compared in whole tenths: 12.04 points rounds to 120 and matches 12, while 10.5
    // gives 105 and matches nothing. A font sized in pixels reports -1 points and so yields 0.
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

const FONTMETRICS& CatalogMetrics(const CatalogFont& font) { return font.metrics; }

LONG DisplayFontResolution() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, 96 stands in. CatalogMetrics reports this vertical figure for both
    // directions.
    return screen ? std::lround(screen->logicalDotsPerInchY()) : 96;
}

}  // namespace pmlayer
