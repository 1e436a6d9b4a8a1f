// Times the viewer from its start with a guide until it has shown the
// guide's first entry and closed again: starts PROGRAM GUIDE, waits for a
// top-level window titled TITLE (the guide's title, set while the guide
// loads), asks it to close as a window manager's close button does, and
// waits for the program to end; the close is handled once loading is done.
//   open_timer RUNS TITLE PROGRAM GUIDE
// Needs an X display (bench/reading_goals.sh runs it under xvfb-run).
// Prints "min_ms median_ms".
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string TitleOf(Display* display, Window window) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success && data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return title;
}

int IgnoreError(Display*, XErrorEvent*) { return 0; }

Window FindWindow(Display* display, Window parent, const std::string& title, int depth) {
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        if (TitleOf(display, children[i]) == title) found = children[i];
        else if (depth < 2) found = FindWindow(display, children[i], title, depth + 1);
    }
    if (children) XFree(children);
    return found;
}

void AskToClose(Display* display, Window window) {
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: open_timer RUNS TITLE PROGRAM GUIDE\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    const std::string title = argv[2];
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 2;
    XSetErrorHandler(IgnoreError);
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            execl(argv[3], argv[3], argv[4], static_cast<char*>(nullptr));
            _exit(127);
        }
        Window window = 0;
        int status = 0;
        bool ended = false;
        for (int waited = 0; !window && waited < 60000; ++waited) {
            window = FindWindow(display, DefaultRootWindow(display), title, 0);
            if (!window) usleep(1000);
            if (waitpid(pid, &status, WNOHANG) == pid) {
                ended = true;
                break;
            }
        }
        if (!window || ended) {
            std::fprintf(stderr, "open_timer: no window titled \"%s\"\n", title.c_str());
            if (!ended) kill(pid, SIGKILL), waitpid(pid, &status, 0);
            return 1;
        }
        AskToClose(display, window);
        waitpid(pid, &status, 0);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    XCloseDisplay(display);
    std::sort(ms.begin(), ms.end());
    std::printf("%.1f %.1f\n", ms.front(), ms[ms.size() / 2]);
    return 0;
}
