#pragma once
// The commands of the main window: menu items, accelerator keys, buttons
// and the command 223 posted at start-up, all arriving as WM_COMMAND.
#include "platform/api/pm.h"

// Runs command `id` (the low word of WM_COMMAND's first parameter). True for
// every command of the program's table, which is then answered with 0.
bool DispatchCommand(HWND client, USHORT id, MPARAM mp1);

// Enables Expand, Back, "<", ">", Search and Next exactly while a guide is
// open; Fonts and Colors are always enabled.
void EnableGuideButtons(HWND client);
