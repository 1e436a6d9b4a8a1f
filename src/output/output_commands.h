#pragma once
// The output commands of the File menu: the marked block of the text pane to
// the printer "PRN", to the output file, or added to the output file's end.
// With nothing marked none of them opens or creates anything. A failure is
// told in a message box owned by the pane's owner, the main window, with
// the file and the reason; success is not told.
//
// The output file is written as runtime/output_file.h writes: only as a
// regular file that is no symbolic link. Copy to file writes the new text
// beside it and renames it over the old, so a failed write leaves the old
// file whole; a failed Append cuts the file back to what it was.
//
// Printing goes on after the command returns (pm_printer.h): the printer
// posts kMsgPrintEnded to the main window, whose procedure hands it to
// PrintEnded.
#include "platform/api/pm.h"

// The output file: a name without a directory, so it lies in the current one.
inline constexpr PCSZ kOutputFileName = "Tomelens.tmp";

// Posted to the main window when a printout has ended; the first parameter
// is the printer's job.
inline constexpr ULONG kMsgPrintEnded = WM_USER + 1;

// The marked text to the printer device "PRN".
void PrintSelection(HWND pane);
// "Tomelens.tmp" replaced by (or made with) the marked text.
void CopySelectionToFile(HWND pane);
// The marked text added at the end of "Tomelens.tmp" (made when missing),
// over a last byte 0x1A (an end-of-file mark) if it has one, and after a
// CR LF when the file does not end with a line end there.
void AppendSelectionToFile(HWND pane);
// kMsgPrintEnded: tells the printout's failure, if it failed.
void PrintEnded(HWND owner, MPARAM job);
