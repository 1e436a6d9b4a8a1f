// Finding a guide's code page, on the benchmark guides: the 50 MB guides in
// English (437) and in Russian (866), and the damaged ones whose walks run
// longest. The goal is 5 ms on any guide; each line gives the time of one
// detection, and the program says which code page each one found.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_guides.h"
#include "support/temp_file.h"
#include "view/code_page_detection.h"

namespace {

struct Guide {
    const char* name;
    Bytes (*make)();
    int expected;  // the code page it must be found in
};

const Guide kGuides[] = {
    {"realistic", RealisticGuide, 437},         {"realistic-866", RussianRealisticGuide, 866},
    {"empty-entries", EmptyEntriesGuide, 437},  {"huge-counts", HugeCountsGuide, 437},
    {"tiny", TinyGuide, 437},
};

void Detect(benchmark::State& state, const std::string& path, int expected) {
    GuideFile guide{};
    if (!OpenGuideFile(path.c_str(), &guide) || !LoadGuideHeader(guide)) {
        state.SkipWithError("the guide does not open");
        return;
    }
    int found = 0;
    for (auto _ : state) {
        found = DetectGuideCodePage(guide).number;
        benchmark::DoNotOptimize(found);
    }
    CloseGuide(guide);
    if (found != expected) state.SkipWithError(("found " + std::to_string(found)).c_str());
    state.SetLabel("found " + std::to_string(found));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    InitGuideReader();
    TempDir dir;
    for (const Guide& g : kGuides) {
        const std::string path = dir.Write(std::string(g.name) + ".ng", g.make());
        benchmark::RegisterBenchmark((std::string("DetectCodePage/") + g.name).c_str(),
                                     [path, expected = g.expected](benchmark::State& s) { Detect(s, path, expected); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
