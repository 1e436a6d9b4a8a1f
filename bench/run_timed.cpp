// Runs a command several times and reports its wall time and peak memory:
//   run_timed RUNS OUTPUT COMMAND [ARGS...]
// Standard output of the command goes to OUTPUT (a file, or /dev/null).
// Prints "min_ms median_ms max_rss_kib" on one line.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: run_timed RUNS OUTPUT COMMAND [ARGS...]\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    std::vector<double> ms;
    long peakKib = 0;
    for (int r = 0; r < runs; ++r) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            const int out = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0) _exit(127);
            dup2(out, STDOUT_FILENO);
            execvp(argv[3], argv + 3);
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return 1;
        const auto end = std::chrono::steady_clock::now();
        if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) {
            std::fprintf(stderr, "run_timed: %s failed\n", argv[3]);
            return 1;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        peakKib = std::max(peakKib, usage.ru_maxrss);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%.2f %.2f %ld\n", ms.front(), ms[ms.size() / 2], peakKib);
    return 0;
}
