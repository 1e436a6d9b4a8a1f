#pragma once
// The colour dialog (dialog 7, "Colors available"): the text colour and the
// background colour of the text pane, each picked by name from the eighteen
// colour names of the string table. String id i names colour index i - 2
// ("White" -2 to "Pale Gray" 15); every list entry carries its string id as
// item handle, so its place in the sorted list does not matter.
#include "platform/api/pm.h"

MRESULT COLORDLGPROC(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);

// Runs the dialog: 1 when "Set" stored both colours in CurrentOptions, 0 for
// Cancel or Escape (nothing changed).
ULONG RunColourDialog(HWND owner);

// Gives the text pane the colours of CurrentOptions.
void ApplyColours(HWND pane);

// Fills the list with the colour names in ascending order and selects the
// one of `colour`; a colour outside -2..15 leaves none selected.
void FillColourList(HWND dialog, LONG colour, USHORT listId);

// The colour of the list's selected entry; `unchanged` when none is selected.
LONG SelectedColour(HWND dialog, USHORT listId, LONG unchanged);
