// The printer device "PRN" (see api/pm_printer.h): CUPS lp, or the file or
// device that TOMELENS_PRINTER names.
//
// A job that feeds lp or a device runs on a thread of its own, which only
// ever looks at its own job record; the window thread looks at the records
// from a short timer, posts the message of each job that has ended, and
// decides when one is out of time (the thread, which waits in slices, then
// ends lp and goes).
#include "platform/api/pm_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/api/pm_win.h"
#include "runtime/code_page.h"
#include "runtime/output_file.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kPrinterVariable = "TOMELENS_PRINTER";
constexpr const char* kSpoolerName = "lp";
// Printouts under way at once, threads still ending included: a key held
// down against a hung print server starts no more than these.
constexpr std::size_t kMaxJobs = 4;
// The slices a job's thread waits in, and the window thread's look at the jobs.
constexpr int kSliceMilliseconds = 20;

ULONG timeLimitMilliseconds = 30000;

// What a job's thread works on. The window thread fills it before the
// thread starts; the thread then writes `result` alone and sets `finished`
// last. `cancelled` goes the other way.
struct Job {
    std::string text;                      // in the form the printer takes
    std::string device;                    // the file or device, for a job without lp
    std::string spooler;                   // lp's full name, for a job with lp
    std::vector<std::string> environment;  // lp's environment
    PRNRESULT result{};
    std::atomic<bool> finished{false};
    std::atomic<bool> cancelled{false};
};

// One printout, as the window thread keeps it.
struct Slot {
    std::shared_ptr<Job> job;  // null: the slot is free
    HWND notify = NULLHANDLE;
    ULONG msg = 0;
    Clock::time_point deadline;
    ULONG timeLimit = 0;  // milliseconds, from the start
    bool told = false;    // its message is posted
    PRNRESULT result{};   // what PrnEndJob hands out, once told
};

Slot jobSlots[kMaxJobs];
std::atomic<std::size_t> runningThreads{0};
QPointer<QTimer> watch;

PRNRESULT NewResult(bool spooler, std::string_view device) {
    PRNRESULT r{};
    r.spooler = spooler ? TRUE : FALSE;
    const std::size_t n = std::min<std::size_t>(device.size(), kPrnNameSize - 1);
    std::memcpy(r.device, device.data(), n);
    return r;
}

PRNRESULT& Fail(PRNRESULT& r, ULONG outcome, int error = 0) {
    r.outcome = outcome;
    r.error = error;
    return r;
}

// ---- The form of the text ------------------------------------------------------

// Line ends and tabs stay the control characters they are, every other byte
// becomes the character its code page shows for it, as the pane shows it.
std::string PrintedForm(std::string_view bytes, const CodePage& page) {
    std::string out;
    out.reserve(bytes.size() * 2);
    std::size_t run = 0;
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        const bool control = i < bytes.size() && (bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\t');
        if (i < bytes.size() && !control) continue;
        AppendCodePageAsUtf8(out, page, bytes.substr(run, i - run));
        if (control) out.push_back(bytes[i]);
        run = i + 1;
    }
    return out;
}

// ---- Finding lp -------------------------------------------------------------------

// The first absolute directory of PATH holding an lp that can be run.
std::string FindSpooler(std::string_view path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view directory = path.substr(start, end - start);
        start = end + 1;
        if (directory.empty() || directory[0] != '/') continue;
        std::string candidate(directory);
        if (candidate.back() != '/') candidate += '/';
        candidate += kSpoolerName;
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::string();
}

// ---- A job's thread ---------------------------------------------------------------

// A write to lp after it has gone raises SIGPIPE, which must not end the
// program: the job's thread holds it back (a signal held for a thread goes
// with the thread).
void HoldBackPipeSignal() {
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
}

void SetNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// Writes what is left of `text` from `*done` while the descriptor takes it.
// False with errno on a failure other than a full pipe.
bool WriteSome(int fd, const std::string& text, std::size_t* done) {
    while (*done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + *done, text.size() - *done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        if (n <= 0) return false;
        *done += static_cast<std::size_t>(n);
    }
    return true;
}

void FeedDevice(Job& job) {
    PRNRESULT& r = job.result;
    // Not waiting at the open: a terminal line without carrier, or a pipe
    // without a reader (which fails at once), would wait for ever.
    const int fd = ::open(job.device.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        Fail(r, PRN_SYSTEM, errno);
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISREG(info.st_mode)) {
        // A regular file since the name was looked at: only ever written as
        // one, without following a link.
        ::close(fd);
        Fail(r, PRN_SYMBOLIC_LINK);
        return;
    }
    std::size_t done = 0;
    while (done < job.text.size() && !job.cancelled) {
        if (!WriteSome(fd, job.text, &done)) {
            Fail(r, PRN_SYSTEM, errno);
            break;
        }
        if (done < job.text.size()) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, kSliceMilliseconds);
        }
    }
    ::close(fd);
}

std::string Trimmed(std::string words) {
    while (!words.empty() && std::string_view(" \t\r\n").find(words.back()) != std::string_view::npos)
        words.pop_back();
    // Cut between characters, never inside one.
    std::size_t n = std::min<std::size_t>(words.size(), kPrnMessageSize - 1);
    while (n > 0 && n < words.size() && (static_cast<unsigned char>(words[n]) & 0xC0) == 0x80) --n;
    words.resize(n);
    return words;
}

// Reads what lp has said so far; closes the descriptor (-1) at its end.
void ReadWhatIsThere(int* fd, std::string* words) {
    char buffer[1024];
    while (*fd >= 0) {
        const ssize_t n = ::read(*fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return;
        if (n == 0) {
            ::close(*fd);
            *fd = -1;
            return;
        }
        // Enough to tell the user; the rest is read and dropped.
        if (words->size() < kPrnMessageSize) words->append(buffer, static_cast<std::size_t>(n));
    }
}

bool StartSpooler(Job& job, int* input, int* errors, pid_t* pid) {
    int in[2], err[2];
    if (::pipe2(in, O_CLOEXEC) != 0) return false;
    if (::pipe2(err, O_CLOEXEC) != 0) {
        const int saved = errno;
        ::close(in[0]);
        ::close(in[1]);
        errno = saved;
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // lp starts as any program does: no signal held back, none ignored that
    // the viewer ignores, and in a group of its own so that it can be ended
    // with whatever it starts.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    std::vector<char*> envp;
    for (std::string& e : job.environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = kSpoolerName;
    char* const argv[] = {program.data(), nullptr};
    const int failed = ::posix_spawn(pid, job.spooler.c_str(), &actions, &attributes, argv, envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(err[1]);
    if (failed != 0) {
        ::close(in[1]);
        ::close(err[0]);
        errno = failed;
        return false;
    }
    *input = in[1];
    *errors = err[0];
    SetNonBlocking(*input);
    SetNonBlocking(*errors);
    return true;
}

void FeedSpooler(Job& job) {
    PRNRESULT& r = job.result;
    int input = -1, errors = -1;
    pid_t pid = -1;
    if (!StartSpooler(job, &input, &errors, &pid)) {
        Fail(r, PRN_SYSTEM, errno);
        return;
    }
    std::size_t done = 0;
    int writeError = 0;
    std::string words;
    int status = 0;
    bool ended = false;
    while (!job.cancelled) {
        if (input >= 0 && !WriteSome(input, job.text, &done)) writeError = errno;
        // All of it taken, or lp stopped reading: its input ends.
        if (input >= 0 && (done == job.text.size() || writeError != 0)) {
            ::close(input);
            input = -1;
        }
        // A descriptor of -1 is not waited for; with none, poll only waits.
        pollfd p[2] = {{errors, POLLIN, 0}, {input, POLLOUT, 0}};
        ::poll(p, 2, kSliceMilliseconds);
        ReadWhatIsThere(&errors, &words);
        const pid_t waited = ::waitpid(pid, &status, WNOHANG);
        if (waited == pid || (waited < 0 && errno != EINTR)) {
            ended = true;
            break;
        }
    }
    if (!ended) {
        // Out of time: lp goes, and whatever it started with it.
        ::kill(-pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    ReadWhatIsThere(&errors, &words);
    if (input >= 0) ::close(input);
    if (errors >= 0) ::close(errors);
    if (!ended) return;
    const std::string message = Trimmed(words);
    std::memcpy(r.message, message.data(), message.size());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        if (done < job.text.size()) Fail(r, PRN_SYSTEM, writeError ? writeError : EPIPE);
        return;
    }
    r.outcome = PRN_SPOOLER_FAILED;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void RunJob(std::shared_ptr<Job> job) {
    HoldBackPipeSignal();
    if (job->spooler.empty())
        FeedDevice(*job);
    else
        FeedSpooler(*job);
    job->finished.store(true, std::memory_order_release);
    --runningThreads;
}

// ---- The window thread ----------------------------------------------------------

void Tell(Slot& slot) {
    slot.told = true;
    WinPostMsg(slot.notify, slot.msg, MPFROMLONG(static_cast<LONG>(&slot - jobSlots + 1)), 0);
}

void LookAtJobs() {
    bool waiting = false;
    for (Slot& slot : jobSlots) {
        if (!slot.job || slot.told) continue;
        if (slot.job->finished.load(std::memory_order_acquire)) {
            slot.result = slot.job->result;
            Tell(slot);
        } else if (Clock::now() >= slot.deadline) {
            slot.job->cancelled = true;
            slot.result = NewResult(!slot.job->spooler.empty(), slot.job->spooler.empty() ? slot.job->device : kSpoolerName);
            slot.result.outcome = PRN_TIMED_OUT;
            slot.result.timeLimit = slot.timeLimit;
            Tell(slot);
        } else {
            waiting = true;
        }
    }
    if (!waiting && watch) watch->stop();
}

void WatchJobs() {
    if (!watch) {
        watch = new QTimer(QCoreApplication::instance());
        QObject::connect(watch.data(), &QTimer::timeout, [] { LookAtJobs(); });
    }
    if (!watch->isActive()) watch->start(kSliceMilliseconds);
}

Slot* FreeSlot() {
    if (runningThreads >= kMaxJobs) return nullptr;
    for (Slot& slot : jobSlots)
        if (!slot.job) return &slot;
    return nullptr;
}

enum class Target { kFile, kDevice, kRefused };

// What TOMELENS_PRINTER names, looked at without following a link: a file
// is written as "Tomelens.tmp" is; a link is followed to a device only.
Target TargetOf(const char* path, PRNRESULT* refusal) {
    struct stat info {};
    if (::lstat(path, &info) != 0) {
        if (errno == ENOENT) return Target::kFile;
        Fail(*refusal, PRN_SYSTEM, errno);
        return Target::kRefused;
    }
    if (S_ISREG(info.st_mode)) return Target::kFile;
    if (S_ISDIR(info.st_mode)) {
        Fail(*refusal, PRN_NOT_A_FILE);
        return Target::kRefused;
    }
    if (S_ISLNK(info.st_mode)) {
        struct stat target {};
        if (::stat(path, &target) == 0 && !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode))
            return Target::kDevice;
        Fail(*refusal, PRN_SYMBOLIC_LINK);
        return Target::kRefused;
    }
    return Target::kDevice;
}

// Added at the end of the file; a printout that fails is cut off again.
void PrintToFile(const char* path, std::string_view bytes, PRNRESULT* r) {
    RtFile file = kNoFile;
    RtOutcome outcome = RtOpenOutput(path, &file);
    if (outcome.ok()) {
        const std::uint64_t size = RtFileSize(file);
        outcome = RtSetPosition(file, size) ? RtWriteAll(file, reinterpret_cast<const u8*>(bytes.data()), bytes.size())
                                            : RtSystemFailure(errno);
        if (!outcome.ok()) RtTruncate(file, size);
        const RtOutcome closed = RtCloseOutput(&file);
        if (outcome.ok()) outcome = closed;
    }
    switch (outcome.refusal) {
        case RtRefusal::kNone: break;
        case RtRefusal::kSystem: Fail(*r, PRN_SYSTEM, outcome.error); break;
        case RtRefusal::kSymbolicLink: Fail(*r, PRN_SYMBOLIC_LINK); break;
        case RtRefusal::kNotRegularFile: Fail(*r, PRN_NOT_A_FILE); break;
        case RtRefusal::kReadOnly: Fail(*r, PRN_READ_ONLY); break;
    }
}

std::vector<std::string> Environment() {
    std::vector<std::string> copy;
    for (char** e = environ; e && *e; ++e) copy.emplace_back(*e);
    return copy;
}

}  // namespace

HPRINTER PrnPrint(HWND hwndNotify, ULONG msgNotify, const void* bytes, ULONG count, ULONG idCodePage) {
    if (!WinIsWindow(NULLHANDLE, hwndNotify) || (!bytes && count)) return NULLHANDLE;
    const CodePage* found = idCodePage <= 0xFFFF ? FindCodePage(static_cast<int>(idCodePage)) : nullptr;
    const CodePage& page = found ? *found : Cp437();
    Slot* slot = FreeSlot();
    if (!slot) return NULLHANDLE;
    const std::string_view text(static_cast<const char*>(bytes), count);
    const HPRINTER handle = static_cast<HPRINTER>(slot - jobSlots + 1);
    *slot = Slot{};
    slot->notify = hwndNotify;
    slot->msg = msgNotify;
    auto job = std::make_shared<Job>();
    slot->job = job;

    // The environment is read here, on the window thread, where it is changed.
    const char* named = std::getenv(kPrinterVariable);
    if (named && *named) {
        PRNRESULT r = NewResult(false, named);
        const Target target = TargetOf(named, &r);
        if (target != Target::kDevice) {
            if (target == Target::kFile) PrintToFile(named, text, &r);
            slot->result = r;
            Tell(*slot);
            return handle;
        }
        job->device = named;
        job->text = PrintedForm(text, page);
        job->result = r;
    } else {
        PRNRESULT r = NewResult(true, kSpoolerName);
        const char* path = std::getenv("PATH");
        job->spooler = FindSpooler(path ? path : "");
        if (job->spooler.empty()) {
            slot->result = Fail(r, PRN_NO_SPOOLER);
            Tell(*slot);
            return handle;
        }
        job->environment = Environment();
        job->text = PrintedForm(text, page);
        job->result = r;
    }
    slot->timeLimit = timeLimitMilliseconds;
    slot->deadline = Clock::now() + std::chrono::milliseconds(slot->timeLimit);
    ++runningThreads;
    std::thread(RunJob, job).detach();
    WatchJobs();
    return handle;
}

BOOL PrnEndJob(HPRINTER job, PRNRESULT* result) {
    if (job == NULLHANDLE || job > kMaxJobs) return FALSE;
    Slot& slot = jobSlots[job - 1];
    if (!slot.job || !slot.told) return FALSE;
    if (result) *result = slot.result;
    slot = Slot{};
    return TRUE;
}

void PrnSetTimeLimit(ULONG milliseconds) { timeLimitMilliseconds = milliseconds; }
