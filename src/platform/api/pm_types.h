#pragma once
// Basic types of the window-system layer: integer widths, handles, message
// parameters and the records that messages and calls pass around.
//
// Handles are 32-bit numbers; 0 (NULLHANDLE) is "no window". Message
// parameters and replies are pointer-sized, so a pointer passes through one
// unchanged; the helpers below take their low and high 16 bits.
#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using CHAR = char;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using BOOL = ULONG;
using PSZ = char*;
using PCSZ = const char*;
using PCH = char*;
using PVOID = void*;
using IPT = LONG;  // insertion point of a text pane: a character index from 0

inline constexpr BOOL FALSE = 0;
inline constexpr BOOL TRUE = 1;

using HWND = ULONG;
using HAB = ULONG;
using HMQ = ULONG;
using HPS = ULONG;
using HMODULE = ULONG;
using HACCEL = ULONG;
using HPOINTER = ULONG;

inline constexpr ULONG NULLHANDLE = 0;

// Message parameters and replies.
using MPARAM = std::uintptr_t;
using MRESULT = std::uintptr_t;

inline constexpr MPARAM MPVOID = 0;

inline MPARAM MPFROMP(const void* p) { return reinterpret_cast<MPARAM>(p); }
constexpr MPARAM MPFROMHWND(HWND h) { return static_cast<MPARAM>(h); }
constexpr MPARAM MPFROMCHAR(BYTE c) { return static_cast<MPARAM>(c); }
constexpr MPARAM MPFROMSHORT(USHORT s) { return static_cast<MPARAM>(s); }
constexpr MPARAM MPFROM2SHORT(USHORT lo, USHORT hi) {
    return static_cast<MPARAM>(static_cast<ULONG>(lo) | (static_cast<ULONG>(hi) << 16));
}
// Low short, then two bytes in the high half (the layout of WM_CHAR's first parameter).
constexpr MPARAM MPFROMSH2CH(USHORT s, BYTE c1, BYTE c2) {
    return static_cast<MPARAM>(static_cast<ULONG>(s) | (static_cast<ULONG>(c1) << 16) |
                               (static_cast<ULONG>(c2) << 24));
}
// A LONG keeps its sign, so MPFROMLONG(-1) reads back as -1.
constexpr MPARAM MPFROMLONG(LONG l) {
    return static_cast<MPARAM>(static_cast<std::intptr_t>(l));
}
constexpr MPARAM MPFROMULONG(ULONG l) { return static_cast<MPARAM>(l); }

inline void* PVOIDFROMMP(MPARAM mp) { return reinterpret_cast<void*>(mp); }
constexpr HWND HWNDFROMMP(MPARAM mp) { return static_cast<HWND>(mp & 0xFFFFFFFFu); }
constexpr BYTE CHAR1FROMMP(MPARAM mp) { return static_cast<BYTE>(mp & 0xFF); }
constexpr BYTE CHAR2FROMMP(MPARAM mp) { return static_cast<BYTE>((mp >> 8) & 0xFF); }
constexpr BYTE CHAR3FROMMP(MPARAM mp) { return static_cast<BYTE>((mp >> 16) & 0xFF); }
constexpr BYTE CHAR4FROMMP(MPARAM mp) { return static_cast<BYTE>((mp >> 24) & 0xFF); }
constexpr USHORT SHORT1FROMMP(MPARAM mp) { return static_cast<USHORT>(mp & 0xFFFF); }
constexpr USHORT SHORT2FROMMP(MPARAM mp) { return static_cast<USHORT>((mp >> 16) & 0xFFFF); }
constexpr LONG LONGFROMMP(MPARAM mp) { return static_cast<LONG>(static_cast<ULONG>(mp)); }
constexpr ULONG ULONGFROMMP(MPARAM mp) { return static_cast<ULONG>(mp); }

inline MRESULT MRFROMP(const void* p) { return reinterpret_cast<MRESULT>(p); }
constexpr MRESULT MRFROMSHORT(USHORT s) { return static_cast<MRESULT>(s); }
constexpr MRESULT MRFROM2SHORT(USHORT lo, USHORT hi) { return MPFROM2SHORT(lo, hi); }
constexpr MRESULT MRFROMLONG(LONG l) { return MPFROMLONG(l); }
constexpr MRESULT MRFROMULONG(ULONG l) { return static_cast<MRESULT>(l); }

inline void* PVOIDFROMMR(MRESULT mr) { return reinterpret_cast<void*>(mr); }
constexpr USHORT SHORT1FROMMR(MRESULT mr) { return SHORT1FROMMP(mr); }
constexpr USHORT SHORT2FROMMR(MRESULT mr) { return SHORT2FROMMP(mr); }
constexpr LONG LONGFROMMR(MRESULT mr) { return LONGFROMMP(mr); }
constexpr ULONG ULONGFROMMR(MRESULT mr) { return ULONGFROMMP(mr); }

// A window procedure: (window, message, first parameter, second parameter).
using PFNWP = MRESULT (*)(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Points and rectangles in the program's coordinates: pixels, origin at the
// bottom-left corner of the window, y growing upwards. A rectangle includes
// its left and bottom edges and excludes its right and top edges.
struct POINTL {
    LONG x;
    LONG y;
};

// What WM_QUERYTRACKINFO asks: the sizes a window may be given, of the
// client's area (here only the smallest is used).
struct TRACKINFO {
    POINTL ptlMinTrackSize;
    POINTL ptlMaxTrackSize;
};

struct RECTL {
    LONG xLeft;
    LONG yBottom;
    LONG xRight;
    LONG yTop;
};

// One message as the queue holds it.
struct QMSG {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    ULONG time;  // milliseconds since the layer started
    POINTL ptl;  // pointer position on the desktop when the message was queued
};

// Position and size of a window (WinQueryWindowPos), in its parent's coordinates.
struct SWP {
    ULONG fl;
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    HWND hwndInsertBehind;
    HWND hwnd;
};

// Second parameter of WM_CREATE.
struct CREATESTRUCT {
    PVOID pPresParams;
    PVOID pCtlData;
    ULONG id;
    HWND hwndInsertBehind;
    HWND hwndOwner;
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    ULONG flStyle;
    PCSZ pszText;
    PCSZ pszClass;
    HWND hwndParent;
};

// One menu item, as MM_QUERYITEM fills it and MM_INSERTITEM takes it.
struct MENUITEM {
    SHORT iPosition;     // position in its menu, from 0; MIT_END appends
    USHORT afStyle;      // MIS_* bits
    USHORT afAttribute;  // MIA_* bits
    USHORT id;           // item id, which is also its command id
    HWND hwndSubMenu;    // the submenu window, or NULLHANDLE
    ULONG hItem;         // the program's own value for the item
};

// Search request of MLM_SEARCH.
struct MLE_SEARCHDATA {
    USHORT cb;          // size of this record (not examined)
    PCSZ pchFind;       // text looked for, in code page 437
    PCSZ pchReplace;    // replacement text (not used: the layer does not replace)
    SHORT cchFind;      // length of pchFind, or 0 when it ends with a zero byte
    SHORT cchReplace;   // length of pchReplace, or 0 when it ends with a zero byte
    IPT iptStart;       // where to start; -1 is the cursor
    IPT iptStop;        // where to stop; -1 is the end of the text
    USHORT cchFound;    // set by the text pane: length of the match
};

// Logical font request (56 bytes). The text pane takes the face name, the
// height (lMaxBaselineExt, pixels), and italic and bold from fsSelection.
struct FATTRS {
    USHORT usRecordLength;  // 56; the layer writes no more than this many bytes
    USHORT fsSelection;     // FATTR_SEL_* bits
    LONG lMatch;
    CHAR szFacename[32];    // code page 437, ends with a zero byte or at the field's end
    USHORT idRegistry;
    USHORT usCodePage;
    LONG lMaxBaselineExt;   // character cell height in pixels
    LONG lAveCharWidth;     // average character width in pixels
    USHORT fsType;
    USHORT fsFontUse;
};
