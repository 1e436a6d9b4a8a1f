#pragma once
// This run's part in the reading state (reading/reading_store.h): read once
// at the start, then written at each change of guide (the guide left with
// the place in it, the guide opened as the newest) and at the end (the
// place in the guide on show, the window's size and position). A state
// that cannot be written is told once, on standard error; reading goes on.
#include "platform/api/pm.h"
#include "reading/reading_state.h"

// One-time: reads the state and follows the changes of guide from then on.
void InitReadingSession();

// The state as it was last read or written.
const ReadingState& ReadingSessionState();

// Gives the frame the size and position the state keeps, where they fit
// the screen.
void RestoreWindowPlace(HWND frame);

// The end of the run (WM_CLOSE): the place in the guide on show and the
// window's size and position.
void SaveReadingStateAtEnd(HWND client);

// The code page the guide on show is shown in, now the reader's choice
// for it (File > "Code page..."), kept in its record.
void RememberShownCodePage();
