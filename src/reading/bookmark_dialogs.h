#pragma once
// The two bookmark dialogs: the name of a new bookmark (dialog 9150, "Add
// bookmark"), offered and edited, with OK and Cancel; and "Edit bookmarks"
// (dialog 9160), which renames, deletes and reorders a working copy of the
// list, changed for good only by OK (or Show, which also shows the one
// highlighted).
#include <cstddef>
#include <string>
#include <vector>

#include "platform/api/pm.h"
#include "reading/bookmarks.h"

// Dialog 9150 with the name offered (UTF-8) and a line saying where the
// bookmark leads. 1 with *name the name given (never empty: an emptied name
// is the one offered), 0 for Cancel or Esc.
ULONG RunBookmarkNameDialog(HWND owner, std::string* name, const std::string& place);

enum class EditOutcome { kCancelled, kChanged, kShow };
// Dialog 9160 over *list, which holds the reader's changes afterwards
// (untouched when cancelled). kShow: also show (*list)[*shown].
EditOutcome RunEditBookmarksDialog(HWND owner, std::vector<Bookmark>* list, std::size_t* shown);

MRESULT BOOKMARKNAMEDLGPROC(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EDITBOOKMARKSDLGPROC(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);

// A name as a list or a menu shows it: UTF-8 (LM_INSERTITEMUTF8,
// MM_INSERTITEMUTF8), no control characters, at most 100 characters.
std::string ShownBookmarkName(const std::string& utf8);
// Where a bookmark leads, as the dialogs say it: "In GUIDE (PATH)", or why
// it leads nowhere.
std::string BookmarkPlaceLine(const Bookmark& b);
// Why the bookmark's guide does not open ("" when it does).
std::string WhyBookmarkGone(const Bookmark& b);
