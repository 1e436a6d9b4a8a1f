// Start-up to first paint under Weston: the viewer with a guide against a
// bare Qt window of the same size, each started RUNS times, one after the
// other, as clients of a headless Weston this program starts itself.
//   wayland_first_paint RUNS VIEWER GUIDE BARE_QT_WINDOW
// The first paint is the client's first commit of a surface with a buffer
// attached, read from its own Wayland log (WAYLAND_DEBUG=client), whose
// timestamps come from the clock this program starts the client by; the
// client is ended after it. Prints min and median of each, and their ratios.
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "support/temp_file.h"
#include "support/weston_session.h"

namespace {

// libwayland's log clock: microseconds of the real-time clock, in 32 bits.
unsigned LogClockNow() {
    timespec tp{};
    clock_gettime(CLOCK_REALTIME, &tp);
    return static_cast<unsigned>(tp.tv_sec * 1000000L + tp.tv_nsec / 1000);
}

// The size of the first buffer the client made: its window's size.
std::optional<std::pair<int, int>> FirstBufferSize(const std::string& log) {
    static const std::regex buffer(R"(-> wl_shm_pool@\d+\.create_buffer\(new id wl_buffer@\d+, \d+, (\d+), (\d+),)");
    std::smatch m;
    if (!std::regex_search(log, m, buffer)) return std::nullopt;
    return std::pair{std::stoi(m[1]), std::stoi(m[2])};
}

// The log time of the first commit of a surface that has a buffer attached.
std::optional<unsigned> FirstPaint(const std::string& log) {
    static const std::regex line(R"(^\[\s*(\d+)\.(\d+)\]\s+-> wl_surface@(\d+)\.(attach|commit)\((.*)\)$)");
    std::map<std::string, bool> attached;
    std::size_t start = 0;
    while (start < log.size()) {
        std::size_t end = log.find('\n', start);
        if (end == std::string::npos) break;  // a line not yet complete
        const std::string text = log.substr(start, end - start);
        start = end + 1;
        std::smatch m;
        if (!std::regex_match(text, m, line)) continue;
        if (m[4] == "attach") {
            attached[m[3]] = m[5].str().rfind("wl_buffer@", 0) == 0;
        } else if (attached[m[3]]) {
            return static_cast<unsigned>(std::stoul(m[1]) * 1000 + std::stoul(m[2]));
        }
    }
    return std::nullopt;
}

// Milliseconds from the start of the client to its first paint, or -1; the
// size of what it painted.
double TimeFirstPaint(const WestonSession& weston, const std::vector<std::string>& argv, const TempDir& dir,
                      std::pair<int, int>* size = nullptr) {
    const std::string log = dir.File("client.log");
    const unsigned started = LogClockNow();
    const pid_t pid = weston.SpawnClient(argv, {"WAYLAND_DEBUG=client"}, dir.path(), log);
    if (pid <= 0) return -1;
    std::optional<unsigned> painted;
    for (int waited = 0; waited < 30000 && !painted; ++waited) {
        painted = FirstPaint(ReadWholeFile(log));
        if (!painted) usleep(1000);
    }
    kill(pid, SIGKILL);
    WaitForExit(pid, 10000);
    if (!painted) return -1;
    if (size) *size = FirstBufferSize(ReadWholeFile(log)).value_or(std::pair{0, 0});
    return static_cast<unsigned>(*painted - started) / 1000.0;
}

struct Figures {
    double min = 0, median = 0;
};

Figures Summary(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2]};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: wayland_first_paint RUNS VIEWER GUIDE BARE_QT_WINDOW\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    WestonSession weston;
    std::string why;
    if (!weston.Start(1600, 1200, &why)) {
        std::fprintf(stderr, "wayland_first_paint: %s\n", why.c_str());
        return 1;
    }
    TempDir dir;
    const std::string guide = dir.File("guide.ng");
    WriteWholeFile(guide, ReadWholeFile(argv[3]));
    WriteWholeFile(dir.File("MOSS.INI"), "");
    const auto absolute = [](const char* path) {
        char* full = realpath(path, nullptr);
        const std::string out = full ? full : path;
        std::free(full);
        return out;
    };
    const std::vector<std::string> viewer = {absolute(argv[2]), guide};
    // The bare window takes the size the viewer's window opens with (its
    // first buffer, title bar and frame included, as the bare one's).
    std::pair<int, int> size;
    if (TimeFirstPaint(weston, viewer, dir, &size) < 0 || size.first <= 0) {
        std::fprintf(stderr, "wayland_first_paint: the viewer painted nothing\n");
        return 1;
    }
    std::pair<int, int> bareSize;
    std::vector<std::string> bare = {absolute(argv[4]), std::to_string(size.first), std::to_string(size.second)};
    TimeFirstPaint(weston, bare, dir, &bareSize);
    // Its frame is drawn around the size asked for.
    bare[1] = std::to_string(2 * size.first - bareSize.first);
    bare[2] = std::to_string(2 * size.second - bareSize.second);
    std::vector<double> viewerMs, bareMs;
    for (int r = 0; r < runs; ++r) {
        for (auto [args, out] : {std::pair{&viewer, &viewerMs}, std::pair{static_cast<const std::vector<std::string>*>(&bare), &bareMs}}) {
            const double ms = TimeFirstPaint(weston, *args, dir);
            if (ms < 0) {
                std::fprintf(stderr, "wayland_first_paint: %s painted nothing\n", (*args)[0].c_str());
                return 1;
            }
            out->push_back(ms);
        }
    }
    const Figures v = Summary(viewerMs), b = Summary(bareMs);
    std::printf("start-up to first paint under Weston, %d runs each, windows of %d x %d (ms)\n", runs, size.first,
                size.second);
    std::printf("%-22s %8s %8s\n", "", "min", "median");
    std::printf("%-22s %8.1f %8.1f\n", "viewer with a guide", v.min, v.median);
    std::printf("%-22s %8.1f %8.1f\n", "bare Qt window", b.min, b.median);
    std::printf("ratio min %.2f, median %.2f (goal 1.25)\n", v.min / b.min, v.median / b.median);
    return 0;
}
