#pragma once
// Opening a guide: the command line at start-up and the load sequence every
// newly opened guide goes through.
#include <string>

#include "platform/api/pm.h"
#include "view/places.h"

inline constexpr USHORT kCmdStartupGuide = 223;

// Examines the command line's guide name (its first argument, unless given)
// and posts command 223 to `client` with the opened flag (1: the
// CurrentGuide is open) in the high word.
void OpenCommandLineGuide(HWND client);
void OpenCommandLineGuide(HWND client, const std::string& name);

// Header, menus, font, colours, window title and the first short entry of the
// CurrentGuide (which must be open). Empties the History (Forward with it)
// and the line links. With `firstEntry`, the entry at that offset (which
// the caller knows for an entry's start) is shown instead of the first one.
void LoadGuide(HWND client, u32 firstEntry = 0);

// Opens the guide at `path` in place of the CurrentGuide and loads it as
// LoadGuide does, but shows the entry at `offset` (its first entry when
// that shows nothing), at `place` (its top when null), and keeps the
// History: Back then returns to the entry on show before, in the guide
// before. False, with nothing changed, when the file does not open as a
// guide (WhyNoGuide tells why). The caller knows the offset for an
// entry's start.
bool OpenGuideAt(HWND client, const std::string& path, u32 offset, const EntryPlace* place);

// Called at the end of every load with the guide left and the place in it
// (null when no entry of a guide was on show), once the new guide shows
// its entry: the reading state keeps both.
using GuideChangeHook = void (*)(HWND client, const GuidePlace* left);
void SetGuideChangeHook(GuideChangeHook hook);
