#pragma once
// The Help menu's items follow whether online help is there.

// Enables the four Help items 30001..30004 exactly while help is available;
// item 30010 is left as it is.
void UpdateHelpMenuItems();
