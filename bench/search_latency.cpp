// What the viewer's search window waits for, on a large guide:
//   search_latency GUIDE PATTERN [RUNS]
// the time from Start to the first batch, the longest TakeBatches (the GUI
// thread's only call while a search runs) and Progress, and the time Stop
// takes at moments spread over the run. Prints one line of figures in ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "search/guide_search.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: search_latency GUIDE PATTERN [RUNS]\n");
        return 2;
    }
    const std::vector<std::string> guides{argv[1]};
    const std::string pattern = argv[2];
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 9;
    GuideSearchOptions options;
    options.caseSensitive = true;
    double firstBatch = 1e9, longestTake = 0, longestProgress = 0, longestStop = 0, whole = 1e9;
    GuideSearch search;
    for (int r = 0; r < runs; ++r) {
        // A whole run, polled as the window's timer would (every 10 ms).
        SearchPatternError error;
        const auto start = Clock::now();
        if (!search.Start(guides, pattern, options, &error)) {
            std::fprintf(stderr, "search_latency: %s\n", error.message.c_str());
            return 1;
        }
        bool first = true;
        std::vector<GuideSearchBatch> batches;
        while (!search.Done()) {
            const auto t0 = Clock::now();
            const bool took = search.TakeBatches(&batches);
            const auto t1 = Clock::now();
            search.Progress();
            const auto t2 = Clock::now();
            longestTake = std::max(longestTake, Ms(t1 - t0));
            longestProgress = std::max(longestProgress, Ms(t2 - t1));
            if (took && first) {
                firstBatch = std::min(firstBatch, Ms(t1 - start));
                first = false;
            }
            batches.clear();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        whole = std::min(whole, Ms(Clock::now() - start));
        // Then a run stopped after 0 to 40 ms.
        search.Start(guides, pattern, options, &error);
        std::this_thread::sleep_for(std::chrono::milliseconds(5 * (r % 9)));
        const auto s0 = Clock::now();
        search.Stop();
        longestStop = std::max(longestStop, Ms(Clock::now() - s0));
    }
    std::printf("first batch %.2f  longest TakeBatches %.3f  longest Progress %.3f  longest Stop %.2f  whole run %.1f\n",
                firstBatch, longestTake, longestProgress, longestStop, whole);
    return 0;
}
