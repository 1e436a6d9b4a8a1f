#pragma once
// The search dialog (dialog 5, "Search"): the search text and the three
// options, and whether a search follows.
#include "platform/api/pm.h"

// The dialog procedure. The dialog ends with 1 when a non-empty search text
// was accepted (search now), and with 0 otherwise.
MRESULT FINDDLGPROC(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);

// Runs the dialog modally for `owner`; returns its result.
ULONG RunSearchDialog(HWND owner);
