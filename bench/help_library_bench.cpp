// What a help library costs the viewer: making the help instance at start
// (reading and checking "Tomelens.HLP") and the first F1 (the help window
// made, a panel shown and painted), with the memory each takes at its peak,
// then the index (F11), for the library the build makes and for crafted
// libraries of the worst kinds: many links, panels as large as they may be,
// long tables and lists, many short lines, thousands of panels with long
// titles.
//   help_library_bench [ROUNDS [PART]]   (PART: only the libraries whose name holds it)
// Runs the layer under Qt's offscreen platform unless QT_QPA_PLATFORM says
// otherwise. One line per library: its size, whether the help manager took
// it, the start and F1 times (fastest and median ms) and the peaks (MiB
// above what the process held before), the index's time (median ms).
#include <malloc.h>
#include <zlib.h>

#include <QApplication>
#include <QTextBrowser>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/api/pm.h"
#include "platform/services/help_window.h"
#include "support/temp_file.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A library file around `body` (its panels): the header, and the trailer
// with the count and the checksum, as the help compiler writes them.
std::string Seal(const std::string& body, std::size_t panels) {
    std::string file = "@help-library 1\n" + body;
    char trailer[64];
    std::snprintf(trailer, sizeof trailer, "@end %zu %08lx\n", panels,
                  crc32(0L, reinterpret_cast<const Bytef*>(file.data()), static_cast<uInt>(file.size())));
    return file + trailer;
}

// Lines of `line` until the body reaches `bytes`, `count` of them at most.
std::string Repeat(const std::string& line, std::size_t bytes, std::size_t count = SIZE_MAX) {
    std::string out;
    out.reserve(bytes + line.size());
    for (std::size_t i = 0; i < count && out.size() + line.size() <= bytes; ++i) out += line;
    return out;
}

// Panels numbered from 1, `body` each, as many as fit in `bytes` (4,096 at most).
std::string Panels(std::size_t bytes, const std::string& body, std::size_t* count,
                   const std::string& title = "Topic") {
    std::string out;
    for (*count = 0; *count < 4096;) {
        const std::string panel = "@panel " + std::to_string(*count + 1) + " " + title + "\n" + body;
        if (out.size() + panel.size() + 64 > bytes) break;
        out += panel;
        ++*count;
    }
    return out;
}

// `links` links to panel `to` on lines of at most `width` bytes.
std::string LinkLines(std::size_t links, std::size_t width, int to = 1) {
    const std::string link = "[[" + std::to_string(to) + "|a]] ";
    std::string out, line;
    for (std::size_t i = 0; i < links; ++i) {
        line += link;
        if (line.size() + link.size() > width || i + 1 == links) out += line + "\n", line.clear();
    }
    return out;
}

std::string WordsLine(std::size_t width) {
    std::string line;
    while (line.size() + 6 < width) line += "words ";
    return line + "\n";
}

struct Library {
    std::string name;
    std::string bytes;
    USHORT panel;  // the panel F1 shows
};

std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The worst libraries of `bytes` whose panels hold `panelBytes` of text,
// `perPanel` links or blocks each.
std::vector<std::function<Library()>> Libraries(std::size_t bytes, std::size_t panelBytes, std::size_t perPanel,
                                                const std::string& size) {
    auto make = [](std::string name, std::size_t bytes, const std::string& body,
                   const std::string& title = "Topic") {
        return [=] {
            std::size_t count = 0;
            const std::string panels = Panels(bytes, body, &count, title);
            return Library{name, Seal(panels, count), 1};
        };
    };
    std::vector<std::function<Library()>> out;
    out.push_back(make(size + ", links", bytes, LinkLines(std::min(perPanel, (panelBytes - 256) / 9), 4000)));
    // Every panel links to the last one, which a search from the first finds last.
    out.push_back(make(size + ", 4,096 panels of links", bytes,
                       LinkLines(std::min(perPanel, (bytes / 4096 - 64) / 12), 4000, 4096)));
    out.push_back(make(size + ", paragraphs", bytes,
                       Repeat(WordsLine(62) + "\n", panelBytes - 256, perPanel)));
    out.push_back(make(size + ", table rows", bytes, Repeat("| term | description\n", panelBytes - 256, perPanel)));
    out.push_back(make(size + ", list items", bytes, Repeat("- item\n", panelBytes - 256, perPanel)));
    out.push_back(make(size + ", short lines", bytes, Repeat("a\n", panelBytes - 256)));
    out.push_back(make(size + ", long titles", bytes, "x\n", std::string(190, 'T')));
    return out;
}

long PeakKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

long ResidentKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// The peak from here on starts at what the process holds now, with the
// memory freed before given back.
void ResetPeak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Figures {
    bool taken = false;
    std::vector<double> startMs, helpMs, indexMs;
    double startPeakMib = 0, helpPeakMib = 0;
};

void Measure(HAB hab, const std::string& path, USHORT panel, Figures* f) {
    HELPINIT init{};
    init.cb = sizeof init;
    init.phtHelpTable = HELPTABLEFROMID(1);
    init.pszHelpWindowTitle = "Help";
    init.pszHelpLibraryName = path.c_str();
    ResetPeak();
    const long before = ResidentKib();
    const Clock::time_point t0 = Clock::now();
    const HWND instance = WinCreateHelpInstance(hab, &init);
    f->startMs.push_back(Ms(Clock::now() - t0));
    f->startPeakMib = std::max(f->startPeakMib, (PeakKib() - before) / 1024.0);
    f->taken = instance != NULLHANDLE;
    if (!instance) return;
    ResetPeak();
    const long shown = ResidentKib();
    const Clock::time_point t1 = Clock::now();
    WinSendMsg(instance, HM_DISPLAY_HELP, MPFROM2SHORT(panel, 0), MPFROMSHORT(HM_RESOURCEID));
    if (pmlayer::HelpWindow* w = pmlayer::HelpWindowOf(instance)) {
        Settle();
        w->grab();  // painted as the user would see it
    }
    f->helpMs.push_back(Ms(Clock::now() - t1));
    f->helpPeakMib = std::max(f->helpPeakMib, (PeakKib() - shown) / 1024.0);
    // Then the index (F11): every title, sorted.
    const Clock::time_point t2 = Clock::now();
    WinSendMsg(instance, HM_HELP_INDEX, 0, 0);
    if (pmlayer::HelpWindow* w = pmlayer::HelpWindowOf(instance)) {
        Settle();
        w->grab();
    }
    f->indexMs.push_back(Ms(Clock::now() - t2));
    WinDestroyHelpInstance(instance);
    Settle();
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const HAB hab = WinInitialize(0);
    if (!hab) return 1;
    const HMQ hmq = WinCreateMsgQueue(hab, 0);
    TempDir dir;
    std::printf("%-28s %8s %6s %9s %9s %9s %9s %9s %9s %9s\n", "library", "KiB", "taken", "start", "start",
                "start", "F1", "F1", "F1", "index");
    std::printf("%-28s %8s %6s %9s %9s %9s %9s %9s %9s %9s\n", "", "", "", "min ms", "med ms", "peak MiB",
                "min ms", "med ms", "peak MiB", "med ms");
    std::vector<std::function<Library()>> libraries;
#ifdef TOMELENS_HELP_LIBRARY
    libraries.push_back([] { return Library{"the build's library", ReadFile(TOMELENS_HELP_LIBRARY), 30003}; });
#endif
    // The largest the help manager took before, one panel as large as the
    // file; the largest it takes now: 512 KiB, panels of 16 KiB with 256
    // links or blocks.
    for (auto& l : Libraries(8u << 20, 8u << 20, 1u << 20, "8 MiB")) libraries.push_back(l);
    for (auto& l : Libraries(512u << 10, 16u << 10, 256, "512 KiB")) libraries.push_back(l);
    const std::string part = argc > 2 ? argv[2] : "";
    for (const auto& make : libraries) {
        Library library = make();
        if (library.name.find(part) == std::string::npos) continue;
        const std::string path = dir.Write("Tomelens.HLP", Bytes(library.bytes.begin(), library.bytes.end()));
        Figures f;
        for (int r = 0; r < rounds; ++r) Measure(hab, path, library.panel, &f);
        if (f.taken)
            std::printf("%-28s %8zu %6s %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f\n", library.name.c_str(),
                        library.bytes.size() / 1024, "yes", *std::min_element(f.startMs.begin(), f.startMs.end()),
                        Median(f.startMs), f.startPeakMib, *std::min_element(f.helpMs.begin(), f.helpMs.end()),
                        Median(f.helpMs), f.helpPeakMib, Median(f.indexMs));
        else
            std::printf("%-28s %8zu %6s %9.1f %9.1f %9.1f %9s %9s %9s\n", library.name.c_str(),
                        library.bytes.size() / 1024, "no", *std::min_element(f.startMs.begin(), f.startMs.end()),
                        Median(f.startMs), f.startPeakMib, "-", "-", "-");
        std::fflush(stdout);
    }
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
