#pragma once
// The marked block of the text pane: measuring it, copying it out, and
// putting it on the clipboard.
#include "platform/api/pm.h"
#include "runtime/types.h"

// One end of the marking: MLFQS_MINSEL, MLFQS_MAXSEL, MLFQS_ANCHORSEL or
// MLFQS_CURSORSEL.
LONG QuerySel(HWND pane, ULONG which);

// 0 when nothing is marked. Otherwise sets the pane's transfer form to
// clipboard text (lines end in CR LF) and returns the bytes, in that form,
// of the marked text and the one character after it (the marked text alone
// when it reaches the end of the text). Counted in 32 bits: a selection of
// any length is measured whole.
u32 SelectionSize(HWND pane);

// Copies the marked text in the pane's current transfer form into `buffer`,
// never more than `size` bytes and no zero byte; returns the bytes copied.
u32 CopySelectionText(HWND pane, char* buffer, u32 size);

// The marked text to the system clipboard (as Unicode text).
void CopySelectionToClipboard(HWND pane);
