// Test-only X client: waits for a top-level window with the given title,
// asks it to close, as a window manager's close button does (a
// WM_DELETE_WINDOW client message), and waits until it is gone. Exit code 0
// when the window went, 1 when no such window came up or it stayed, both
// within the time given, 2 without a display. With "wait" it only waits
// for the window to come up (exit code 0) and leaves it alone.
//   x_close_window TITLE [TIMEOUT_MS [wait]]
//
// Waiting for the window to go keeps closes in the order a user gives them:
// while a modal dialog is still up, its owner drops a close request.
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "x_find_window.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string title = argv[1];
    const long timeoutMs = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 10000;
    const bool waitOnly = argc > 3 && std::strcmp(argv[3], "wait") == 0;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 2;
    XIgnoreErrors();
    const Window window = XWaitForWindow(display, title, timeoutMs);
    if (!window || waitOnly) {
        XCloseDisplay(display);
        return window ? 0 : 1;
    }
    XAskToClose(display, window);
    bool gone = false;
    for (long waited = 0; !gone && waited <= timeoutMs; waited += 50) {
        gone = XFindWindow(display, title) != window;
        if (!gone) usleep(50 * 1000);
    }
    XCloseDisplay(display);
    return gone ? 0 : 1;
}
