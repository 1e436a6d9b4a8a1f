#pragma once
// "Choose a folder" (dialog 9175), for the open-guide dialog's "Folder...":
// the folder's path, which may be typed, and its folders (".." first, then
// the others by name; hidden ones are left out). Enter or a double click
// on one goes into it; OK takes the folder of the path line.
#include <string>

#include "platform/api/pm.h"

// Runs the dialog from the folder `start`. 1 when a folder was chosen: then
// *chosen is its plain absolute path; 0 for Cancel or Esc.
ULONG RunChooseFolderDialog(HWND owner, const std::string& start, std::string* chosen);

MRESULT FOLDERDLGPROC(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);
