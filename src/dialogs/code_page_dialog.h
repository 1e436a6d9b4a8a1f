#pragma once
// The dialog "Code page" (9500): every code page offered, by number and
// name ("866 Cyrillic (Russian)"), the one the guide on show is shown in
// highlighted and "(found)" beside the one found in its text; beside the
// list, the entry on show as the highlighted one shows it. OK, Enter in the
// list or a double click ends it with 1; Cancel and Esc with 0.
#include "platform/api/pm.h"
#include "runtime/code_page.h"

MRESULT CODEPAGEDLGPROC(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);

// Runs the dialog over the guide on show (which must be open); when it
// ends with 1, *chosen is the code page highlighted.
ULONG RunCodePageDialog(HWND owner, const CodePage** chosen);
