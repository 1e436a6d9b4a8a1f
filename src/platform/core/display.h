#pragma once
// Reaching the window system. Qt ends the process (an abort, with messages
// of its own) when the display it is to use does not answer, and exits with
// code 1 when the X connection breaks later; the program must end quietly
// with exit code 0 in both cases.
//
// display_probe.cpp looks at the display without Qt (the X headers and
// Qt's do not mix in one file); display_watch.cpp starts Qt and watches the
// connection while the program runs.
class QApplication;

namespace pmlayer {

// Whether the display Qt would use answers: the X server of DISPLAY for
// "xcb", the socket of WAYLAND_DISPLAY for "wayland", for each platform
// QT_QPA_PLATFORM names (or the one Qt picks without it). Platforms that
// need no display ("offscreen", "minimal", ...) count as reachable.
bool DisplayReachable();

// Makes a broken connection to `xDisplay` (an Xlib Display*) end the process
// at once, silently, with exit code 0.
void ExitOnXConnectionLoss(void* xDisplay);

// Makes the Qt application. Qt's messages while it starts are held back and
// given out once it has started; if it cannot start at all, the process
// ends silently with exit code 0 instead of aborting. Then watches the X
// connection, if there is one.
QApplication* StartQtApplication(int& argc, char** argv);
// Before the application goes: the connection is no longer watched.
void StopWatchingDisplay();

// Ends the process now with exit code 0 (standard output flushed first).
[[noreturn]] void EndQuietly();

}  // namespace pmlayer
