#pragma once
// Showing a place that the whole-guide search found: its guide is opened
// at that entry when it is not the one on show, keeping the History,
// otherwise its entry is shown as a link shows it; either way Back returns
// to the entry shown before, and the match is marked and scrolled into view.
#include "platform/api/pm.h"
#include "search/guide_search_window.h"

// False, with nothing changed, when the guide does not open (any more).
bool ShowSearchPlace(HWND client, const SearchPlace& place);

// Command 9051: the place chosen in the window "Search the guide".
void ShowChosenSearchPlace(HWND client);
