#pragma once
// For the test-only X clients and the opening benchmark: finding a shown
// top-level window by its title, and asking it to close.
#include <X11/Xlib.h>

#include <string>

// The window's title: the UTF-8 one as toolkits set it, else the plain one.
std::string XWindowTitle(Display* display, Window window);

// A viewable window with that title among the root's children and their
// children, or 0.
Window XFindWindow(Display* display, const std::string& title);

// Waits up to timeoutMs for the window to show; 0 when it did not.
Window XWaitForWindow(Display* display, const std::string& title, long timeoutMs);

// Asks the window to close as a window manager's close button does (a
// WM_DELETE_WINDOW client message), and sends the request at once.
void XAskToClose(Display* display, Window window);

// Windows come and go while they are searched: a request about one that
// has just gone fails, and the search goes on.
void XIgnoreErrors();
