// Looking for the display before Qt is started: Qt itself would abort.
#include <X11/Xlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/display.h"

namespace pmlayer {

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The platforms named in QT_QPA_PLATFORM, a list separated by ";", each
// name possibly followed by ":" and its options (kept).
std::vector<std::string> NamedPlatforms(const std::string& list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        std::string entry = list.substr(start, end - start);
        if (!entry.empty() && entry[0] != ':') names.push_back(entry);
        start = end + 1;
    }
    return names;
}

// Without QT_QPA_PLATFORM: a desktop that names a Wayland compositor is
// given a native Wayland client; X (XWayland there) only after it.
std::vector<std::string> DesktopPlatforms() {
    std::vector<std::string> names;
    if (!Env("WAYLAND_DISPLAY").empty() || Env("XDG_SESSION_TYPE") == "wayland") names.push_back("wayland");
    names.push_back("xcb");
    return names;
}

bool XServerAnswers() {
    if (Env("DISPLAY").empty()) return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XCloseDisplay(display);
    return true;
}

// WAYLAND_DISPLAY is a socket name in XDG_RUNTIME_DIR ("wayland-0" when
// unset), or a full path.
bool WaylandAnswers() {
    std::string name = Env("WAYLAND_DISPLAY");
    if (name.empty()) name = "wayland-0";
    std::string path = name;
    if (name[0] != '/') {
        const std::string runtime = Env("XDG_RUNTIME_DIR");
        if (runtime.empty()) return false;
        path = runtime + "/" + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool answers = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answers;
}

bool Reachable(std::string_view entry) {
    const std::string_view platform = entry.substr(0, entry.find(':'));
    if (platform == "xcb") return XServerAnswers();
    if (platform.substr(0, 7) == "wayland") return WaylandAnswers();
    // The rest need no display server; should one of them fail all the
    // same, starting Qt ends quietly (StartQtApplication).
    return true;
}

int EndOnIOError(Display*) { EndQuietly(); }

std::string g_chosen;

}  // namespace

bool DisplayReachable() {
    const std::string named = Env("QT_QPA_PLATFORM");
    g_chosen.clear();
    for (const std::string& platform : named.empty() ? DesktopPlatforms() : NamedPlatforms(named)) {
        if (!Reachable(platform)) continue;
        if (!g_chosen.empty()) g_chosen += ';';
        g_chosen += platform;
    }
    return !g_chosen.empty();
}

const std::string& ChosenPlatforms() { return g_chosen; }

void ExitOnXConnectionLoss(void* xDisplay) {
    if (xDisplay) XSetIOErrorHandler(EndOnIOError);
}

void EndQuietly() {
    std::fflush(stdout);
    ::_exit(0);
}

}  // namespace pmlayer
