// Which platforms the layer starts Qt on, before Qt is started: a display
// that answers is taken, one that does not is passed over, and nothing at
// all means no window system. Each case sets the display variables of its
// own; a Wayland compositor is a socket that accepts, an X server a real
// Xvfb on a display number of its own.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/display.h"
#include "support/temp_file.h"

namespace {

// A Unix socket that listens at `path`, as a compositor's does.
class ListeningSocket {
public:
    explicit ListeningSocket(const std::string& path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        listening_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                     ::listen(fd_, 4) == 0;
    }
    ~ListeningSocket() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool listening() const { return listening_; }

private:
    int fd_ = -1;
    bool listening_ = false;
};

// An X server of the test's own: its display name, or empty.
class VirtualX {
public:
    VirtualX() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "320x240x24",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        char number[32] = {};
        std::size_t got = 0;
        while (got < sizeof number - 1) {
            const ssize_t n = ::read(fds[0], number + got, 1);
            if (n <= 0 || number[got] == '\n') break;
            ++got;
        }
        ::close(fds[0]);
        if (got > 0) display_ = ":" + std::string(number, got);
    }
    ~VirtualX() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

struct ProbeCase {
    const char* label;
    const char* socket;  // where a compositor listens in XDG_RUNTIME_DIR, or ""
    bool x;              // an X server runs; DISPLAY names it
    const char* set;     // more variables, "NAME=value NAME=value"
    const char* chosen;  // what the layer starts Qt with; "" for no window system
};

void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.label; }

class DisplayProbeTest : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(DisplayProbeTest, ChoosesThePlatformsWhoseDisplayAnswers) {
    const ProbeCase& c = GetParam();
    TempDir runtime;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"}) ::unsetenv(name);
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    ListeningSocket compositor(runtime.File(c.socket[0] ? c.socket : "unused"));
    ASSERT_TRUE(compositor.listening());
    VirtualX server;
    if (c.x) {
        if (server.display().empty()) GTEST_SKIP() << "Xvfb did not start (Debian's xvfb)";
        ::setenv("DISPLAY", server.display().c_str(), 1);
    } else {
        ::setenv("DISPLAY", ":9876", 1);  // named, but no server there
    }
    std::string set = c.set;
    for (std::size_t start = 0; start < set.size();) {
        std::size_t end = set.find(' ', start);
        if (end == std::string::npos) end = set.size();
        const std::string word = set.substr(start, end - start);
        const std::size_t eq = word.find('=');
        std::string value = word.substr(eq + 1);
        if (value.rfind("@RUNTIME@", 0) == 0) value = runtime.path() + value.substr(9);
        ::setenv(word.substr(0, eq).c_str(), value.c_str(), 1);
        start = end + 1;
    }
    EXPECT_EQ(pmlayer::DisplayReachable(), c.chosen[0] != 0);
    EXPECT_EQ(pmlayer::ChosenPlatforms(), c.chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, DisplayProbeTest,
    ::testing::Values(
        // A desktop that names its compositor gets a Wayland client, X after it.
        ProbeCase{"WaylandDisplayAlone", "wayland-test", false, "WAYLAND_DISPLAY=wayland-test", "wayland"},
        ProbeCase{"WaylandBeforeX", "wayland-test", true, "WAYLAND_DISPLAY=wayland-test", "wayland;xcb"},
        ProbeCase{"WaylandDisplayAsAPath", "wayland-test", false, "WAYLAND_DISPLAY=@RUNTIME@/wayland-test", "wayland"},
        ProbeCase{"WaylandSessionWithItsDefaultSocket", "wayland-0", false, "XDG_SESSION_TYPE=wayland", "wayland"},
        // Outside a Wayland session an unnamed socket is nobody's display.
        ProbeCase{"DefaultSocketOutsideASession", "wayland-0", false, "", ""},
        // A compositor that does not answer leaves X.
        ProbeCase{"UnreachableWaylandWithX", "", true, "WAYLAND_DISPLAY=wayland-test", "xcb"},
        ProbeCase{"XAlone", "", true, "", "xcb"},
        ProbeCase{"Neither", "", false, "WAYLAND_DISPLAY=wayland-test", ""},
        ProbeCase{"NothingNamed", "", false, "DISPLAY=", ""},
        // QT_QPA_PLATFORM decides the order, and keeps the options.
        ProbeCase{"NamedOrder", "wayland-test", true, "WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=xcb;wayland", "xcb;wayland"},
        ProbeCase{"NamedWithOptions", "", true,
                  "WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland-egl:opt;xcb:nocompose", "xcb:nocompose"},
        ProbeCase{"NamedUnreachable", "", false, "QT_QPA_PLATFORM=wayland", ""},
        ProbeCase{"NoDisplayNeeded", "", false, "QT_QPA_PLATFORM=offscreen", "offscreen"}),
    [](const ::testing::TestParamInfo<ProbeCase>& info) { return std::string(info.param.label); });

}  // namespace
