#pragma once
// A guide file dropped on the main window opens as if chosen in the
// open-guide dialog; anything else dropped (another file, a folder, several
// files, text, a link to another computer) is refused in a message box that
// says why, and the guide on show stays.
#include "platform/api/pm.h"

// DM_DROP: takes what was dropped and gives `info` back to the layer.
void TakeDrop(HWND client, DROPINFO* info);
