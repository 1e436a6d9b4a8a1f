#include "runtime/start_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Between fork and exec only calls that a child of a threaded process may
// make: no allocation, no locks.
[[noreturn]] void Fail(int report, int error) {
    (void)!::write(report, &error, sizeof error);
    ::_exit(127);
}

// The grandchild: the signals this process ignores or blocks are the new
// program's own to decide, and it gets no file of this one but 0, 1 and 2.
[[noreturn]] void RunProgram(int report, const char* program, char* const* argv) {
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    for (int sig : {SIGPIPE, SIGXFSZ, SIGCHLD, SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &plain, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::close_range(3, ~0u, CLOSE_RANGE_CLOEXEC);
    ::execv(program, argv);
    Fail(report, errno);
}

// What the grandchild reports: nothing once the program is loaded (the
// pipe closes with the exec), or the errno value of its failure.
int ReadReport(int fd, int timeoutMs) {
    int error = 0;
    std::size_t got = 0;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return 0;  // still loading: it has not failed
        const ssize_t n = ::read(fd, reinterpret_cast<char*>(&error) + got, sizeof error - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return got == sizeof error ? error : 0;
        got += static_cast<std::size_t>(n);
        if (got == sizeof error) return error;
    }
}

}  // namespace

int RtStartDetached(const std::string& program, const std::vector<std::string>& args, int timeoutMs) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return errno;
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        return error;
    }
    if (child == 0) {
        ::close(report[0]);
        // A session of its own: the terminal's Ctrl+C or hang-up is not its.
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild < 0) Fail(report[1], errno);
        if (grandchild > 0) ::_exit(0);
        RunProgram(report[1], program.c_str(), argv.data());
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const int error = ReadReport(report[0], timeoutMs);
    ::close(report[0]);
    return error;
}
