#pragma once
// The guides read last, as the reading state keeps them (newest first):
// File > "~Recent guides" lists them, each as its title, then its path, and
// the dialog "Recent guides" lists them too, for the open-guide dialog's
// button "~Recent..." (Alt+R), so that they are one key away when the
// viewer starts without a guide. Choosing one opens it at the entry and
// the place where the reader left it.
#include <string>

#include "platform/api/pm.h"
#include "reading/reading_state.h"

// The text of a guide's line, in UTF-8: "Title (path)", the title in the
// code page the guide was shown in.
std::string RecentGuideText(const RecentGuide& guide);

// Refills the submenu from the reading state; "(none)" while it is empty.
void FillRecentGuidesMenu(HWND client);

// Opens recent guide `index` (0 the newest) at its place; does nothing for
// an index the list does not have.
void OpenRecentGuide(HWND client, std::size_t index);

// Commands 9110..9119: the submenu's items.
bool IsRecentGuideCommand(USHORT id);

// Runs the dialog "Recent guides" and opens the guide chosen in it.
void ChooseRecentGuide(HWND client);
MRESULT RECENTGUIDESDLGPROC(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);
