// Times the viewer from its start with a guide until it has shown the
// guide's first entry and closed again: starts PROGRAM GUIDE, waits for a
// top-level window titled TITLE (the guide's title, set while the guide
// loads), asks it to close as a window manager's close button does, and
// waits for the program to end; the close is handled once loading is done.
//   open_timer RUNS TITLE PROGRAM GUIDE
// Needs an X display (bench/reading_goals.sh runs it under xvfb-run).
// Prints "min_ms median_ms".
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "x_find_window.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: open_timer RUNS TITLE PROGRAM GUIDE\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    const std::string title = argv[2];
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 2;
    XIgnoreErrors();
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
            window = XFindWindow(display, title);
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
        XAskToClose(display, window);
        waitpid(pid, &status, 0);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    XCloseDisplay(display);
    std::sort(ms.begin(), ms.end());
    std::printf("%.1f %.1f\n", ms.front(), ms[ms.size() / 2]);
    return 0;
}
