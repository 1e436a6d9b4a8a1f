#pragma once
// `tomelens --find TEXT [GUIDE]`, for editors that look up the word under
// the cursor. After the start-up hand-over (command 223) TEXT is looked up
// in the guide on show, or, with no guide on show, in every guide of the
// current directory: when exactly one entry is where the choices of their
// short entries and menus that read TEXT (case and the blanks around it
// aside) lead, that entry is shown at once; otherwise the window "Search
// the guide" comes up with the places that hold TEXT. The lookup is the
// window's search, run while the window is hidden, so the viewer never
// waits for it.
#include "platform/api/pm.h"

// --find without a guide's name: the start-up shows no open-guide dialog,
// since the lookup in every guide of the directory takes its place.
bool FindTakesTheOpenDialogsPlace();

// Starts the lookup; does nothing without --find, and only once.
void StartCommandLineFind(HWND client);
