#pragma once
// The output commands of the File menu: the marked block of the text pane to
// the printer "PRN", to the output file, or added to the output file's end.
// Each opens, writes and closes within the one call; none of them reports
// anything, and with nothing marked none of them opens or creates anything.
#include "platform/api/pm.h"

// The output file: a name without a directory, so it lies in the current one.
inline constexpr PCSZ kOutputFileName = "Tomelens.tmp";

// The marked text to the printer device "PRN".
void PrintSelection(HWND pane);
// "Tomelens.tmp" emptied (or created), then the marked text written to it.
void CopySelectionToFile(HWND pane);
// The marked text added at the end of "Tomelens.tmp" (created when missing),
// over a last byte 0x1A (an end-of-file mark) if it has one.
void AppendSelectionToFile(HWND pane);
