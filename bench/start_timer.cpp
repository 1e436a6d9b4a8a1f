// Times programs from their start until their window is on the screen:
// starts each PROGRAM with its ARGS, polls the window tree every 2 ms for a
// viewable top-level window titled TITLE, notes the time, and ends the
// program. The programs take turns, run after run, so that whatever else the
// machine does falls on all of them alike; they run without a session bus
// (DBUS_SESSION_BUS_ADDRESS unset), as on a plain X display.
//   start_timer RUNS TITLE PROGRAM [ARGS...] -- TITLE PROGRAM [ARGS...] ...
// Needs an X display (bench/window_goals.sh runs it under xvfb-run).
// Prints one line per program: its title, the fastest and the median ms.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "x_find_window.h"

namespace {

struct Program {
    std::string title;
    std::vector<char*> argv;  // ends with a null
    std::vector<double> ms;
};

constexpr int kPollMicroseconds = 2000;
constexpr double kGiveUpMs = 20000;

// Milliseconds from the start until the window is viewable, or -1.
double TimeOne(Display* display, const Program& p) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(p.argv[0], p.argv.data());
        _exit(127);
    }
    double ms = -1;
    for (;;) {
        const double now =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (XFindWindow(display, p.title)) {
            ms = now;
            break;
        }
        int status = 0;
        if (now > kGiveUpMs || waitpid(pid, &status, WNOHANG) == pid) break;
        usleep(kPollMicroseconds);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    // The next run starts on a display without the last one's window.
    XSync(display, False);
    return ms;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: start_timer RUNS TITLE PROGRAM [ARGS...] [-- TITLE PROGRAM [ARGS...]]...\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    std::vector<Program> programs;
    for (int i = 2; i < argc;) {
        Program p;
        p.title = argv[i++];
        while (i < argc && std::strcmp(argv[i], "--") != 0) p.argv.push_back(argv[i++]);
        if (i < argc) ++i;
        if (p.argv.empty()) return 2;
        p.argv.push_back(nullptr);
        programs.push_back(std::move(p));
    }
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 2;
    XIgnoreErrors();
    // One run of each first, untimed: the files they read come into the cache.
    for (const Program& p : programs) TimeOne(display, p);
    for (int r = 0; r < runs; ++r) {
        for (Program& p : programs) {
            const double ms = TimeOne(display, p);
            if (ms < 0) {
                std::fprintf(stderr, "start_timer: no window titled \"%s\"\n", p.title.c_str());
                return 1;
            }
            p.ms.push_back(ms);
        }
    }
    XCloseDisplay(display);
    for (const Program& p : programs)
        std::printf("%-16s %7.1f %7.1f\n", p.title.c_str(), *std::min_element(p.ms.begin(), p.ms.end()),
                    Median(p.ms));
    return 0;
}
