#pragma once
// The printer device "PRN". By default it is the system's print spooler:
// each open starts CUPS `lp` (found on PATH, started directly, no shell), what
// is written goes to its standard input as UTF-8 (so box-drawing characters
// print as they look), and the close hands the job over. When the environment
// variable TOMELENS_PRINTER names a file or device, "PRN" is that instead,
// and it receives the bytes unchanged (code page 437); a regular file of that
// name gathers every printout at its end, as a printer's tray would.
#include "platform/api/pm_types.h"

using HPRINTER = ULONG;

// Opens the printer; NULLHANDLE when there is none (no `lp` that can be
// started, or the named file or device cannot be opened). Nothing is printed
// then.
HPRINTER PrnOpen();
// Sends `count` bytes of code page 437 text; returns how many were taken.
ULONG PrnWrite(HPRINTER printer, const void* bytes, ULONG count);
// Closes the device; for `lp`, ends its input and waits until it has taken the job.
BOOL PrnClose(HPRINTER printer);
