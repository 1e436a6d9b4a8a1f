/*
 * Dumps guides inside the test process and runs programs as child processes. The three public run
 * functions differ only in the folder, environment and terminal they hand to Run, which forks,
 * redirects the child's standard streams and collects its exit status and output. A terminal has
 * to be opened before the fork, since the child writes to one end while the parent reads the
 * other.
 */
#include "tool_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

extern char** environ;

DumpResult Dump(const TempDir& dir, const Bytes& guide, DumpCommand command, bool json, u32 offset,
                bool raw) {
    const std::string path = dir.Write("guide.ng", guide);
    DumpOptions options;
    options.command = command;
    options.offset = offset;
    options.json = json;
    options.raw = raw;
    return DumpGuideFile(path, options);
}

Json ParseJson(const std::string& text) {
    Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    // Bad text makes the parser return a discarded value instead of throwing; callers get null in
    // its place.
    return j.is_discarded() ? Json() : j;
}

bool FileExists(const std::string& path) {
    struct stat info {};
    // True for a folder as well as a file, and false when the path cannot be examined.
    return ::stat(path.c_str(), &info) == 0;
}

namespace {

// A terminal for standard output: the master's end, and the other end
// (`*slave`), set raw so that what is written comes back as it is. -1 when
// the machine has none to give.
int OpenTerminal(int* slave) {
    // Without O_NONBLOCK, ReadAvailable would hang once the terminal is empty.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (master < 0) return -1;
    // The other end can be opened only after grantpt and unlockpt have succeeded, hence the order
    // of the tests.
    const char* path = ::grantpt(master) == 0 && ::unlockpt(master) == 0 ? ::ptsname(master) : nullptr;
    *slave = path ? ::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
    termios raw{};
    if (*slave < 0 || ::tcgetattr(*slave, &raw) != 0) {
        if (*slave >= 0) ::close(*slave);
        ::close(master);
        return -1;
    }
    ::cfmakeraw(&raw);
    ::tcsetattr(*slave, TCSANOW, &raw);
    return master;
}

// What the terminal's master end has to give now.
void ReadAvailable(int master, std::string* out) {
    char buffer[4096];
    for (;;) {
        // No data yet, end of file and a closed other end all stop the loop; only an interrupted
        // read is tried again.
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0) out->append(buffer, static_cast<std::size_t>(n));
        else if (n < 0 && errno == EINTR) continue;
        else return;
    }
}

// An empty `cwd` keeps the current folder and a null `env` passes on the environment unchanged.
// exitCode stays -1 if the fork fails or a signal ends the program.
ProgramRun Run(const std::string& cwd, const std::vector<std::string>* env, const std::string& program,
               const std::vector<std::string>& args, bool terminal = false) {
    TempDir dir;
    ProgramRun run;
    int slave = -1;
    const int master = terminal ? OpenTerminal(&slave) : -1;
    if (terminal && master < 0) {
        run.exitCode = -2;
        return run;
    }
    // The environment, made before the fork: the child only execs.
    std::vector<std::string> environment;
    if (env) {
        for (char** e = environ; *e; ++e) {
            const std::string_view each = *e;
            // "TERM=xterm" gives the name "TERM"; without a '=' the whole string is the name.
            const std::string_view name = each.substr(0, each.find('='));
            if (name != "GREP_COLORS" && name != "GREP_COLOR" && name != "LC_ALL" && name != "LANGUAGE" &&
                name != "TERM")
                environment.emplace_back(each);
        }
        environment.emplace_back("LC_ALL=C.UTF-8");
        environment.insert(environment.end(), env->begin(), env->end());
    }
    std::vector<char*> envp;
    // These pointers lead into the strings of `environment`, which must not change from here on.
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string outPath = dir.File("out");
    const std::string errPath = dir.File("err");
    pid_t pid = ::fork();
    if (pid == 0) {
        // The terminal's descriptor closes on exec, but the copy dup2 puts at 1 does not. Errors
        // go to a file in both modes, so they never mix with the output.
        int out = terminal ? slave : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int in = ::open("/dev/null", O_RDONLY);
        // Leaves with _exit, so the child does not run the test process's exit handlers or flush
        // its copied buffers.
        if (out < 0 || err < 0 || in < 0) ::_exit(127);
        // Comes before the exec, so a relative program path is looked up from `cwd`.
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (env) ::execve(program.c_str(), argv.data(), envp.data());
        else ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    if (master >= 0) {
        // Read as it comes (the terminal holds little) until the program
        // has ended, and then what is left.
        ::close(slave);
        int status = 0;
        bool ended = pid < 0;
        // The poll waits at most 20 ms, so the end of a silent program is noticed too. With
        // WNOHANG, waitpid returns 0 while the child runs and its pid once it has ended.
        while (!ended) {
            pollfd wait{master, POLLIN, 0};
            ::poll(&wait, 1, 20);
            ReadAvailable(master, &run.out);
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            ended = done == pid || (done < 0 && errno != EINTR);
        }
        ReadAvailable(master, &run.out);
        ::close(master);
        if (pid > 0 && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        run.err = ReadWholeFile(errPath);
        return run;
    }
    if (pid < 0) return run;
    int status = 0;
    // The files are read only after this wait, when the program has finished writing.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return run;
    }
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.out = ReadWholeFile(outPath);
    run.err = ReadWholeFile(errPath);
    return run;
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args) {
    return Run({}, nullptr, program, args);
}

ProgramRun RunProgramIn(const std::string& cwd, const std::vector<std::string>& env, const std::string& program,
                        const std::vector<std::string>& args) {
    return Run(cwd, &env, program, args);
}

ProgramRun RunProgramInTerminal(const std::string& cwd, const std::vector<std::string>& env,
                                const std::string& program, const std::vector<std::string>& args) {
    return Run(cwd, &env, program, args, true);
}
