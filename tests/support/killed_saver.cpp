/*
 * Forks a saver with its standard output on a pipe, waits for its first byte, sleeps for the
 * delay, then kills and reaps it.
 */
#include "support/killed_saver.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

// Starts the saver; returns its process id, and the read end of its output.
pid_t StartSaver(const char* program, const std::string& path, int* output) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execl(program, program, path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    *output = fds[0];
    return pid;
}

}  // namespace

KilledSave KillWhileSaving(const char* program, const std::string& path, int delayMicroseconds) {
    KilledSave save;
    int output = -1;
    const pid_t saver = StartSaver(program, path, &output);
    if (saver <= 0) return save;
    char started = 0;
    // Blocks until a byte or end of file. The parent has closed its own write end, so a saver that
    // exits without writing, as when execl fails, ends the wait with began false.
    save.began = ::read(output, &started, 1) == 1;
    ::close(output);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds));
    ::kill(saver, SIGKILL);
    save.ran = ::waitpid(saver, &save.status, 0) == saver;
    return save;
}
