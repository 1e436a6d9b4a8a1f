#pragma once
// A note in the main window's title bar for a moment: "Guide title — why",
// for what the reader should know without a dialog in the way (an address
// whose offset is no entry, a guide that has gone). The title comes back by
// itself after a few seconds, or as soon as another guide sets its own.
#include <string>

#include "platform/api/pm.h"

inline constexpr ULONG kPlaceNoteMilliseconds = 6000;

// `note` is UTF-8 (it may name a file).
void ShowPlaceNote(HWND client, const std::string& note);

// The client's WM_TIMER: true when it was the note's timer, whose end
// gives the title back.
bool EndPlaceNote(HWND client, USHORT timer);
