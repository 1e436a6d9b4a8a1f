// Test-only X client: drops something on a top-level window as a file
// manager drags and drops it, through the XDND protocol (version 5): it
// owns the XdndSelection, sends XdndEnter, XdndPosition over the window's
// middle and XdndDrop, hands the data over when the window asks for it, and
// waits for XdndFinished. Exit code 0 when the window took the drop and
// finished, 1 when no such window came up, it refused or did not finish
// within the time, 2 for bad arguments or no display.
//   x_drop TITLE uri FILE...   drops the files as a text/uri-list
//   x_drop TITLE text TEXT     drops plain text
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "x_find_window.h"

namespace {

constexpr long kTimeoutMs = 30000;
constexpr long kXdndVersion = 5;

struct Atoms {
    Atom aware, selection, enter, position, status, drop, finished, copy, type, plain, utf8;
    explicit Atoms(Display* d)
        : aware(XInternAtom(d, "XdndAware", False)),
          selection(XInternAtom(d, "XdndSelection", False)),
          enter(XInternAtom(d, "XdndEnter", False)),
          position(XInternAtom(d, "XdndPosition", False)),
          status(XInternAtom(d, "XdndStatus", False)),
          drop(XInternAtom(d, "XdndDrop", False)),
          finished(XInternAtom(d, "XdndFinished", False)),
          copy(XInternAtom(d, "XdndActionCopy", False)),
          type(XInternAtom(d, "text/uri-list", False)),
          plain(XInternAtom(d, "text/plain", False)),
          utf8(XInternAtom(d, "text/plain;charset=utf-8", False)) {}
};

void Send(Display* d, Window target, Atom message, long l0, long l1, long l2, long l3, long l4) {
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = target;
    e.xclient.message_type = message;
    e.xclient.format = 32;
    e.xclient.data.l[0] = l0;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(d, target, False, NoEventMask, &e);
    XFlush(d);
}

// A file's name as a file: URL, each byte that is no letter, digit or one of
// "-._~/" percent-encoded.
std::string FileUrl(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("-._~/", c)) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

// The drop's time: a server timestamp, from a change of a property of our own.
Time ServerTime(Display* d, Window w) {
    const Atom stamp = XInternAtom(d, "X_DROP_TIME", False);
    XSelectInput(d, w, PropertyChangeMask);
    XChangeProperty(d, w, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent e;
    for (;;) {
        XNextEvent(d, &e);
        if (e.type == PropertyNotify && e.xproperty.atom == stamp) return e.xproperty.time;
    }
}

// Answers a request for the selection's data; true when it was answered.
void Answer(Display* d, const XSelectionRequestEvent& r, const Atoms& a, const std::string& data, Atom type) {
    XEvent reply;
    std::memset(&reply, 0, sizeof reply);
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = r.requestor;
    reply.xselection.selection = r.selection;
    reply.xselection.target = r.target;
    reply.xselection.time = r.time;
    reply.xselection.property = None;
    if (r.target == type || (type == a.plain && (r.target == a.utf8 || r.target == XA_STRING))) {
        const Atom property = r.property != None ? r.property : r.target;
        XChangeProperty(d, r.requestor, property, r.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
        reply.xselection.property = property;
    }
    XSendEvent(d, r.requestor, False, NoEventMask, &reply);
    XFlush(d);
}

// Waits for an event that `want` takes, answering selection requests meanwhile.
template <typename Want>
bool WaitFor(Display* d, const Atoms& a, const std::string& data, Atom type, Want want) {
    for (long waited = 0; waited < kTimeoutMs;) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == SelectionRequest) {
                Answer(d, e.xselectionrequest, a, data, type);
                continue;
            }
            if (want(e)) return true;
        }
        usleep(10 * 1000);
        waited += 10;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const std::string title = argv[1], kind = argv[2];
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 2;
    XIgnoreErrors();
    const Atoms a(d);
    std::string data;
    Atom type = a.type;
    if (kind == "uri") {
        for (int i = 3; i < argc; ++i) data += FileUrl(argv[i]) + "\r\n";
    } else if (kind == "text") {
        data = argv[3];
        type = a.plain;
    } else {
        return 2;
    }
    const Window target = XWaitForWindow(d, title, kTimeoutMs);
    if (!target) return 1;
    const Window source = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    const Time time = ServerTime(d, source);
    XSetSelectionOwner(d, a.selection, source, time);

    XWindowAttributes at;
    XGetWindowAttributes(d, target, &at);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(d, target, DefaultRootWindow(d), at.width / 2, at.height / 2, &x, &y, &child);

    Send(d, target, a.enter, static_cast<long>(source), kXdndVersion << 24, static_cast<long>(type), 0, 0);
    Send(d, target, a.position, static_cast<long>(source), 0, (x << 16) | y, static_cast<long>(time),
         static_cast<long>(a.copy));
    bool accepted = false;
    if (!WaitFor(d, a, data, type, [&](const XEvent& e) {
            if (e.type != ClientMessage || e.xclient.message_type != a.status) return false;
            accepted = (e.xclient.data.l[1] & 1) != 0;
            return true;
        }))
        return 1;
    if (!accepted) return 1;
    Send(d, target, a.drop, static_cast<long>(source), 0, static_cast<long>(time), 0, 0);
    bool done = false;
    const bool finished = WaitFor(d, a, data, type, [&](const XEvent& e) {
        if (e.type != ClientMessage || e.xclient.message_type != a.finished) return false;
        done = true;
        return true;
    });
    XCloseDisplay(d);
    return finished && done ? 0 : 1;
}
