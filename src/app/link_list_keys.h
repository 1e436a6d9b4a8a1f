#pragma once
// The link list from the keyboard. Tab stays in the text pane, so the list
// has a key of its own: F8 gives it the focus (its first reference chosen
// when none is), and F8 or Esc gives the focus back to the pane. While the
// list has the focus, Enter follows the chosen reference instead of the
// pane's cursor line.
#include "platform/api/pm.h"

bool LinkListHasFocus();

// F8 (command 9000). A list without references does not take the focus.
void ToggleLinkListFocus(HWND client);

// Enter on either keyboard (command 102): the chosen reference while the
// list has the focus, as a double click on it would; otherwise Expand.
void EnterKey(HWND client);

// Esc (command 3001): back to the pane while the list has the focus;
// otherwise Back.
void EscKey(HWND client);
