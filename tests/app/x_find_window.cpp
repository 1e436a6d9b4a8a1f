/*
 * Finds a shown X window by its exact title and can ask it to close. XWaitForWindow polls
 * XFindWindow, which walks the window tree down from the root and compares titles. XIgnoreErrors
 * should be called first, since Xlib's default error handler ends the process when a request names
 * a window that has gone.
 */
#include "x_find_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstring>

namespace {

int IgnoreError(Display*, XErrorEvent*) { return 0; }

// Depth 0 looks at the root's children and depth 2 is the last, so three levels are searched. A
// window that does not match is still entered, as a window manager may wrap the titled one in a
// frame.
Window FindIn(Display* display, Window parent, const std::string& title, int depth) {
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable && XWindowTitle(display, children[i]) == title)
            found = children[i];
        else if (depth < 2)
            found = FindIn(display, children[i], title, depth + 1);
    }
    if (children) XFree(children);
    return found;
}

}  // namespace

std::string XWindowTitle(Display* display, Window window) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    // The length counts 32-bit units, so up to 4096 bytes are read. A property of another type
    // gives a count of 0, and the plain name is tried.
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        if (!title.empty()) return title;
    }
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

Window XFindWindow(Display* display, const std::string& title) {
    return FindIn(display, DefaultRootWindow(display), title, 0);
}

Window XWaitForWindow(Display* display, const std::string& title, long timeoutMs) {
    // Looks before sleeping: a timeout of 0 still looks once, and 100 looks three times.
    for (long waited = 0; waited <= timeoutMs; waited += 50) {
        if (Window window = XFindWindow(display, title)) return window;
        usleep(50 * 1000);
    }
    return 0;
}

void XAskToClose(Display* display, Window window) {
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server sends the event to the client that created the window.
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

void XIgnoreErrors() { XSetErrorHandler(IgnoreError); }
