#pragma once
// The open-guide dialog (dialog 4): the guides of the current directory by
// title, the credits of the highlighted one, and Open.
//
// Results of WinDlgBox: 1 when a guide was opened and installed as the
// CurrentGuide (the guide open before is closed; the new one is open at its
// start, its header still to be loaded); 0 for Cancel, Esc, or Open when
// the file cannot be opened; 2001 when the highlighted guide could not be
// opened to show its credits; 9134 (kOpenGuideRecent) for "~Recent...",
// whose list of the guides read last the caller shows instead. Only 1
// changes anything.
#include "platform/api/pm.h"

MRESULT FILEOPENDLGPROC(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);

// Runs the dialog for the main window `owner` and returns its result.
ULONG RunOpenGuideDialog(HWND owner);
