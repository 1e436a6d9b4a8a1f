#pragma once
// Zoom: the text's size stepped through the sizes FontList offers for the
// face of the chosen font, with the chosen font's italic and bold. The font
// dialog's choice stays ChosenFont; a zoomed size is only the font shown,
// until Ctrl+0 (or a font chosen in the dialog) returns to it. ApplyFont
// applies and records the font shown, so Save Options saves the zoomed size
// as part of the font.
#include "options/font_list.h"

// One-time set-up: not zoomed. Later calls do nothing.
void InitFontZoom();

// The entry ApplyFont applies: the zoomed size, else ChosenFont.
FontEntry* ShownFont();

// The entry of FontList with the face of `from` at the next larger
// (direction > 0) or smaller (direction < 0) size, or null when `from` is
// already the largest or smallest of its face. Of two entries with one
// face and size, the first in FontList.
FontEntry* NextFontSize(const FontEntry* from, int direction);

// One step larger or smaller, applied to the pane; at either end of the
// sizes nothing changes. True when the size changed.
bool ZoomFont(HWND pane, int direction);

// Back to ChosenFont's own size. True when the size changed.
bool ResetFontZoom(HWND pane);

// Forgets the zoom without applying anything (a font chosen in the dialog).
void ForgetFontZoom();
