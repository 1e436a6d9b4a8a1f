#pragma once
// Graphics calls for fonts: the code page and the device of a presentation
// space, the display's font resolution, the fonts the display offers and
// their metrics, and logical fonts.
//
// The public fonts are the fixed-pitch families of the system that have the
// line and box characters of code page 437, each at 10, 11, 12, 13, 14, 16,
// 18, 20 and 24 points, the system's own fixed font first. Proportional
// families are not offered: guide text is laid out in columns. Each font has
// a match number of its own for the run; a FATTRS with that number and the
// font's face name asks for exactly that font.
#include "platform/api/pm_types.h"

using HDC = ULONG;

// The metrics of one font, as GpiQueryFonts hands them out.
struct FONTMETRICS {
    CHAR szFamilyname[32];     // code page 437, ends with a zero byte or at the field's end
    CHAR szFacename[32];       // the same as the family: one face per family and size
    USHORT idRegistry;         // 0
    USHORT usCodePage;         // 437
    LONG lEmHeight;            // pixels
    LONG lMaxAscender;         // pixels above the baseline
    LONG lMaxDescender;        // pixels below it
    LONG lMaxBaselineExt;      // character cell height in pixels
    LONG lAveCharWidth;        // pixels
    LONG lMaxCharInc;          // pixels
    SHORT sXDeviceRes;         // the resolution the font is made for, dots per inch
    SHORT sYDeviceRes;
    SHORT sNominalPointSize;   // tenths of a point
    USHORT fsType;             // FM_TYPE_* bits
    LONG lMatch;               // the font's match number
};

inline constexpr USHORT FM_TYPE_FIXED = 0x0001;

inline constexpr ULONG QF_PUBLIC = 0x0001;
inline constexpr ULONG QF_PRIVATE = 0x0002;

inline constexpr LONG CAPS_HORIZONTAL_FONT_RES = 37;
inline constexpr LONG CAPS_VERTICAL_FONT_RES = 38;

inline constexpr LONG GPI_ERROR = 0;
inline constexpr LONG GPI_ALTERROR = -1;
inline constexpr LONG FONT_DEFAULT = 1;
inline constexpr LONG FONT_MATCH = 2;
inline constexpr LONG LCID_DEFAULT = 0;

// Only code page 437 is taken.
BOOL GpiSetCp(HPS hps, USHORT usCodePage);
USHORT GpiQueryCp(HPS hps);
// The device a presentation space draws on: the display, for every window.
HDC GpiQueryDevice(HPS hps);
// lCount values of the device, from item lStart on, into alArray; items the
// device does not know are 0.
BOOL DevQueryCaps(HDC hdc, LONG lStart, LONG lCount, LONG* alArray);

// With *plReqFonts 0, returns the number of fonts (of the face name, or of
// all when pszFacename is null or empty). Otherwise copies the metrics of up
// to *plReqFonts fonts into afmMetrics, each record lMetricsLength bytes
// apart (at most sizeof(FONTMETRICS) of each written), sets *plReqFonts to
// the number copied and returns the number not copied. GPI_ALTERROR for a
// bad presentation space or request. QF_PRIVATE fonts: there are none.
LONG GpiQueryFonts(HPS hps, ULONG flOptions, PCSZ pszFacename, LONG* plReqFonts,
                   LONG lMetricsLength, FONTMETRICS* afmMetrics);

// Makes the logical font lcid (1..254) of the presentation space from the
// attributes: FONT_MATCH when they name a public font by its match number,
// FONT_DEFAULT when the nearest font will stand in, GPI_ERROR for a bad
// space, identifier or record. pszLogicalName is not used.
LONG GpiCreateLogFont(HPS hps, PCSZ pszLogicalName, LONG lcid, const FATTRS* pfat);
// Makes a logical font (or LCID_DEFAULT) the one text is drawn with.
BOOL GpiSetCharSet(HPS hps, LONG lcid);
LONG GpiQueryCharSet(HPS hps);
