// Test-only X client: prints what a selection holds, as a program pasting
// it gets it (UTF-8 text), for the tests of what the viewer copies.
// Exit code 0 with the text on standard output, 1 when the selection has
// no owner or gives no text within five seconds, 2 for bad arguments or no
// display.
//   x_selection PRIMARY|CLIPBOARD
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kTimeoutMs = 5000;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || (std::strcmp(argv[1], "PRIMARY") != 0 && std::strcmp(argv[1], "CLIPBOARD") != 0)) return 2;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 2;
    const Atom selection = XInternAtom(display, argv[1], False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom property = XInternAtom(display, "X_SELECTION_TEXT", False);
    if (XGetSelectionOwner(display, selection) == None) {
        XCloseDisplay(display);
        return 1;
    }
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XConvertSelection(display, selection, utf8, property, window, CurrentTime);
    XFlush(display);
    int status = 1;
    for (int waited = 0; waited < kTimeoutMs; waited += 20) {
        XEvent event;
        if (!XCheckTypedWindowEvent(display, window, SelectionNotify, &event)) {
            usleep(20 * 1000);
            continue;
        }
        if (event.xselection.property == None) break;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, property, 0, 1 << 20, True, AnyPropertyType, &type, &format,
                               &count, &after, &data) == Success &&
            data && format == 8) {
            std::fwrite(data, 1, count, stdout);
            status = 0;
        }
        if (data) XFree(data);
        break;
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return status;
}
