/*
 * Runs a headless Weston as a child process and lets clients and a screenshot tool reach it
 * through a private runtime directory. Start makes that directory, spawns Weston with a filtered
 * environment and polls the socket; SpawnClient, ClientEnvironment and Screenshot then point
 * programs at the same directory and socket name, so they are of use only after Start has
 * succeeded. Stop ends the process but leaves the directory, so Log can still be read until the
 * destructor removes it.
 */
#include "support/weston_session.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "support/temp_file.h"

extern char** environ;

namespace {

constexpr int kStartWaitMs = 15000;

// The executable `name` found along PATH, or empty.
std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        // An empty piece of PATH is skipped, not taken as the current directory.
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return "";
}

bool SocketAnswers(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path and its closing zero must both fit in sun_path, so a path of exactly that size is
    // refused.
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // Connecting proves that a server is listening; the socket's file alone would not, since it
    // appears at bind, before listen.
    const bool answers = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answers;
}

void RemoveTree(const std::string& path) {
    if (DIR* dir = ::opendir(path.c_str())) {
        while (dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            const std::string child = path + "/" + name;
            struct stat st {};
            // lstat does not follow links, so a symbolic link to a folder is unlinked itself and
            // the folder it points to keeps its contents.
            if (::lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                RemoveTree(child);
            else
                ::unlink(child.c_str());
        }
        ::closedir(dir);
    }
    ::rmdir(path.c_str());
}

// The environment of this process without the variables that lead to a
// display, and with `extra` added.
std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& names,
                                            const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        bool drop = false;
        // Matching the name with its equals sign at the start of the entry drops DISPLAY=:0 but
        // leaves a variable such as DISPLAY_MODE alone.
        for (const std::string& name : names) drop = drop || v.rfind(name + "=", 0) == 0;
        // What `extra` sets replaces the inherited value.
        for (const std::string& set : extra) drop = drop || v.rfind(set.substr(0, set.find('=') + 1), 0) == 0;
        if (!drop) env.push_back(v);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// The null-ended array that posix_spawn expects. The pointers lead into the strings of `words`,
// which must therefore outlive the array and stay unchanged while it is in use.
std::vector<char*> Pointers(std::vector<std::string>& words) {
    std::vector<char*> p;
    for (std::string& w : words) p.push_back(w.data());
    p.push_back(nullptr);
    return p;
}

const std::vector<std::string> kDisplayVariables = {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                                                     "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"};

// Wraps the text in single quotes for the shell. A quote inside closes the string, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

WestonSession::~WestonSession() {
    Stop();
    if (!runtime_.empty()) RemoveTree(runtime_);
}

bool WestonSession::Start(int width, int height, std::string* why) {
    const std::string weston = FindProgram("weston");
    if (weston.empty()) {
        *why = "weston is not installed (Debian's weston)";
        return false;
    }
    char pattern[] = "/tmp/tomelens-weston-XXXXXX";
    if (!::mkdtemp(pattern)) {
        *why = "no runtime directory";
        return false;
    }
    // Stored before anything else can fail, so the destructor removes the directory even when
    // Weston never starts.
    runtime_ = pattern;  // mode 0700, as a runtime directory must be
    std::vector<std::string> words = {weston,
                                      "--backend=headless-backend.so",
                                      "--use-pixman",
                                      "--width=" + std::to_string(width),
                                      "--height=" + std::to_string(height),
                                      "--socket=" + socket_,
                                      "--idle-time=0",
                                      // The screenshooter is offered only then.
                                      "--debug",
                                      "--log=" + runtime_ + "/weston.log"};
    std::vector<char*> argv = Pointers(words);
    // Its own runtime directory, and no display of the test's to nest in.
    std::vector<std::string> env = EnvironmentWithout(kDisplayVariables, {"XDG_RUNTIME_DIR=" + runtime_});
    std::vector<char*> envp = Pointers(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const std::string out = runtime_ + "/weston.out";
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in the order they were added, so descriptor 1 is already the output file
    // when it is copied to 2.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int spawned = posix_spawn(&pid_, weston.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, which is why strerror gets `spawned` and not
    // errno.
    if (spawned != 0) {
        pid_ = -1;
        *why = std::string("weston did not start: ") + std::strerror(spawned);
        return false;
    }
    const std::string socket = runtime_ + "/" + socket_;
    // Up to 750 tries, 20 ms apart, make the 15 seconds; the time the probes take is not counted.
    for (int waited = 0; waited < kStartWaitMs; waited += 20) {
        if (SocketAnswers(socket)) return true;
        int status = 0;
        // Notices a Weston that has exited without waiting out the time limit. The call also reaps
        // it, so the id is forgotten at once: the system may give it to another process, which
        // Stop would then signal.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            *why = "weston ended at once: " + Log();
            return false;
        }
        ::usleep(20 * 1000);
    }
    *why = "weston's socket did not answer: " + Log();
    Stop();
    return false;
}

void WestonSession::Stop() {
    // Makes a second call harmless, and keeps -1 away from kill, where it would mean every process
    // the user may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    // Gives Weston about 5 seconds to end after SIGTERM. After that SIGKILL cannot be ignored, so
    // the blocking waitpid that follows it returns.
    for (int waited = 0; waited < 5000; waited += 10) {
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        ::usleep(10 * 1000);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

std::string WestonSession::ClientEnvironment() const {
    return "-u DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE -u WAYLAND_SOCKET XDG_RUNTIME_DIR=" +
           Quoted(runtime_) + " WAYLAND_DISPLAY=" + socket_;
}

pid_t WestonSession::SpawnClient(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                                 const std::string& dir, const std::string& output) const {
    std::vector<std::string> words = argv;
    // The client's reading state stays in its folder, not the user's.
    std::vector<std::string> extra = {"XDG_RUNTIME_DIR=" + runtime_, "WAYLAND_DISPLAY=" + socket_,
                                      "XDG_DATA_HOME=" + dir + "/data"};
    extra.insert(extra.end(), extraEnv.begin(), extraEnv.end());
    // Inherited display variables go first and `extra` is appended after, so a caller can still
    // pass QT_QPA_PLATFORM in `extraEnv` although the inherited one is dropped.
    std::vector<std::string> env = EnvironmentWithout(kDisplayVariables, extra);
    std::vector<char*> argp = Pointers(words), envp = Pointers(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // Comes last, so a relative `output` is opened from the caller's directory, while a relative
    // program path is looked up from `dir`.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

// `pid` must be a child of this process, as waitpid sees no others. It is polled every 10 ms and
// has been reaped on return, whether it ended by itself or was killed, so the id must not be used
// again.
int WaitForExit(pid_t pid, int timeoutMs) {
    int status = 0;
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ::usleep(10 * 1000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -2;
}

std::string WestonSession::Log() const {
    return ReadWholeFile(runtime_ + "/weston.out") + ReadWholeFile(runtime_ + "/weston.log");
}

bool WestonSession::Screenshot(const std::string& path, std::string* why) const {
    if (FindProgram("weston-screenshooter").empty()) {
        *why = "weston-screenshooter is not installed (Debian's weston)";
        return false;
    }
    // It names its file by the time, in the current directory.
    const std::string dir = runtime_ + "/shot";
    // Clears what an earlier screenshot left, so that a PNG found below comes from this run.
    RemoveTree(dir);
    ::mkdir(dir.c_str(), 0700);
    const std::string command = "cd " + Quoted(dir) + " && env " + ClientEnvironment() +
                                " timeout 20 weston-screenshooter >shooter.log 2>&1";
    // The exit status is that of the last command run: nonzero when cd fails, when the tool fails,
    // or when `timeout` ends it after 20 seconds.
    const int status = std::system(command.c_str());
    std::string found;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            // The length test comes first because size() is unsigned: for a name shorter than 4,
            // size() - 4 would wrap round and compare would throw.
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) found = dir + "/" + name;
        }
        ::closedir(d);
    }
    if (status != 0 || found.empty()) {
        *why = "weston-screenshooter took no picture: " + ReadWholeFile(dir + "/shooter.log");
        return false;
    }
    // rename replaces an existing file at `path` but cannot cross file systems, so `path` must be
    // on the one that holds the runtime directory under /tmp; otherwise the result is false.
    if (std::rename(found.c_str(), path.c_str()) != 0) {
        *why = "the screenshot could not be moved to " + path;
        return false;
    }
    return true;
}
