#pragma once
// Inside the layer: the public fonts, made once per run from the system's
// font families. A family is offered when it is fixed-pitch, scalable, has
// every line and box character of code page 437 (0xB3 to 0xDA), and its name
// is at most 32 characters of code page 437 (the face name is how saved
// options find a font again). Each family comes at the sizes of
// kCatalogPointSizes, the system's fixed family first. A family that two
// foundries make is offered once, under its own name: Qt names each of them
// with its foundry ("Nimbus Mono PS [UKWN]", "Nimbus Mono PS [urw]"), which
// is no name a reader knows, and the two look the same.
//
// Finding the families takes a few milliseconds, loading each fixed family's
// font file: the catalog is made on a thread of its own from the moment the
// layer starts, while the program makes its windows, and its first use waits
// for it. Qt's font database and fonts may be used from any thread.
#include <QFont>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "platform/api/pm.h"

namespace pmlayer {

inline constexpr int kCatalogPointSizes[] = {10, 11, 12, 13, 14, 16, 18, 20, 24};

struct CatalogFont {
    QString family;       // as Qt names it, with its foundry where it has one
    std::string face;     // the family's name, without its foundry, in code page 437, at most 32 bytes
    SHORT nominalTenths;  // nominal size, tenths of a point
    LONG match;           // match number, from 1, unique for the run
    FONTMETRICS metrics;  // measured as the catalog is made
};

// A family's name without the foundry Qt adds to it ("Nimbus Mono PS [urw]"
// is "Nimbus Mono PS").
QString WithoutFoundry(const QString& family);
// Of the families whose names differ only by their foundries, the first;
// the others as given, in their order.
QStringList OneFamilyOfEachName(const QStringList& families);

// The families in the order they are offered: `systemFixed` first when it
// is one of them, then the others in the order given.
QStringList OrderFamilies(const QStringList& qualifying, const QString& systemFixed);
// Whether the family has the line and box characters of code page 437.
bool HasBoxDrawing(const QString& family);

// Starts making the catalog (WinInitialize), unless it is made.
void StartFontCatalog();
// Waits for a catalog being made (WinTerminate, before Qt ends).
void FinishFontCatalog();
// Empty before the layer has started.
const std::vector<CatalogFont>& FontCatalog();
const CatalogFont* CatalogFontByMatch(LONG match);
// The catalog font that `font` is (its family and size), or 0.
LONG CatalogMatchOf(const QFont& font);
// The Qt font of a catalog font, without italic or bold.
QFont CatalogQFont(const CatalogFont& font);
const FONTMETRICS& CatalogMetrics(const CatalogFont& font);

// The display's resolution that fonts are made for, in dots per inch.
LONG DisplayFontResolution();

}  // namespace pmlayer
