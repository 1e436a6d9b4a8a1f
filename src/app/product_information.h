#pragma once
// Product information (command 30010): help panel 30010 while help is
// available, otherwise the product information dialog (dialog 3).
#include "platform/api/pm.h"

void ShowProductInformation(HWND client);

// Dialog 3: Esc ends it with 1; "OK" ends it through the default processing.
MRESULT ABOUTDLGPROC(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);
