#pragma once
// The bookmarks on the action bar: "~Bookmarks", after the guide's menus
// and before "~Help", with "~Add bookmark..." (Ctrl+D), "~Edit bookmarks..."
// and the bookmarks of every guide, filled afresh each time the menu opens
// (so a bookmark another viewer added shows too). An item is the bookmark's
// name, with its guide's title at the right where that is not the guide on
// show; one whose guide has gone is dimmed, and choosing it says why it
// leads nowhere. Choosing one opens its guide if need be and shows the
// entry, as a new place in the History. The menu lists 300 at most (ids
// 9200..9499); a last line tells how many more "Edit bookmarks..." has.
//
// The file is read when the menu first opens or a bookmark is first added,
// not at the start: a long list costs the start nothing.
#include "platform/api/pm.h"

// One-time set-up: nothing read yet. Later calls do nothing.
void InitBookmarks();

// WM_INITMENU of the "~Bookmarks" submenu.
void FillBookmarksMenu(HWND client);

// Ctrl+D: the dialog with the name offered, then the bookmark saved.
void AddBookmarkCommand(HWND client);
// "Edit bookmarks...", and the menu's line for more.
void EditBookmarksCommand(HWND client);
// Items 9200..9499 of the menu.
void ChooseBookmark(HWND client, USHORT id);

