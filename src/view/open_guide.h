#pragma once
// Opening a guide: the command line at start-up and the load sequence every
// newly opened guide goes through.
#include "platform/api/pm.h"

inline constexpr USHORT kCmdStartupGuide = 223;

// Examines the command line's first argument and posts command 223 to `client`
// with the opened flag (1: the CurrentGuide is open) in the high word.
void OpenCommandLineGuide(HWND client);

// Header, menus, font, colours, window title and the first short entry of the
// CurrentGuide (which must be open). Empties the History and the line links.
void LoadGuide(HWND client);
