#pragma once
// Message numbers, notification codes, styles and flags of the layer.
#include "platform/api/pm_types.h"

// ---- Special window handles ------------------------------------------------
inline constexpr HWND HWND_DESKTOP = 1;  // the screen; parent of every frame
inline constexpr HWND HWND_OBJECT = 2;
inline constexpr HWND HWND_TOP = 3;      // z-order: above the siblings
inline constexpr HWND HWND_BOTTOM = 4;   // z-order: below the siblings

// ---- Window messages --------------------------------------------------------
// WM_CREATE    mp1 control data, mp2 CREATESTRUCT*; reply TRUE to refuse creation
// WM_SIZE      mp1 (old cx, old cy), mp2 (new cx, new cy), 16 bits each
// WM_COMMAND   mp1 (command id, 0), mp2 (CMDSRC_*, TRUE when from the pointer)
// WM_HELP      as WM_COMMAND
// WM_CONTROL   mp1 (control id, notification code), mp2 control-specific
// WM_MENUSELECT mp1 (item id, TRUE when chosen), mp2 the menu window
// WM_INITDLG   mp1 the window that will get the focus, mp2 creation parameters;
//              reply FALSE to let the dialog give the focus to its first tab stop
// WM_ERASEBACKGROUND mp1 HPS, mp2 RECTL* to erase; reply FALSE when erased,
//              TRUE to have the layer fill it with CLR_BACKGROUND
// WM_BUTTONxyyy mp1 (x, y) in the window's coordinates, mp2 (hit test, KC_* flags)
// WM_CHAR      mp1 (KC_* flags, repeat count, scan code), mp2 (character, VK_* key)
inline constexpr ULONG WM_NULL = 0x0000;
inline constexpr ULONG WM_CREATE = 0x0001;
inline constexpr ULONG WM_DESTROY = 0x0002;
inline constexpr ULONG WM_ENABLE = 0x0004;
inline constexpr ULONG WM_SHOW = 0x0005;
inline constexpr ULONG WM_MOVE = 0x0006;
inline constexpr ULONG WM_SIZE = 0x0007;
inline constexpr ULONG WM_ACTIVATE = 0x000D;
inline constexpr ULONG WM_SETFOCUS = 0x000F;
inline constexpr ULONG WM_COMMAND = 0x0020;
inline constexpr ULONG WM_SYSCOMMAND = 0x0021;
inline constexpr ULONG WM_HELP = 0x0022;
inline constexpr ULONG WM_PAINT = 0x0023;
inline constexpr ULONG WM_TIMER = 0x0024;
inline constexpr ULONG WM_CLOSE = 0x0029;
inline constexpr ULONG WM_QUIT = 0x002A;
inline constexpr ULONG WM_CONTROL = 0x0030;
inline constexpr ULONG WM_INITMENU = 0x0033;
inline constexpr ULONG WM_MENUSELECT = 0x0034;
inline constexpr ULONG WM_MENUEND = 0x0035;
inline constexpr ULONG WM_INITDLG = 0x003B;
// Asked of a frame's client once, when the frame is made: mp2 TRACKINFO*,
// whose ptlMinTrackSize the client may set to the smallest size of its area
// (0 x 0 on entry: no limit); the frame is never made smaller by the user.
inline constexpr ULONG WM_QUERYTRACKINFO = 0x004E;
inline constexpr ULONG WM_ERASEBACKGROUND = 0x004F;
inline constexpr ULONG WM_MOUSEMOVE = 0x0070;
inline constexpr ULONG WM_BUTTON1DOWN = 0x0071;
inline constexpr ULONG WM_BUTTON1UP = 0x0072;
inline constexpr ULONG WM_BUTTON1DBLCLK = 0x0073;
inline constexpr ULONG WM_BUTTON2DOWN = 0x0074;
inline constexpr ULONG WM_BUTTON2UP = 0x0075;
inline constexpr ULONG WM_BUTTON2DBLCLK = 0x0076;
inline constexpr ULONG WM_CHAR = 0x007A;
// WM_CONTEXTMENU mp1 (x, y) in the window's coordinates, mp2 (0, TRUE when
//              asked with the pointer, FALSE with the keyboard)
inline constexpr ULONG WM_CONTEXTMENU = 0x0424;
// DM_DROP      mp1 DROPINFO* (see WinAcceptDrops), mp2 0
inline constexpr ULONG DM_DROP = 0x032F;
// Ours: a side button of the pointer (back or forward: buttons 8 and 9 of
// X11) released over any window of a frame, posted to the frame's client.
// mp1 (SIDEBUTTON_BACK or SIDEBUTTON_FORWARD, 0), mp2 (0, KC_* flags).
inline constexpr ULONG WM_SIDEBUTTONUP = 0x0FE0;
inline constexpr USHORT SIDEBUTTON_BACK = 1;
inline constexpr USHORT SIDEBUTTON_FORWARD = 2;
inline constexpr ULONG WM_USER = 0x1000;  // first message number free for the program

// Sources of WM_COMMAND (low half of mp2).
inline constexpr USHORT CMDSRC_OTHER = 0;
inline constexpr USHORT CMDSRC_PUSHBUTTON = 1;
inline constexpr USHORT CMDSRC_MENU = 2;
inline constexpr USHORT CMDSRC_ACCELERATOR = 3;

// Dialog results and standard command ids.
inline constexpr USHORT DID_OK = 1;
inline constexpr USHORT DID_CANCEL = 2;
inline constexpr USHORT DID_ERROR = 0xFFFF;

// WinSetClipboardTextUtf8: the primary selection as well.
inline constexpr ULONG CLIPF_PRIMARY = 0x0001;

// Message boxes (WinMessageBox): the style, what the box returns, and the id
// of the static control that shows its text (its button is DID_OK).
inline constexpr ULONG MB_OK = 0x0000;
inline constexpr ULONG MB_ERROR = 0x0040;
inline constexpr ULONG MB_MOVEABLE = 0x4000;
inline constexpr USHORT MBID_OK = 1;
inline constexpr USHORT MBID_ERROR = 0xFFFF;
inline constexpr USHORT MBID_TEXT = 0x0100;

// ---- Help manager messages ---------------------------------------------------
inline constexpr ULONG HM_DISPLAY_HELP = 0x0222;
inline constexpr ULONG HM_EXT_HELP = 0x0223;
inline constexpr ULONG HM_HELP_INDEX = 0x022A;
inline constexpr ULONG HM_KEYS_HELP = 0x022C;
inline constexpr ULONG HM_QUERY_KEYS_HELP = 0x0230;
inline constexpr USHORT HM_RESOURCEID = 0;

// ---- Window styles (high 16 bits) and class styles -----------------------------
inline constexpr ULONG WS_VISIBLE = 0x80000000u;
inline constexpr ULONG WS_DISABLED = 0x40000000u;
inline constexpr ULONG WS_CLIPCHILDREN = 0x20000000u;
inline constexpr ULONG WS_CLIPSIBLINGS = 0x10000000u;
inline constexpr ULONG WS_PARENTCLIP = 0x08000000u;
inline constexpr ULONG WS_SAVEBITS = 0x04000000u;
inline constexpr ULONG WS_SYNCPAINT = 0x02000000u;
inline constexpr ULONG WS_MINIMIZED = 0x01000000u;
inline constexpr ULONG WS_MAXIMIZED = 0x00800000u;
inline constexpr ULONG WS_TABSTOP = 0x00020000u;
inline constexpr ULONG WS_GROUP = 0x00010000u;

inline constexpr ULONG CS_MOVENOTIFY = 0x0001;
inline constexpr ULONG CS_SIZEREDRAW = 0x0004;  // the whole window is repainted on every size change
inline constexpr ULONG CS_HITTEST = 0x0008;
inline constexpr ULONG CS_SYNCPAINT = 0x0200;

// Frame styles (low bits of a frame's style).
inline constexpr ULONG FS_ICON = 0x0001;
inline constexpr ULONG FS_ACCELTABLE = 0x0002;
inline constexpr ULONG FS_SHELLPOSITION = 0x0004;
inline constexpr ULONG FS_TASKLIST = 0x0008;
inline constexpr ULONG FS_NOBYTEALIGN = 0x0010;
inline constexpr ULONG FS_NOMOVEWITHOWNER = 0x0020;
inline constexpr ULONG FS_SYSMODAL = 0x0040;
inline constexpr ULONG FS_DLGBORDER = 0x0080;
inline constexpr ULONG FS_BORDER = 0x0100;
inline constexpr ULONG FS_SCREENALIGN = 0x0200;
inline constexpr ULONG FS_MOUSEALIGN = 0x0400;
inline constexpr ULONG FS_SIZEBORDER = 0x0800;

// Frame creation flags (FCF_TITLEBAR ... FCF_ACCELTABLE of a main window add up to 0xCC3F).
inline constexpr ULONG FCF_TITLEBAR = 0x00000001;
inline constexpr ULONG FCF_SYSMENU = 0x00000002;
inline constexpr ULONG FCF_MENU = 0x00000004;
inline constexpr ULONG FCF_SIZEBORDER = 0x00000008;
inline constexpr ULONG FCF_MINBUTTON = 0x00000010;
inline constexpr ULONG FCF_MAXBUTTON = 0x00000020;
inline constexpr ULONG FCF_MINMAX = FCF_MINBUTTON | FCF_MAXBUTTON;
inline constexpr ULONG FCF_VERTSCROLL = 0x00000040;
inline constexpr ULONG FCF_HORZSCROLL = 0x00000080;
inline constexpr ULONG FCF_DLGBORDER = 0x00000100;
inline constexpr ULONG FCF_BORDER = 0x00000200;
inline constexpr ULONG FCF_SHELLPOSITION = 0x00000400;
inline constexpr ULONG FCF_TASKLIST = 0x00000800;
inline constexpr ULONG FCF_NOBYTEALIGN = 0x00001000;
inline constexpr ULONG FCF_NOMOVEWITHOWNER = 0x00002000;
inline constexpr ULONG FCF_ICON = 0x00004000;
inline constexpr ULONG FCF_ACCELTABLE = 0x00008000;

// Ids of a frame's standard children.
inline constexpr USHORT FID_SYSMENU = 0x8002;
inline constexpr USHORT FID_TITLEBAR = 0x8003;
inline constexpr USHORT FID_MINMAX = 0x8004;
inline constexpr USHORT FID_MENU = 0x8005;
inline constexpr USHORT FID_CLIENT = 0x8008;

// ---- Built-in window classes (compare as strings) ------------------------------
inline constexpr PCSZ WC_FRAME = "#1";
inline constexpr PCSZ WC_BUTTON = "#3";
inline constexpr PCSZ WC_MENU = "#4";
inline constexpr PCSZ WC_STATIC = "#5";
inline constexpr PCSZ WC_ENTRYFIELD = "#6";
inline constexpr PCSZ WC_LISTBOX = "#7";
inline constexpr PCSZ WC_MLE = "#10";

// ---- WinQueryWindow, window words, WinSetWindowPos, system values ---------------
inline constexpr LONG QW_NEXT = 0;
inline constexpr LONG QW_PREV = 1;
inline constexpr LONG QW_TOP = 2;     // first child
inline constexpr LONG QW_BOTTOM = 3;  // last child
inline constexpr LONG QW_OWNER = 4;
inline constexpr LONG QW_PARENT = 5;

inline constexpr LONG QWS_ID = -1;     // WinQueryWindowUShort: the window's id
inline constexpr LONG QWL_STYLE = -2;  // WinQueryWindowULong: the window's style

inline constexpr ULONG SWP_SIZE = 0x0001;
inline constexpr ULONG SWP_MOVE = 0x0002;
inline constexpr ULONG SWP_ZORDER = 0x0004;
inline constexpr ULONG SWP_SHOW = 0x0008;
inline constexpr ULONG SWP_HIDE = 0x0010;
inline constexpr ULONG SWP_ACTIVATE = 0x0080;

inline constexpr LONG SV_CXSCREEN = 20;
inline constexpr LONG SV_CYSCREEN = 21;

// Presentation parameters (WinSetPresParam).
inline constexpr ULONG PP_FONTNAMESIZE = 15;

// WinPeekMsg options.
inline constexpr ULONG PM_REMOVE = 0x0001;
inline constexpr ULONG PM_NOREMOVE = 0x0000;

// ---- Colour indices ----------------------------------------------------------
inline constexpr LONG CLR_DEFAULT = -3;
inline constexpr LONG CLR_WHITE = -2;
inline constexpr LONG CLR_BLACK = -1;
inline constexpr LONG CLR_BACKGROUND = 0;  // the system's window background
inline constexpr LONG CLR_BLUE = 1;
inline constexpr LONG CLR_RED = 2;
inline constexpr LONG CLR_PINK = 3;
inline constexpr LONG CLR_GREEN = 4;
inline constexpr LONG CLR_CYAN = 5;
inline constexpr LONG CLR_YELLOW = 6;
inline constexpr LONG CLR_NEUTRAL = 7;  // the system's default text colour
inline constexpr LONG CLR_DARKGRAY = 8;
inline constexpr LONG CLR_DARKBLUE = 9;
inline constexpr LONG CLR_DARKRED = 10;
inline constexpr LONG CLR_DARKPINK = 11;
inline constexpr LONG CLR_DARKGREEN = 12;
inline constexpr LONG CLR_DARKCYAN = 13;
inline constexpr LONG CLR_BROWN = 14;
inline constexpr LONG CLR_PALEGRAY = 15;

// ---- Keyboard ------------------------------------------------------------------
// WM_CHAR flags.
inline constexpr USHORT KC_CHAR = 0x0001;
inline constexpr USHORT KC_VIRTUALKEY = 0x0002;
inline constexpr USHORT KC_SCANCODE = 0x0004;
inline constexpr USHORT KC_SHIFT = 0x0008;
inline constexpr USHORT KC_CTRL = 0x0010;
inline constexpr USHORT KC_ALT = 0x0020;
inline constexpr USHORT KC_KEYUP = 0x0040;

// Virtual keys.
inline constexpr USHORT VK_BUTTON1 = 0x01;
inline constexpr USHORT VK_BUTTON2 = 0x02;
inline constexpr USHORT VK_BUTTON3 = 0x03;
inline constexpr USHORT VK_BREAK = 0x04;
inline constexpr USHORT VK_BACKSPACE = 0x05;
inline constexpr USHORT VK_TAB = 0x06;
inline constexpr USHORT VK_BACKTAB = 0x07;
inline constexpr USHORT VK_NEWLINE = 0x08;  // Enter on the main keyboard
inline constexpr USHORT VK_SHIFT = 0x09;
inline constexpr USHORT VK_CTRL = 0x0A;
inline constexpr USHORT VK_ALT = 0x0B;
inline constexpr USHORT VK_ALTGRAF = 0x0C;
inline constexpr USHORT VK_PAUSE = 0x0D;
inline constexpr USHORT VK_CAPSLOCK = 0x0E;
inline constexpr USHORT VK_ESC = 0x0F;
inline constexpr USHORT VK_SPACE = 0x10;
inline constexpr USHORT VK_PAGEUP = 0x11;
inline constexpr USHORT VK_PAGEDOWN = 0x12;
inline constexpr USHORT VK_END = 0x13;
inline constexpr USHORT VK_HOME = 0x14;
inline constexpr USHORT VK_LEFT = 0x15;
inline constexpr USHORT VK_UP = 0x16;
inline constexpr USHORT VK_RIGHT = 0x17;
inline constexpr USHORT VK_DOWN = 0x18;
inline constexpr USHORT VK_PRINTSCRN = 0x19;
inline constexpr USHORT VK_INSERT = 0x1A;
inline constexpr USHORT VK_DELETE = 0x1B;
inline constexpr USHORT VK_SCRLLOCK = 0x1C;
inline constexpr USHORT VK_NUMLOCK = 0x1D;
inline constexpr USHORT VK_ENTER = 0x1E;  // Enter on the numeric keypad
inline constexpr USHORT VK_SYSRQ = 0x1F;
inline constexpr USHORT VK_F1 = 0x20;
inline constexpr USHORT VK_F2 = 0x21;
inline constexpr USHORT VK_F3 = 0x22;
inline constexpr USHORT VK_F4 = 0x23;
inline constexpr USHORT VK_F5 = 0x24;
inline constexpr USHORT VK_F6 = 0x25;
inline constexpr USHORT VK_F7 = 0x26;
inline constexpr USHORT VK_F8 = 0x27;
inline constexpr USHORT VK_F9 = 0x28;
inline constexpr USHORT VK_F10 = 0x29;
inline constexpr USHORT VK_F11 = 0x2A;
inline constexpr USHORT VK_F12 = 0x2B;

// Accelerator table flags (ACCEL::fs).
inline constexpr USHORT AF_CHAR = 0x0001;        // key is a character; letters match either case
inline constexpr USHORT AF_VIRTUALKEY = 0x0002;  // key is a VK_* code
inline constexpr USHORT AF_SCANCODE = 0x0004;    // key is a PC keyboard scan code (physical key)
inline constexpr USHORT AF_SHIFT = 0x0008;
inline constexpr USHORT AF_CONTROL = 0x0010;
inline constexpr USHORT AF_ALT = 0x0020;
inline constexpr USHORT AF_LONEKEY = 0x0040;
inline constexpr USHORT AF_SYSCOMMAND = 0x0100;
inline constexpr USHORT AF_HELP = 0x0200;

// ---- Menus ----------------------------------------------------------------------
// MM_INSERTITEM     mp1 MENUITEM*, mp2 item text; reply the new position or MIT_ERROR
// MM_DELETEITEM     mp1 (id, include submenus); deletes the item and its submenu;
//                   reply the number of items left
// MM_REMOVEITEM     as MM_DELETEITEM, but the submenu window is kept
// MM_QUERYITEM      mp1 (id, include submenus), mp2 MENUITEM*; reply TRUE when found
// MM_QUERYITEMCOUNT reply the number of items
// MM_SETITEMATTR    mp1 (id, include submenus), mp2 (mask, value); reply TRUE when found
// MM_QUERYITEMATTR  mp1 (id, include submenus), mp2 mask; reply the attributes & mask
// MM_SETITEMTEXT    mp1 id, mp2 text; reply TRUE when found
// MM_QUERYITEMTEXT  mp1 (id, buffer size), mp2 buffer; reply the length copied
//                   (the text is cut to fit and always ends with a zero byte)
// MM_QUERYITEMTEXTLENGTH mp1 id; reply the text length
// MM_ITEMPOSITIONFROMID  mp1 (id, include submenus); reply the position or MIT_NONE
// MM_ITEMIDFROMPOSITION  mp1 position; reply the id or MIT_ERROR
// MM_SETITEMHANDLE  mp1 id, mp2 handle; MM_ISITEMVALID mp1 (id, include submenus)
// MM_INSERTITEMUTF8 ours: MM_INSERTITEM with a UTF-8 text, for a menu of texts of several
//                   code pages (guides' titles); MM_QUERYITEMTEXT gives it in the menu's
//                   code page ("?" for what that lacks)
inline constexpr ULONG MM_INSERTITEM = 0x0180;
inline constexpr ULONG MM_DELETEITEM = 0x0181;
inline constexpr ULONG MM_QUERYITEM = 0x0182;
inline constexpr ULONG MM_QUERYITEMCOUNT = 0x0184;
inline constexpr ULONG MM_REMOVEITEM = 0x0188;
inline constexpr ULONG MM_QUERYITEMTEXT = 0x018B;
inline constexpr ULONG MM_QUERYITEMTEXTLENGTH = 0x018C;
inline constexpr ULONG MM_SETITEMHANDLE = 0x018D;
inline constexpr ULONG MM_SETITEMTEXT = 0x018E;
inline constexpr ULONG MM_ITEMPOSITIONFROMID = 0x018F;
inline constexpr ULONG MM_ITEMIDFROMPOSITION = 0x0190;
inline constexpr ULONG MM_QUERYITEMATTR = 0x0191;
inline constexpr ULONG MM_SETITEMATTR = 0x0192;
inline constexpr ULONG MM_ISITEMVALID = 0x0193;
inline constexpr ULONG MM_INSERTITEMUTF8 = 0x01A0;  // ours

// WinPopupMenu options.
inline constexpr ULONG PU_NONE = 0x0000;
inline constexpr ULONG PU_SELECTITEM = 0x0020;
inline constexpr ULONG PU_KEYBOARD = 0x0200;

inline constexpr SHORT MIT_END = -1;
inline constexpr SHORT MIT_NONE = -1;
inline constexpr SHORT MIT_MEMERROR = -1;
inline constexpr SHORT MIT_ERROR = -1;
inline constexpr USHORT MID_NONE = 0xFFFF;
inline constexpr USHORT MID_ERROR = 0xFFFF;

inline constexpr USHORT MIS_TEXT = 0x0001;
inline constexpr USHORT MIS_BITMAP = 0x0002;
inline constexpr USHORT MIS_SEPARATOR = 0x0004;
inline constexpr USHORT MIS_SUBMENU = 0x0010;
inline constexpr USHORT MIS_BREAK = 0x0400;

inline constexpr USHORT MIA_NODISMISS = 0x0020;
inline constexpr USHORT MIA_DIMMED = 0x0400;  // ours: drawn as a disabled item is, yet it can be chosen
inline constexpr USHORT MIA_FRAMED = 0x1000;
inline constexpr USHORT MIA_CHECKED = 0x2000;
inline constexpr USHORT MIA_DISABLED = 0x4000;
inline constexpr USHORT MIA_HILITED = 0x8000;

// ---- Push buttons and check boxes --------------------------------------------------
// BM_CLICK mp1 TRUE to press and release; BM_SETCHECK mp1 state, reply the previous
// state; BM_QUERYCHECK reply the state; BM_SETDEFAULT mp1 TRUE/FALSE.
// Notification (WM_CONTROL to the owner): BN_CLICKED when a check box is clicked.
// Push buttons post WM_COMMAND with their id (WM_HELP with BS_HELP) to the owner.
inline constexpr ULONG BM_CLICK = 0x0120;
inline constexpr ULONG BM_QUERYCHECKINDEX = 0x0121;
inline constexpr ULONG BM_QUERYHILITE = 0x0122;
inline constexpr ULONG BM_SETHILITE = 0x0123;
inline constexpr ULONG BM_QUERYCHECK = 0x0124;
inline constexpr ULONG BM_SETCHECK = 0x0125;
inline constexpr ULONG BM_SETDEFAULT = 0x0126;

inline constexpr USHORT BN_CLICKED = 1;
inline constexpr USHORT BN_DBLCLICKED = 2;

inline constexpr ULONG BS_PUSHBUTTON = 0x0000;
inline constexpr ULONG BS_CHECKBOX = 0x0001;       // the owner sets the check mark itself
inline constexpr ULONG BS_AUTOCHECKBOX = 0x0002;   // a click toggles the check mark
inline constexpr ULONG BS_RADIOBUTTON = 0x0003;
inline constexpr ULONG BS_AUTORADIOBUTTON = 0x0004;
inline constexpr ULONG BS_PRIMARYSTYLES = 0x000F;
inline constexpr ULONG BS_HELP = 0x0100;           // sends WM_HELP instead of WM_COMMAND
inline constexpr ULONG BS_SYSCOMMAND = 0x0200;
inline constexpr ULONG BS_DEFAULT = 0x0400;        // pressed by Enter in a dialog
inline constexpr ULONG BS_NOPOINTERFOCUS = 0x0800; // a click leaves the focus where it was
inline constexpr ULONG BS_NOBORDER = 0x1000;

// ---- Entry fields -------------------------------------------------------------------
// EM_SETTEXTLIMIT mp1 limit (characters); EM_QUERYSEL reply (min, max);
// EM_SETSEL mp1 (min, max); EM_SETREADONLY mp1 TRUE/FALSE; EM_QUERYCHANGED reply TRUE
// when the text changed since the last query.
inline constexpr ULONG EM_QUERYCHANGED = 0x0140;
inline constexpr ULONG EM_QUERYSEL = 0x0141;
inline constexpr ULONG EM_SETSEL = 0x0142;
inline constexpr ULONG EM_SETTEXTLIMIT = 0x0143;
inline constexpr ULONG EM_CUT = 0x0144;
inline constexpr ULONG EM_COPY = 0x0145;
inline constexpr ULONG EM_CLEAR = 0x0146;
inline constexpr ULONG EM_PASTE = 0x0147;
inline constexpr ULONG EM_QUERYREADONLY = 0x014A;
inline constexpr ULONG EM_SETREADONLY = 0x014B;

inline constexpr USHORT EN_SETFOCUS = 0x0001;
inline constexpr USHORT EN_KILLFOCUS = 0x0002;
inline constexpr USHORT EN_CHANGE = 0x0004;

inline constexpr ULONG ES_LEFT = 0x0000;
inline constexpr ULONG ES_CENTER = 0x0001;
inline constexpr ULONG ES_RIGHT = 0x0002;
inline constexpr ULONG ES_AUTOSCROLL = 0x0004;  // the text scrolls to keep the cursor in view
inline constexpr ULONG ES_MARGIN = 0x0008;      // a border drawn round the field
inline constexpr ULONG ES_READONLY = 0x0020;
inline constexpr ULONG ES_UNREADABLE = 0x0080;

inline constexpr LONG ENTRYFIELD_DEFAULT_LIMIT = 256;  // characters, until EM_SETTEXTLIMIT

// ---- Static controls ------------------------------------------------------------------
// The text of an SS_ICON control names its icon: "#1" is icon 1.
inline constexpr ULONG SS_TEXT = 0x0001;
inline constexpr ULONG SS_GROUPBOX = 0x0002;
inline constexpr ULONG SS_ICON = 0x0003;
inline constexpr ULONG SS_BITMAP = 0x0004;
inline constexpr ULONG SS_FGNDRECT = 0x0005;
inline constexpr ULONG SS_HALFTONERECT = 0x0006;
inline constexpr ULONG SS_BKGNDRECT = 0x0007;
inline constexpr ULONG SS_PRIMARYSTYLES = 0x000F;

// Text layout of SS_TEXT (and of WinDrawText when it comes).
inline constexpr ULONG DT_LEFT = 0x0000;
inline constexpr ULONG DT_CENTER = 0x0100;
inline constexpr ULONG DT_RIGHT = 0x0200;
inline constexpr ULONG DT_TOP = 0x0000;
inline constexpr ULONG DT_VCENTER = 0x0400;
inline constexpr ULONG DT_BOTTOM = 0x0800;
inline constexpr ULONG DT_MNEMONIC = 0x2000;  // "~" marks the underlined letter
inline constexpr ULONG DT_WORDBREAK = 0x4000;

// ---- List boxes -------------------------------------------------------------------------
// LM_INSERTITEM      mp1 index, LIT_END or LIT_SORTASCENDING/-DESCENDING, mp2 text;
//                    reply the index of the new item, or LIT_ERROR
// LM_DELETEITEM      mp1 index; reply the number of items left
// LM_DELETEALL       reply TRUE
// LM_QUERYITEMCOUNT  reply the number of items
// LM_SELECTITEM      mp1 index or LIT_NONE (deselect all), mp2 TRUE select / FALSE deselect;
//                    selecting sends LN_SELECT to the owner; reply TRUE when done
// LM_QUERYSELECTION  mp1 LIT_FIRST (or the index to search after); reply index or LIT_NONE
// LM_SETITEMHANDLE   mp1 index, mp2 ULONG handle; reply TRUE when the index exists
// LM_QUERYITEMHANDLE mp1 index; reply the handle (0 for a bad index)
// LM_SETITEMTEXT     mp1 index, mp2 text
// LM_QUERYITEMTEXT   mp1 (index, buffer size), mp2 buffer; reply the length copied
//                    (cut to fit, always ends with a zero byte)
// LM_QUERYITEMTEXTLENGTH mp1 index; reply the length or LIT_ERROR
// LM_SETTOPINDEX     mp1 index; LM_QUERYTOPINDEX reply the top index or LIT_NONE when empty
// LM_SEARCHSTRING    mp1 (LSS_* flags, start index or LIT_FIRST), mp2 text; reply index or LIT_NONE
// LM_INSERTITEMUTF8  ours: LM_INSERTITEM with a UTF-8 text, for a list of texts of several
//                    code pages (guides' titles); shown as given, sorted by its UTF-8 bytes,
//                    read back in the list's code page ("?" for what that lacks)
// LM_SETITEMTEXTUTF8 ours: LM_SETITEMTEXT with a UTF-8 text, as LM_INSERTITEMUTF8 takes it
// Notifications (WM_CONTROL to the owner, mp2 the list box): LN_SELECT when an item
// gets selected (by the user or LM_SELECTITEM), LN_ENTER on a double click or Enter,
// LN_ENTERNEW (ours) on a middle click or a double click with Shift on an item
// (selected first): the item is to be opened in a new window.
inline constexpr ULONG LM_QUERYITEMCOUNT = 0x0160;
inline constexpr ULONG LM_INSERTITEM = 0x0161;
inline constexpr ULONG LM_SETTOPINDEX = 0x0162;
inline constexpr ULONG LM_DELETEITEM = 0x0163;
inline constexpr ULONG LM_SELECTITEM = 0x0164;
inline constexpr ULONG LM_QUERYSELECTION = 0x0165;
inline constexpr ULONG LM_SETITEMTEXT = 0x0166;
inline constexpr ULONG LM_QUERYITEMTEXTLENGTH = 0x0167;
inline constexpr ULONG LM_QUERYITEMTEXT = 0x0168;
inline constexpr ULONG LM_SETITEMHANDLE = 0x0169;
inline constexpr ULONG LM_QUERYITEMHANDLE = 0x016A;
inline constexpr ULONG LM_SEARCHSTRING = 0x016B;
inline constexpr ULONG LM_QUERYTOPINDEX = 0x016D;
inline constexpr ULONG LM_DELETEALL = 0x016E;
inline constexpr ULONG LM_INSERTITEMUTF8 = 0x0178;  // ours
inline constexpr ULONG LM_SETITEMTEXTUTF8 = 0x0179;  // ours

inline constexpr SHORT LIT_END = -1;
inline constexpr SHORT LIT_SORTASCENDING = -2;
inline constexpr SHORT LIT_SORTDESCENDING = -3;
inline constexpr SHORT LIT_FIRST = -1;
inline constexpr SHORT LIT_NONE = -1;
inline constexpr SHORT LIT_MEMERROR = -2;
inline constexpr SHORT LIT_ERROR = -3;

inline constexpr USHORT LSS_SUBSTRING = 0x0001;
inline constexpr USHORT LSS_PREFIX = 0x0002;
inline constexpr USHORT LSS_CASESENSITIVE = 0x0004;

inline constexpr USHORT LN_SELECT = 1;
inline constexpr USHORT LN_SETFOCUS = 2;
inline constexpr USHORT LN_KILLFOCUS = 3;
inline constexpr USHORT LN_SCROLL = 4;
inline constexpr USHORT LN_ENTER = 5;
inline constexpr USHORT LN_ENTERNEW = 0x0010;  // ours

inline constexpr ULONG LS_MULTIPLESEL = 0x0001;
inline constexpr ULONG LS_OWNERDRAW = 0x0002;
inline constexpr ULONG LS_NOADJUSTPOS = 0x0004;
inline constexpr ULONG LS_HORZSCROLL = 0x0008;

// ---- Multi-line entry (the text pane) --------------------------------------------------
// Insertion points count characters from 0; a line end counts as one.
// MLM_FORMAT           mp1 MLFIE_*: the form of later imports and exports
// MLM_QUERYTEXTLENGTH  reply the number of characters
// MLM_QUERYFORMATTEXTLENGTH mp1 start, mp2 count (-1: to the end); reply the bytes of
//                      that text in the current form
// MLM_QUERYLINECOUNT   reply the number of lines
// MLM_CHARFROMLINE     mp1 line (-1: the cursor's); reply the insertion point of its start,
//                      the text length for a line past the last
// MLM_LINEFROMCHAR     mp1 insertion point (-1: the cursor); reply its line, from 0
// MLM_QUERYLINELENGTH  mp1 insertion point (-1: the cursor); reply the characters of its
//                      line without the line end
// MLM_SETIMPORTEXPORT  mp1 buffer, mp2 its size in bytes
// MLM_IMPORT           mp1 IPT* insertion point (advanced past the text), mp2 byte count;
//                      inserts that many bytes of the buffer (never more than its size)
//                      in the current form; a zero byte ends the text; reply the
//                      characters inserted
// MLM_EXPORT           mp1 IPT* start (advanced), mp2 ULONG* count of characters (left
//                      over on return); writes into the buffer, never past its size;
//                      reply the bytes written (no zero byte is added)
// MLM_DELETE           mp1 start, mp2 count; reply the characters removed
// MLM_INSERT           mp1 text (ends with a zero byte): replaces the selection
// MLM_SETSEL           mp1 anchor, mp2 cursor (-1 in either: the text end)
// MLM_QUERYSEL         mp1 MLFQS_*; reply that insertion point
// MLM_QUERYSELTEXT     mp1 buffer, mp2 its size in bytes; copies the selection in the
//                      current form, cut to fit, with no zero byte; reply the bytes copied
// MLM_CLEAR            removes the selection; reply the characters removed
// MLM_COPY             puts the selection on the clipboard as Unicode text
// MLM_SEARCH           mp1 MLFSEARCH_*, mp2 MLE_SEARCHDATA*; reply TRUE when found. With
//                      MLFSEARCH_SELECTMATCH the match is selected with the cursor at its
//                      end; nothing changes when nothing is found
// MLM_QUERYFONT        mp1 FATTRS* (usRecordLength set), filled; MLM_SETFONT mp1 FATTRS*
// MLM_SETTEXTCOLOR, MLM_SETBACKCOLOR mp1 CLR_* index; reply the previous index
// MLM_QUERYTEXTCOLOR, MLM_QUERYBACKCOLOR reply the current index
// MLM_DISABLEREFRESH, MLM_ENABLEREFRESH no repainting between the two
// MLM_QUERYFIRSTCHAR   reply the insertion point of the start of the first line shown
// MLM_SETFIRSTCHAR     mp1 insertion point: scrolls so that its line is the first shown
//                      (as far as the text reaches); the cursor stays where it is and the
//                      sideways scrolling as it was. Reply TRUE
// MLM_SETREADONLY mp1 TRUE/FALSE; MLM_QUERYREADONLY; MLM_SETWRAP mp1 TRUE/FALSE
// MLM_SETCHOICELINES   mp1 TRUE/FALSE: every line is a choice. The cursor line
//                      shows a bar across the pane (no selection: MLM_QUERYSEL is
//                      unchanged), and a double click on a line puts the cursor
//                      there and sends the owner MLN_CHOOSELINE instead of marking
//                      a word. The cursor never stands after the last line end:
//                      it goes to the start of the last line. Reply the state
//                      before. MLM_QUERYCHOICELINES
// MLM_CENTERCURSOR     scrolls the pane so that the cursor's line stands in its
//                      middle, as far as the text reaches (ours)
// MLM_MARKMATCHES      mp1 MLFSEARCH_CASESENSITIVE or 0, mp2 the text looked for
//                      (code page 437, ends with a zero byte; null or empty: none):
//                      every place of the text in the pane is marked in a colour of
//                      its own, paler than the selection's, until the text changes
//                      or another MLM_MARKMATCHES; the selection shows over it.
//                      Reply the number of places marked. MLM_QUERYMARKS mp1 index,
//                      mp2 IPT*: the start of mark `index` (in text order) into *mp2;
//                      reply its length, 0 past the last
// Notifications (WM_CONTROL to the owner, mp2 the pane): MLN_CHOOSELINE;
// MLN_CHOOSELINENEW when a line of choices is chosen for a new window (a
// middle click, or a double click with Shift: the cursor goes to the line
// first); MLN_ZOOMIN and MLN_ZOOMOUT, one for each step of the wheel turned
// with Ctrl held (the pane itself never zooms).
// The pane tells its owner of a context menu asked for (a right click, the
// Menu key) with WM_CONTEXTMENU: mp1 (x, y) in the pane (pointer position,
// or the cursor's for a key), mp2 (0, TRUE when asked with the pointer). A
// right click in a pane of choices, with nothing marked, first puts the
// cursor on the line clicked.
inline constexpr ULONG MLM_SETTEXTLIMIT = 0x01B0;
inline constexpr ULONG MLM_QUERYTEXTLIMIT = 0x01B1;
inline constexpr ULONG MLM_SETWRAP = 0x01B4;
inline constexpr ULONG MLM_QUERYWRAP = 0x01B5;
inline constexpr ULONG MLM_SETREADONLY = 0x01B8;
inline constexpr ULONG MLM_QUERYREADONLY = 0x01B9;
inline constexpr ULONG MLM_QUERYCHANGED = 0x01BA;
inline constexpr ULONG MLM_SETCHANGED = 0x01BB;
inline constexpr ULONG MLM_QUERYLINECOUNT = 0x01BC;
inline constexpr ULONG MLM_CHARFROMLINE = 0x01BD;
inline constexpr ULONG MLM_LINEFROMCHAR = 0x01BE;
inline constexpr ULONG MLM_QUERYLINELENGTH = 0x01BF;
inline constexpr ULONG MLM_QUERYTEXTLENGTH = 0x01C0;
inline constexpr ULONG MLM_FORMAT = 0x01C1;
inline constexpr ULONG MLM_SETIMPORTEXPORT = 0x01C2;
inline constexpr ULONG MLM_IMPORT = 0x01C3;
inline constexpr ULONG MLM_EXPORT = 0x01C4;
inline constexpr ULONG MLM_DELETE = 0x01C6;
inline constexpr ULONG MLM_QUERYFORMATLINELENGTH = 0x01C7;
inline constexpr ULONG MLM_QUERYFORMATTEXTLENGTH = 0x01C8;
inline constexpr ULONG MLM_INSERT = 0x01C9;
inline constexpr ULONG MLM_SETSEL = 0x01CA;
inline constexpr ULONG MLM_QUERYSEL = 0x01CB;
inline constexpr ULONG MLM_QUERYSELTEXT = 0x01CC;
inline constexpr ULONG MLM_QUERYFONT = 0x01D3;
inline constexpr ULONG MLM_SETFONT = 0x01D4;
inline constexpr ULONG MLM_SETTEXTCOLOR = 0x01D5;
inline constexpr ULONG MLM_QUERYTEXTCOLOR = 0x01D6;
inline constexpr ULONG MLM_SETBACKCOLOR = 0x01D7;
inline constexpr ULONG MLM_QUERYBACKCOLOR = 0x01D8;
inline constexpr ULONG MLM_SETFIRSTCHAR = 0x01DA;
inline constexpr ULONG MLM_QUERYFIRSTCHAR = 0x01DB;
inline constexpr ULONG MLM_CUT = 0x01DD;
inline constexpr ULONG MLM_COPY = 0x01DE;
inline constexpr ULONG MLM_PASTE = 0x01DF;
inline constexpr ULONG MLM_CLEAR = 0x01E0;
inline constexpr ULONG MLM_SEARCH = 0x01E3;
inline constexpr ULONG MLM_DISABLEREFRESH = 0x01E6;
inline constexpr ULONG MLM_ENABLEREFRESH = 0x01E7;
inline constexpr ULONG MLM_SETCHOICELINES = 0x01F0;  // ours
inline constexpr ULONG MLM_QUERYCHOICELINES = 0x01F1;
inline constexpr ULONG MLM_CENTERCURSOR = 0x01F2;  // ours

inline constexpr ULONG MLM_MARKMATCHES = 0x01F3;  // ours
inline constexpr ULONG MLM_QUERYMARKS = 0x01F4;

inline constexpr USHORT MLN_CHOOSELINE = 0x0020;  // ours
inline constexpr USHORT MLN_CHOOSELINENEW = 0x0021;
inline constexpr USHORT MLN_ZOOMIN = 0x0022;
inline constexpr USHORT MLN_ZOOMOUT = 0x0023;

inline constexpr ULONG MLFIE_CFTEXT = 0;   // lines end in carriage return and line feed
inline constexpr ULONG MLFIE_NOTRANS = 1;  // lines end in one line feed

inline constexpr ULONG MLFQS_MINSEL = 1;
inline constexpr ULONG MLFQS_MAXSEL = 2;
inline constexpr ULONG MLFQS_ANCHORSEL = 3;
inline constexpr ULONG MLFQS_CURSORSEL = 4;

inline constexpr ULONG MLFSEARCH_CASESENSITIVE = 0x00000001;
inline constexpr ULONG MLFSEARCH_SELECTMATCH = 0x00000002;
inline constexpr ULONG MLFSEARCH_CHANGEALL = 0x00000004;  // not supported: nothing is replaced

inline constexpr ULONG MLS_WORDWRAP = 0x0001;
inline constexpr ULONG MLS_BORDER = 0x0002;
inline constexpr ULONG MLS_VSCROLL = 0x0004;
inline constexpr ULONG MLS_HSCROLL = 0x0008;
inline constexpr ULONG MLS_READONLY = 0x0010;
inline constexpr ULONG MLS_IGNORETAB = 0x0020;

// ---- Fonts ---------------------------------------------------------------------------------
inline constexpr USHORT FATTR_SEL_ITALIC = 0x0001;
inline constexpr USHORT FATTR_SEL_UNDERSCORE = 0x0002;
inline constexpr USHORT FATTR_SEL_STRIKEOUT = 0x0010;
inline constexpr USHORT FATTR_SEL_BOLD = 0x0020;
inline constexpr USHORT FATTR_FONTUSE_NOMIX = 0x0002;
