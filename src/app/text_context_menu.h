#pragma once
// The text pane's context menu (menu 9150): Copy, Search..., Back, Forward,
// Copy address, Add bookmark and Open in new window, each enabled as things
// stand when it opens. A right click on the text or the Menu key asks for
// it; a right click over the grey strip stays Back.
#include "platform/api/pm.h"

// Loads the menu for the main window; once, while the window is made.
void CreateTextContextMenu(HWND client);
void DestroyTextContextMenu();

// WM_CONTEXTMENU from the text pane: mp1 the place in the pane, mp2 whether
// the pointer asked (else the keyboard: the first item is highlighted).
void ShowTextContextMenu(HWND client, MPARAM mp1, MPARAM mp2);
