#pragma once
// Opening an entry named by its guide and offset (an address, a bookmark, a
// recent guide, a dropped file) as a new place in the History: Back then
// returns to the entry on show before, in its own guide, and Forward is
// emptied, as after a link.
//
// An offset that is not the start of a short or long entry of the guide
// (reading/entry_start.h: beyond the file, inside an entry, a menu, damaged)
// shows the guide's first entry instead, never bytes read as an entry; a
// guide that does not open changes nothing. Either is told on standard
// error ("tomelens: PATH: 123 lies inside an entry; its first entry is
// shown", "tomelens: PATH was not found") and in the title bar for a
// moment (app/place_note.h).
#include <string>

#include "platform/api/pm.h"
#include "view/history.h"

enum class PlaceOpened {
    kShown,            // the entry is on show
    kFirstEntryShown,  // the offset names no entry: the guide's first one is on show
    kNotOpened,        // the guide does not open: nothing changed
};

// Opens the entry at `offset` of the guide at `path` (absolute, or relative
// to the current directory), at `place` in it (its top when null). The
// guide on show stays when `path` names its file. Offset 0 names no entry:
// the guide's first entry is shown, with no note.
PlaceOpened OpenPlace(HWND client, const std::string& path, u32 offset, const EntryPlace* place = nullptr);

// Why the guide at `path` did not open, or why `offset` names no entry of
// it, in the words OpenPlace tells (without the program's name); empty
// when the entry opens.
std::string WhyPlaceNotOpened(const std::string& path, u32 offset);
