#pragma once
// The window "Search the guide" (dialog 9060): a text, its options and a
// scope, a live count and the list of the places found, beside the main
// window. It is modeless: the viewer stays in use while the search runs on
// the engine's worker threads (search/guide_search.h), and a timer of the
// window takes the hits in, a few hundred rows a tick, so that the main
// window never waits on it.
//
// Enter or a double click on a place keeps it as the chosen place and
// posts command 9051 (kCmdShowSearchResult) to the main window, which shows
// it (TakeChosenSearchPlace). The window stays open for the next one.
#include <string>
#include <vector>

#include "platform/api/pm.h"
#include "runtime/types.h"
#include "search/guide_search.h"

// What to look for and where. The text is UTF-8, as typed.
struct GuideSearchRequest {
    std::string text;
    bool caseSensitive = false;
    bool regularExpression = false;
    bool wholeWords = false;
    bool allGuides = false;  // all guides of the current directory, not the guide on show
};

// A place to show: the entry at `entry` of the guide at `guide`, with the
// characters start .. start + length of its line `line` (from 1) marked;
// line 0 marks nothing.
struct SearchPlace {
    std::string guide;
    u32 entry = 0;
    u32 line = 0;
    u32 start = 0;
    u32 length = 0;
};

// Told of a search that the window runs hidden for someone else (tomelens
// --find): each tick of the window's timer until `tick` returns false, with
// whether every place found is listed.
struct GuideSearchWatch {
    bool (*tick)(bool finished);
};

MRESULT GUIDESEARCHDLGPROC(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);

// Shift+F3: shows the window for the main window `owner` (made anew with
// the text and options of the last search), or brings it forward with the
// text selected for a new search.
void OpenGuideSearchWindow(HWND owner);

// Makes the window with `request` filled in and starts the search. The
// window is shown unless `watch` is given: then it stays hidden until
// ShowGuideSearchWindow (or Shift+F3), and `watch` is told of the search.
void StartGuideSearch(HWND owner, const GuideSearchRequest& request, const GuideSearchWatch* watch = nullptr);
void ShowGuideSearchWindow();

// Stops the search and closes the window (also at the program's end).
void CloseGuideSearchWindow();

// The window, or NULLHANDLE when it is not open.
HWND GuideSearchWindow();

// The guides the last search looked in (paths, as the engine got them),
// and the code page each was given in (GuideSearchOptions::guideCodePages:
// the one shown for the guide on show, the reader's choice or --code-page
// for another; 0 where the engine finds it in the guide's text).
const std::vector<std::string>& GuideSearchGuides();
const std::vector<u16>& GuideSearchCodePages();

// The place chosen last, taken once; false when none waits.
bool TakeChosenSearchPlace(SearchPlace* place);

// A line for the user in place of the count (a place that could not be
// shown), code page 437.
void ShowGuideSearchNote(const std::string& text);

// Whether a search is still running or being listed; for tests.
bool GuideSearchBusy();
