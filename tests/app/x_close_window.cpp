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
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string TitleOf(Display* display, Window window) {
    // The UTF-8 title first, as toolkits set it, then the plain one.
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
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

// Windows come and go while they are searched: a request about one that
// has just gone fails, and the search goes on.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

Window FindWindow(Display* display, Window parent, const std::string& title, int depth) {
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable && TitleOf(display, children[i]) == title)
            found = children[i];
        else if (depth < 2)
            found = FindWindow(display, children[i], title, depth + 1);
    }
    if (children) XFree(children);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string title = argv[1];
    const long timeoutMs = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 10000;
    const bool waitOnly = argc > 3 && std::strcmp(argv[3], "wait") == 0;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 2;
    XSetErrorHandler(IgnoreError);
    const Window root = DefaultRootWindow(display);
    Window window = 0;
    long waited = 0;
    for (; !window && waited <= timeoutMs; waited += 50) {
        window = FindWindow(display, root, title, 0);
        if (!window) usleep(50 * 1000);
    }
    if (!window || waitOnly) {
        XCloseDisplay(display);
        return window ? 0 : 1;
    }
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    bool gone = false;
    for (; !gone && waited <= timeoutMs; waited += 50) {
        gone = FindWindow(display, root, title, 0) != window;
        if (!gone) usleep(50 * 1000);
    }
    XCloseDisplay(display);
    return gone ? 0 : 1;
}
