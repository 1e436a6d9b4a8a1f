#pragma once
// A second window: an entry opened in a new process of the viewer, started
// directly at the entry's address (no shell), beside this one. File > "New
// window" (Ctrl+N) and the context menu's "Open in new window" take the entry
// on show; Shift+Enter, a Shift+double click or a middle click take the
// choice (of a list of choices, or of the link list). A program that does
// not start is told in a message box, with why.
#include <string>

#include "platform/api/pm.h"
#include "runtime/types.h"

// The entry on show in a new window.
void NewWindowCommand(HWND client);

// Where the choice is taken from: the cursor line of the text pane, the
// link list's selected reference, or whichever of the two has the focus.
enum class ChoiceSource { kTextPane, kLinkList, kFocus };

// That choice's entry in a new window.
void ChoiceInNewWindow(HWND client, ChoiceSource source);

// The context menu's item: the choice on the cursor line of a list of
// choices, else the entry on show.
void OpenInNewWindow(HWND client);

// The program a new window runs: the viewer itself (its executable), unless
// set (tests put another in its place; an empty path restores the viewer).
void SetNewWindowProgram(const std::string& path);
