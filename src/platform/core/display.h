#pragma once
// Reaching the window system. Qt ends the process (an abort, with messages
// of its own) when the display it is to use does not answer, and exits with
// code 1 when the X or Wayland connection breaks later; the program must end
// quietly with exit code 0 in both cases.
//
// display_probe.cpp looks at the display without Qt (the X headers and
// Qt's do not mix in one file); display_watch.cpp starts Qt and watches the
// connection while the program runs.
#include <string>

class QApplication;

namespace pmlayer {

// Whether a display answers, and which platforms Qt is then to try, in
// order: those QT_QPA_PLATFORM names whose display answers (the X server of
// DISPLAY for "xcb", the socket of WAYLAND_DISPLAY for "wayland"), or
// without it Wayland where WAYLAND_DISPLAY (or a Wayland session) leads to a
// compositor that answers, then X where DISPLAY's server answers. Platforms
// that need no display ("offscreen", "minimal", ...) count as reachable.
// The choice is kept for StartQtApplication.
bool DisplayReachable();
// That choice, as QT_QPA_PLATFORM and -platform take it ("wayland;xcb");
// empty before DisplayReachable or when nothing answered.
const std::string& ChosenPlatforms();

// Makes a broken connection to `xDisplay` (an Xlib Display*) end the process
// at once, silently, with exit code 0.
void ExitOnXConnectionLoss(void* xDisplay);

// Makes the Qt application on the chosen platforms (argv gains -platform).
// Qt's messages while it starts are held back and given out once it has
// started; if it cannot start at all, the process ends silently with exit
// code 0 instead of aborting. Then watches the X or Wayland connection.
QApplication* StartQtApplication(int& argc, char** argv);
// Before the application goes: the connection is no longer watched.
void StopWatchingDisplay();

// Ends the process now with exit code 0 (standard output flushed first).
[[noreturn]] void EndQuietly();

}  // namespace pmlayer
