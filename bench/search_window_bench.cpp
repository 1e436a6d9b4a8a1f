// The viewer's goals for "Search the guide": on the 50 MB realistic guide,
// the time from Enter in the window to the first place listed, and the
// longest the user interface waits on the search (the longest message the
// program's loop handles while a search runs and its places are listed,
// and the longest gap between two turns of a 1 ms probe timer of Qt's,
// which also holds the painting of the list).
//   search_window_bench [ROUNDS]
// Runs the real program (its start-up, main window and message loop) under
// Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise. Prints one
// line per pattern: first place (fastest and median ms), longest message,
// longest probe gap, whole search and listing (median ms), places listed.
// With BENCH_TRACE set, each message longer than all before it is named on
// standard error.
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/startup.h"
#include "bench_guides.h"
#include "guide/guide_reader.h"
#include "options/support_files.h"
#include "resources/resource_ids.h"
#include "search/guide_search_window.h"
#include "support/temp_file.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Round {
    double firstPlaceMs = -1;
    double longestMessageMs = 0;
    double longestProbeGapMs = 0;
    double wholeMs = 0;
    LONG listed = 0;
};

void DispatchUntilIdle(HAB hab) {
    QMSG m{};
    for (int quiet = 0; quiet < 3;) {
        if (WinPeekMsg(hab, &m, NULLHANDLE, 0, 0, PM_REMOVE)) {
            quiet = 0;
            WinDispatchMsg(hab, &m);
        } else {
            ++quiet;
        }
    }
}

// One search typed into the open window: Enter, then the program's own
// loop (WinGetMsg) until every place is listed.
Round SearchOnce(HAB hab, const char* utf8) {
    const HWND window = GuideSearchWindow();
    const HWND list = WinWindowFromID(window, kGuideSearchResults);
    WinSetWindowTextUtf8(WinWindowFromID(window, kGuideSearchText), utf8);
    Round r;
    // The probe: a Qt timer that should fire every millisecond.
    Clock::time_point start = Clock::now();
    Clock::time_point lastProbe = start;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        if (Ms(now - lastProbe) > r.longestProbeGapMs && std::getenv("BENCH_TRACE"))
            std::fprintf(stderr, "probe gap %.1f ms at %.1f\n", Ms(now - lastProbe), Ms(lastProbe - start));
        r.longestProbeGapMs = std::max(r.longestProbeGapMs, Ms(now - lastProbe));
        lastProbe = now;
    });
    start = Clock::now();
    probe.start(1);
    lastProbe = start;
    // What Enter in the text does: the default button's command.
    WinPostMsg(window, WM_COMMAND, MPFROMSHORT(kGuideSearchStart), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    QMSG m{};
    bool started = false;
    while (!started || GuideSearchBusy()) {
        if (!WinGetMsg(hab, &m, NULLHANDLE, 0, 0)) break;
        const Clock::time_point before = Clock::now();
        WinDispatchMsg(hab, &m);
        const Clock::time_point after = Clock::now();
        if (Ms(after - before) > r.longestMessageMs && std::getenv("BENCH_TRACE"))
            std::fprintf(stderr, "msg 0x%x mp1 %lu: %.1f ms at %.1f\n", static_cast<unsigned>(m.msg),
                         static_cast<unsigned long>(m.mp1), Ms(after - before), Ms(before - start));
        r.longestMessageMs = std::max(r.longestMessageMs, Ms(after - before));
        if (m.hwnd == window && m.msg == WM_COMMAND) started = true;
        if (r.firstPlaceMs < 0 && LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0)) > 0)
            r.firstPlaceMs = Ms(after - start);
    }
    r.wholeMs = Ms(Clock::now() - start);
    probe.stop();
    r.listed = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0));
    return r;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    TempDir dir;
    const Bytes guide = RealisticGuide();
    dir.Write("realistic.ng", guide);
    if (chdir(dir.path().c_str()) != 0) return 1;
    std::printf("guide: %.1f MB\n", guide.size() / 1e6);

    const char* args[] = {"tomelens", "realistic.ng", nullptr};
    InitProgramModules(2, args);
    // The benchmark's own profile, never one beside it.
    std::snprintf(ProfilePath, sizeof ProfilePath, "%s", dir.File("MOSS.INI").c_str());
    const HAB hab = WinInitialize(0);
    if (!hab) return 1;
    const HMQ hmq = WinCreateMsgQueue(hab, 0);
    HWND client = NULLHANDLE;
    const HWND frame = CreateMainWindow(hab, &client);
    if (!frame) return 1;
    DispatchUntilIdle(hab);
    if (!CurrentGuide.isOpen) {
        std::fprintf(stderr, "search_window_bench: the guide did not open\n");
        return 1;
    }
    WinPostMsg(client, WM_COMMAND, MPFROMSHORT(kCmdSearchGuide), 0);
    DispatchUntilIdle(hab);
    if (!GuideSearchWindow()) return 1;

    // Many places (more than the list holds), some, none (a search of the whole file).
    const char* const patterns[] = {"interrupt", "caf\u00e9", "no such word"};
    std::printf("%-14s %9s %9s %12s %10s %9s %7s\n", "pattern", "first", "first", "longest", "longest",
                "whole", "listed");
    std::printf("%-14s %9s %9s %12s %10s %9s %7s\n", "", "min ms", "med ms", "message ms", "gap ms",
                "med ms", "");
    for (const char* pattern : patterns) {
        std::vector<double> first, whole;
        double longestMessage = 0, longestGap = 0;
        LONG listed = 0;
        for (int i = 0; i < rounds; ++i) {
            const Round r = SearchOnce(hab, pattern);
            if (r.firstPlaceMs >= 0) first.push_back(r.firstPlaceMs);
            whole.push_back(r.wholeMs);
            longestMessage = std::max(longestMessage, r.longestMessageMs);
            longestGap = std::max(longestGap, r.longestProbeGapMs);
            listed = r.listed;
        }
        const double firstMin = first.empty() ? -1 : *std::min_element(first.begin(), first.end());
        const double firstMedian = first.empty() ? -1 : Median(first);
        std::printf("%-14s %9.1f %9.1f %12.1f %10.1f %9.1f %7ld\n", pattern, firstMin, firstMedian, longestMessage,
                    longestGap, Median(whole), static_cast<long>(listed));
    }
    CloseGuideSearchWindow();
    WinDestroyWindow(frame);
    CloseGuide(CurrentGuide);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
