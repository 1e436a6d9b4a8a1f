// Runs a command several times and reports its wall time and peak memory:
//   run_timed RUNS OUTPUT COMMAND [ARGS...]
// Standard output of the command goes to OUTPUT (a file, or /dev/null).
// Prints "min_ms median_ms max_rss_kib cpu_ms" on one line, the last the
// processor time (user and system) of the fastest run.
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
    double fastest = 0, fastestCpu = 0;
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
        const double cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
        if (r == 0 || ms.back() < fastest) {
            fastest = ms.back();
            fastestCpu = cpu;
        }
        peakKib = std::max(peakKib, usage.ru_maxrss);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%.2f %.2f %ld %.2f\n", ms.front(), ms[ms.size() / 2], peakKib, fastestCpu);
    return 0;
}
