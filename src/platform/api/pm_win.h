#pragma once
// The calls of the window-system layer. Every call with a window handle does
// nothing and returns 0 (FALSE, NULLHANDLE) for a null, unknown or destroyed
// window; a message sent to such a window replies 0, and posting to it is
// harmless. Texts are bytes in code page 437 ending with a zero byte (in the
// window's own code page where WinSetWindowCp gave it one); a call that
// writes text is given the size of its buffer and never writes past it.
#include "platform/api/pm_types.h"

// ---- Anchor block and message queue ------------------------------------------
// WinInitialize starts the layer (and Qt) once per process; it returns
// NULLHANDLE when there is no display to show windows on.
HAB WinInitialize(ULONG options);
BOOL WinTerminate(HAB hab);
HMQ WinCreateMsgQueue(HAB hab, LONG cmsg);
BOOL WinDestroyMsgQueue(HMQ hmq);

// Waits (running Qt's event loop) until a message is queued, takes it off the
// queue into *pqmsg and returns TRUE; FALSE when the message is WM_QUIT. A
// filter window of NULLHANDLE and the range 0..0 take every message.
BOOL WinGetMsg(HAB hab, QMSG* pqmsg, HWND hwndFilter, ULONG msgFirst, ULONG msgLast);
// Like WinGetMsg without waiting (after letting Qt handle what is pending):
// TRUE when a message was there. PM_REMOVE takes it off the queue.
BOOL WinPeekMsg(HAB hab, QMSG* pqmsg, HWND hwndFilter, ULONG msgFirst, ULONG msgLast, ULONG fl);
// Calls the window procedure of the message's window; replies 0 for a gone window.
MRESULT WinDispatchMsg(HAB hab, const QMSG* pqmsg);
// A direct call of the window's procedure.
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Queues the message; FALSE (and nothing queued) for a window that does not exist.
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Queues a message for no window (WinGetMsg hands it out with hwnd NULLHANDLE).
BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2);

// ---- Timers -------------------------------------------------------------------------
// Posts WM_TIMER (first parameter: the timer id in its low 16 bits) to hwnd
// every dtTimeout milliseconds, from the event loop, until WinStopTimer or
// the window's end; at most one of them waits in the queue at a time.
// Starting a running timer again restarts its timeout. Returns idTimer, or
// 0 for no window or an id of 0 or above 65535.
ULONG WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout);
// FALSE when there is no such timer. A tick of it still queued is dropped.
BOOL WinStopTimer(HAB hab, HWND hwnd, ULONG idTimer);

// ---- Classes and windows ------------------------------------------------------------
BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle,
                      ULONG cbWindowData);
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Creates a window of a registered class or a built-in control class (WC_*).
// Position and size are in the parent's coordinates (origin bottom-left).
// The window gets WM_CREATE before the call returns.
HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y,
                     LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id,
                     PVOID pCtlData, PVOID pPresParams);
// Creates a frame window with a client window of class pszClientClass (which
// gets WM_CREATE with its final size), the frame's parts as *pflCreateFlags
// ask (title bar, action bar from menu idResources, accelerator table and
// icon idResources), and returns the frame; *phwndClient receives the client.
HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, ULONG* pflCreateFlags,
                        PCSZ pszClientClass, PCSZ pszTitle, ULONG flClientStyle, HMODULE hmod,
                        ULONG idResources, HWND* phwndClient);
// Destroys the window and its children (each gets WM_DESTROY).
BOOL WinDestroyWindow(HWND hwnd);
BOOL WinIsWindow(HAB hab, HWND hwnd);

HWND WinQueryWindow(HWND hwnd, LONG cmd);  // QW_*
HWND WinWindowFromID(HWND hwndParent, ULONG id);
HAB WinQueryAnchorBlock(HWND hwnd);
USHORT WinQueryWindowUShort(HWND hwnd, LONG index);  // QWS_ID
ULONG WinQueryWindowULong(HWND hwnd, LONG index);    // QWL_STYLE, or an offset in the
                                                     // class's window words
BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG value);
PVOID WinQueryWindowPtr(HWND hwnd, LONG index);  // an offset in the window words
BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);

// (0, 0) to (width, height) of the window.
BOOL WinQueryWindowRect(HWND hwnd, RECTL* prcl);
BOOL WinQueryWindowPos(HWND hwnd, SWP* pswp);
BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
BOOL WinShowWindow(HWND hwnd, BOOL fShow);
BOOL WinIsWindowVisible(HWND hwnd);
BOOL WinEnableWindow(HWND hwnd, BOOL fEnable);
BOOL WinIsWindowEnabled(HWND hwnd);
// FALSE stops the window (and its children) from being redrawn until TRUE.
BOOL WinEnableWindowUpdate(HWND hwnd, BOOL fEnable);
BOOL WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren);
BOOL WinUpdateWindow(HWND hwnd);

BOOL WinSetFocus(HWND hwndDesktop, HWND hwndFocus);
HWND WinQueryFocus(HWND hwndDesktop);
HWND WinQueryActiveWindow(HWND hwndDesktop);

BOOL WinSetWindowText(HWND hwnd, PCSZ pszText);
// The name a screen reader gives the window, where its text does not name
// it (a text pane, a list). An addition of this layer: the system it follows
// had no screen readers.
BOOL WinSetAccessibleName(HWND hwnd, PCSZ pszName);
// The same with UTF-8 text, for what code page 437 cannot hold (names from
// the file system, a dash). A frame, a dialog or an entry field shows it as given;
// WinQueryWindowText gives it back in the window's code page, "?" for what
// that lacks.
BOOL WinSetWindowTextUtf8(HWND hwnd, const char* utf8);
// Copies at most cchBufferMax - 1 bytes and a zero byte; returns the bytes copied.
LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer);
// The same in UTF-8, with what the window's code page cannot hold (an entry
// field's typed text); cut between characters. Returns the bytes copied.
LONG WinQueryWindowTextUtf8(HWND hwnd, LONG cchBufferMax, char* pchBuffer);
LONG WinQueryWindowTextLength(HWND hwnd);

// Ours: the code page of the window's texts. The bytes the program gives the
// window and gets back from it (its window text; a text pane's text, the
// search text and the marked text; a list's and a menu's items) are in that
// code page, which the layer converts to and from Unicode at the Qt boundary
// with its table. Every window starts in 437, the code page of the program's
// own resources; the windows that show a guide's text take the guide's. An
// item that opens a submenu shows its text in the submenu's code page (a
// guide menu's title is the guide's text, as its choices are), so set the
// submenu's before the item goes on the menu. What the window shows
// already stays as it is until it is set again. FALSE, with nothing
// changed, for a code page the layer has no table of (runtime/code_page.h).
BOOL WinSetWindowCp(HWND hwnd, ULONG idCodePage);
// 437 unless set; 0 for no window.
ULONG WinQueryWindowCp(HWND hwnd);

LONG WinQuerySysValue(HWND hwndDesktop, LONG iSysValue);

// Presentation parameters: PP_FONTNAMESIZE takes "size.face" (code page 437,
// ending with a zero byte; cbParam its size), the window's font. A size of 0
// (ours) gives a text static cells of that fixed-pitch face at the largest
// size that fits it, with the line and box characters drawn fitted to them.
BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, const void* pbParam);

// ---- Painting -------------------------------------------------------------------------
// A presentation space of the window. Outside painting, what is drawn shows at
// the window's next repaint, under what the window paints then.
HPS WinGetPS(HWND hwnd);
BOOL WinReleasePS(HPS hps);
// For WM_PAINT: the space to paint with; *prclPaint (if given) gets the area to paint.
HPS WinBeginPaint(HWND hwnd, HPS hps, RECTL* prclPaint);
BOOL WinEndPaint(HPS hps);
BOOL WinFillRect(HPS hps, const RECTL* prcl, LONG lColor);

// ---- Dialogs ------------------------------------------------------------------------------
// Creates dialog idDlg from its template, sends WM_INITDLG, shows it, runs a
// nested message loop until WinDismissDlg, destroys it and returns the result
// (DID_ERROR when the dialog could not be created).
ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams);
// The two halves of WinDlgBox: create (and send WM_INITDLG), then run the loop.
HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams);
ULONG WinProcessDlg(HWND hwndDlg);
BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult);
// Default dialog processing: WM_COMMAND dismisses with the command id, WM_CLOSE
// acts as DID_CANCEL, WM_INITDLG replies FALSE; the rest as WinDefWindowProc.
MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText);
// Copies at most lMaxText - 1 bytes and a zero byte; returns the bytes copied.
ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG lMaxText, PSZ pszText);

// ---- Message boxes ------------------------------------------------------------------------
// Shows a modal dialog owned by hwndOwner and centred over its frame: the
// caption in its title bar, the text (lines split at "\n", wrapped to the
// box's width) above an OK push button. Runs a nested loop until OK, Enter
// or Esc, and returns MBID_OK; MBID_ERROR when no box could be shown. The
// box has the dialog id idWindow; its text is the static control MBID_TEXT
// and its button DID_OK. flStyle: MB_OK, with MB_ERROR and MB_MOVEABLE
// taken and shown alike.
ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow,
                    ULONG flStyle);
// The same with UTF-8 texts, for what code page 437 cannot hold (names
// from the file system, the system's own reasons).
ULONG WinMessageBoxUtf8(HWND hwndParent, HWND hwndOwner, const char* utf8Text, const char* utf8Caption,
                        ULONG idWindow, ULONG flStyle);

// ---- Clipboard ----------------------------------------------------------------------------
// Ours: puts UTF-8 text on the clipboard as Unicode text, replacing what
// was there, and with CLIPF_PRIMARY in the primary selection too, on a
// system that has one (on X11 what a middle click pastes). FALSE when
// there is no clipboard.
BOOL WinSetClipboardTextUtf8(HAB hab, const char* utf8, ULONG fl);

// ---- Drag and drop (ours) --------------------------------------------------------------------
// What is dropped on a window that accepts drops (a frame: anywhere on it)
// is posted to it (a frame: to its client) as DM_DROP once the drop is over,
// with a DROPINFO* as the first parameter; the program hands it back to
// DrgFreeDropInfo when it has read it. A drag of anything is accepted, so
// that what cannot be opened can be refused with the reason.
struct DROPINFO {
    ULONG cFiles;                  // files (and folders) of this computer among what was dropped
    const char* const* apszFiles;  // their absolute names, UTF-8
    ULONG cOther;                  // what was no file of this computer: links elsewhere, text
    const char* pszOther;          // the first of those as text, UTF-8, cut to 200 bytes; "" when none
};
BOOL WinAcceptDrops(HWND hwnd, BOOL fAccept);
void DrgFreeDropInfo(DROPINFO* info);

// ---- Resources ----------------------------------------------------------------------------
// Copies string id into the buffer: at most cchMax - 1 bytes and a zero byte.
// Returns the bytes copied (0 for an unknown id, with an empty text).
LONG WinLoadString(HAB hab, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer);
// Builds an action bar from menu id for the frame (as FID_MENU) and returns it.
// Given any other window (or HWND_OBJECT), builds a pop-up menu owned by it,
// for WinPopupMenu; it lives until WinDestroyWindow.
HWND WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu);
// Shows the pop-up menu hwndMenu at (x, y) of hwndParent and returns at once;
// a choice posts WM_COMMAND (CMDSRC_MENU) to hwndOwner. PU_SELECTITEM
// highlights item idItem; PU_KEYBOARD highlights the first enabled item
// when idItem is not there. FALSE when the menu is not a pop-up menu.
BOOL WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y, LONG idItem, ULONG fs);
HACCEL WinLoadAccelTable(HAB hab, HMODULE hmod, ULONG idAccelTable);
// Gives the frame an accelerator table (NULLHANDLE: none).
BOOL WinSetAccelTable(HAB hab, HACCEL haccel, HWND hwndFrame);
// The frame's accelerator table, or NULLHANDLE.
HACCEL WinQueryAccelTable(HAB hab, HWND hwndFrame);
// Copies at most cMax rows of the table into rows (which may be null for
// none) and returns the number of rows the table has.
struct ACCEL;
ULONG WinCopyAccelTable(HACCEL haccel, ACCEL* rows, ULONG cMax);
HPOINTER WinLoadPointer(HWND hwndDesktop, HMODULE hmod, ULONG idPointer);
