#pragma once
// The font dialog (dialog 6, "Fonts available"): the fonts of FontList in
// its order, "Italic" and "Bold" for the highlighted font, "Select" to
// choose it. Flags changed here stay in the entries even when the dialog is
// cancelled; they reach the text pane at the next ApplyFont of the entry.
#include "platform/api/pm.h"

MRESULT FONTDLGPROC(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);

// Runs the dialog: 1 when a font was chosen (ChosenFont is the highlighted
// entry), 0 for Cancel or Escape.
ULONG RunFontDialog(HWND owner);
