#pragma once
// The printer device "PRN". By default it is the system's print spooler,
// CUPS `lp`, looked for in the absolute directories of PATH (never in an
// empty or relative entry, which would name a folder of guides) and started
// directly, no shell: the text goes to its standard input as UTF-8, so that
// box-drawing characters print as they look, and its report ("request id
// is ...") is thrown away. When the environment variable TOMELENS_PRINTER
// names a file or a device, "PRN" is that instead:
// - a regular file, or no file yet, gathers every printout at its end, as a
//   printer's tray would, in the bytes given (the guide's own); it is taken
//   only as a regular file that is no symbolic link, as "Tomelens.tmp" is
//   (runtime/output_file.h), and a printout that fails is cut off again;
// - a terminal, a pipe or another device (a symbolic link to one is
//   followed) gets the text as lp does, in UTF-8: the guide's control bytes
//   become the graphic characters the text pane shows for them, never
//   escape sequences for the device.
//
// A printout never holds up the window: the spooler and devices are fed by
// a thread of their own, within a time limit, after which the spooler is
// ended. PrnPrint returns at once; when the printout has ended (taken
// whole, failed, or out of time) the layer posts msgNotify to hwndNotify,
// the job's handle in the first parameter, and PrnEndJob then tells how it
// went and ends the job. A printout to a regular file is written at once,
// and told the same way.
#include "platform/api/pm_types.h"

using HPRINTER = ULONG;

// How a printout went.
inline constexpr ULONG PRN_DONE = 0;            // taken whole
inline constexpr ULONG PRN_SYSTEM = 1;          // a call of the system failed: `error`
inline constexpr ULONG PRN_NO_SPOOLER = 2;      // no lp in PATH
inline constexpr ULONG PRN_SPOOLER_FAILED = 3;  // lp ended with `status`, saying `message`
inline constexpr ULONG PRN_TIMED_OUT = 4;       // not done within `timeLimit` milliseconds
inline constexpr ULONG PRN_SYMBOLIC_LINK = 5;   // the named file is a symbolic link
inline constexpr ULONG PRN_NOT_A_FILE = 6;      // the named printer is a directory
inline constexpr ULONG PRN_READ_ONLY = 7;       // the named file has no write permission bit

inline constexpr ULONG kPrnNameSize = 1024;
inline constexpr ULONG kPrnMessageSize = 1024;

struct PRNRESULT {
    ULONG outcome;                 // PRN_*
    LONG error;                    // PRN_SYSTEM: the errno value
    LONG status;                   // PRN_SPOOLER_FAILED: lp's exit status, or 128 + the signal that ended it
    ULONG timeLimit;               // PRN_TIMED_OUT: the time limit, in milliseconds
    BOOL spooler;                  // the printer is lp (else the file or device TOMELENS_PRINTER names)
    CHAR device[kPrnNameSize];     // what TOMELENS_PRINTER names (cut to fit), or "lp"
    CHAR message[kPrnMessageSize]; // lp's own words on its standard error, UTF-8, cut to fit; or empty
};

// Starts printing `count` bytes of text in code page `idCodePage` (437
// unless given; one the layer has no table of is read as 437), which lp, a
// terminal, a pipe or a device gets in UTF-8. NULLHANDLE when no printout
// can start now (as many are still under way as may be, or a window that
// does not exist): nothing is posted then.
HPRINTER PrnPrint(HWND hwndNotify, ULONG msgNotify, const void* bytes, ULONG count, ULONG idCodePage = 437);
// Once msgNotify has come for the job: how it went, into *result. The job
// ends; FALSE for a job that is unknown or still under way.
BOOL PrnEndJob(HPRINTER job, PRNRESULT* result);
// The time a printout to lp, a terminal, a pipe or a device may take, in
// milliseconds (30000 unless changed; tests shorten it).
void PrnSetTimeLimit(ULONG milliseconds);
