#pragma once
// A Wayland compositor of a test's own: Weston's headless backend (pixman
// rendering, so that its screenshots hold what clients drew), on a socket in
// a runtime directory that only this session uses. Weston is ended, and the
// directory removed, when the object goes.
#include <sys/types.h>

#include <string>
#include <vector>

class WestonSession {
public:
    WestonSession() = default;
    ~WestonSession();
    WestonSession(const WestonSession&) = delete;
    WestonSession& operator=(const WestonSession&) = delete;

    // Starts Weston with an output of that size and waits until its socket
    // answers. False, with the reason in `why`, when this machine cannot
    // (no weston, or it did not come up).
    bool Start(int width, int height, std::string* why);
    // Ends Weston now, as a compositor that dies.
    void Stop();

    // The variables a client needs to reach this compositor and nothing
    // else: as `env` arguments, for a shell command.
    std::string ClientEnvironment() const;
    const std::string& RuntimeDir() const { return runtime_; }
    const std::string& Socket() const { return socket_; }
    // What Weston wrote to its log.
    std::string Log() const;

    // Starts `argv` (a path first) in `dir` as a client of this compositor
    // alone: the test's own display variables go, QT_QPA_PLATFORM and
    // XDG_SESSION_TYPE too, then `extraEnv` ("NAME=value") is added. Its
    // standard output and error go to the file `output`. -1 when it could
    // not start.
    pid_t SpawnClient(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                      const std::string& dir, const std::string& output) const;

    // Takes a screenshot of the output with Weston's screenshooter into the
    // PNG file `path`. False, with the reason, when it could not.
    bool Screenshot(const std::string& path, std::string* why) const;

private:
    std::string runtime_;
    std::string socket_ = "wayland-test";
    pid_t pid_ = -1;
};

// Waits at most `timeoutMs` for the process to end: its exit code, -1 when a
// signal ended it, -2 when it was still running (it is then killed).
int WaitForExit(pid_t pid, int timeoutMs);
