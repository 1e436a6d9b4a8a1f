// The printer device "PRN" (see api/pm_printer.h): CUPS `lp`, or the file or
// device that TOMELENS_PRINTER names.
#include "platform/api/pm_printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "runtime/cp437.h"

extern char** environ;

namespace {

constexpr const char* kPrinterVariable = "TOMELENS_PRINTER";
constexpr const char* kSpooler = "lp";

// One open printer.
struct PrintJob {
    int fd = -1;          // the device or file, or the write end of lp's input
    pid_t spooler = -1;   // lp, or -1 when writing to a device or file
    bool toUtf8 = false;  // lp takes UTF-8; a device or file the bytes unchanged
};

// Jobs are few and short (one command opens, writes and closes); a handle
// is a slot number plus one.
constexpr ULONG kMaxJobs = 4;
PrintJob jobs[kMaxJobs];

PrintJob* JobOf(HPRINTER printer) {
    if (printer == NULLHANDLE || printer > kMaxJobs) return nullptr;
    PrintJob* job = &jobs[printer - 1];
    return job->fd >= 0 ? job : nullptr;
}

HPRINTER FreeSlot() {
    for (ULONG i = 0; i < kMaxJobs; ++i)
        if (jobs[i].fd < 0) return i + 1;
    return NULLHANDLE;
}

// Opened for reading and writing, created when missing, as the device was.
// Not blocking at the open, so a pipe without a reader is refused at once.
bool OpenNamedPrinter(const char* path, PrintJob* job) {
    const int fd = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return false;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) ::lseek(fd, 0, SEEK_END);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    job->fd = fd;
    job->spooler = -1;
    job->toUtf8 = false;
    return true;
}

// Starts lp with a pipe on its standard input and its own report ("request
// id is ...") thrown away. False when it cannot be started.
bool StartSpooler(PrintJob* job) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    char program[] = "lp";
    char* const argv[] = {program, nullptr};
    pid_t pid = -1;
    const int failed = ::posix_spawnp(&pid, kSpooler, &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[0]);
    if (failed != 0) {
        ::close(pipeEnds[1]);
        return false;
    }
    job->fd = pipeEnds[1];
    job->spooler = pid;
    job->toUtf8 = true;
    return true;
}

// Writes all of `bytes`, or as much as the other end takes. A spooler that
// has gone away must not end the program with SIGPIPE: the signal is held
// back for this thread while writing, and one that came is taken off again.
std::size_t WriteAll(int fd, std::string_view bytes) {
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    std::size_t done = 0;
    bool brokenPipe = false;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EPIPE) brokenPipe = true;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (brokenPipe && !sigismember(&previous, SIGPIPE)) {
        const timespec noWait{0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &noWait) == SIGPIPE) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return done;
}

// The spooler gets text: line ends and tabs stay the control characters
// they are, every other byte becomes the character code page 437 shows.
void AppendPrintedForm(std::string& out, char b) {
    if (b == '\r' || b == '\n' || b == '\t')
        out.push_back(b);
    else
        AppendCp437AsUtf8(out, std::string_view(&b, 1));
}

}  // namespace

HPRINTER PrnOpen() {
    const HPRINTER slot = FreeSlot();
    if (slot == NULLHANDLE) return NULLHANDLE;
    PrintJob* job = &jobs[slot - 1];
    const char* named = std::getenv(kPrinterVariable);
    const bool opened = (named && *named) ? OpenNamedPrinter(named, job) : StartSpooler(job);
    return opened ? slot : NULLHANDLE;
}

ULONG PrnWrite(HPRINTER printer, const void* bytes, ULONG count) {
    PrintJob* job = JobOf(printer);
    if (!job || !bytes || count == 0) return 0;
    const std::string_view text(static_cast<const char*>(bytes), count);
    if (!job->toUtf8) return static_cast<ULONG>(WriteAll(job->fd, text));
    std::string utf8;
    utf8.reserve(text.size() * 2);
    for (char b : text) AppendPrintedForm(utf8, b);
    const std::size_t sent = WriteAll(job->fd, utf8);
    if (sent == utf8.size()) return count;
    // Cut short: the count of code page 437 bytes whose whole form went out.
    ULONG taken = 0;
    std::size_t covered = 0;
    std::string one;
    for (char b : text) {
        one.clear();
        AppendPrintedForm(one, b);
        if (covered + one.size() > sent) break;
        covered += one.size();
        ++taken;
    }
    return taken;
}

BOOL PrnClose(HPRINTER printer) {
    PrintJob* job = JobOf(printer);
    if (!job) return FALSE;
    ::close(job->fd);
    job->fd = -1;
    if (job->spooler > 0) {
        int status = 0;
        while (::waitpid(job->spooler, &status, 0) < 0 && errno == EINTR) {
        }
        job->spooler = -1;
    }
    return TRUE;
}
