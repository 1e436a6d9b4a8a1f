#pragma once
// Resource tables for the window tests, written the way the program writes
// its own: a main frame with an action bar and accelerators (id 1), and a
// dialog with an entry field, check boxes and push buttons (id 5).
#include "platform/api/pm.h"

inline constexpr ULONG kMainResources = 1;
inline constexpr ULONG kSearchDialog = 5;

void RegisterTestResources();
