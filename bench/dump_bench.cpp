// tomelens-dump all on a large guide, in JSON and in text, against reading
// the same file alone in blocks. The last line gives their ratio: what the
// dump costs on top of the bytes it has to read.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "dump_guide.h"
#include "runtime/file.h"
#include "support/guide_builder.h"
#include "support/temp_file.h"

namespace {

using R = GuideBuilder;

std::string guidePath;
std::size_t guideSize = 0;

// Reference-page text: words, indents stored as space runs, a few codes and
// box-drawing and accented characters.
std::string TextLine(BenchRandom& rng) {
    static const char* const kWords[] = {"returns", "the", "value", "of", "a", "register",
                                         "caf\x82", "\xC4\xC4\xB3", "^BBold^b", "^C41",
                                         "offset", "segment", "handle", "buffer"};
    std::string line;
    if (rng.Below(3) == 0) {
        line += '\xFF';
        line += static_cast<char>(2 + rng.Below(10));
    }
    const u32 length = 20 + rng.Below(50);
    while (line.size() < length) {
        line += kWords[rng.Below(std::size(kWords))];
        line += ' ';
    }
    return line;
}

// About 20 MB: a contents entry per 20 pages, pages with see-also references.
Bytes MakeGuide() {
    constexpr int kPages = 40000;
    constexpr int kPerList = 20;
    BenchRandom rng(0x9E3779B9u);
    GuideBuilder g;
    g.Title("Dump benchmark guide");
    const int lists = kPages / kPerList;
    // Entry i * (kPerList + 1) is a list, the kPerList after it its pages.
    for (int l = 0; l < lists; ++l) {
        const int list = l * (kPerList + 1);
        std::vector<R::Choice> choices;
        for (int p = 1; p <= kPerList; ++p) choices.push_back({TextLine(rng), R::Ref(list + p)});
        g.AddShort(choices);
        for (int p = 1; p <= kPerList; ++p) {
            const std::vector<std::string> lines = PageLines(rng, 10 + rng.Below(30), 6, TextLine);
            std::vector<R::Choice> seeAlso;
            if (rng.Below(2) == 0) seeAlso.push_back({"Back to the list", R::Ref(list)});
            g.AddLong(lines, seeAlso);
        }
    }
    g.ChainInOrder();
    return g.Build();
}

void DumpAll(benchmark::State& state, bool json) {
    DumpOptions options;
    options.command = DumpCommand::All;
    options.json = json;
    std::size_t output = 0;
    for (auto _ : state) {
        DumpResult r = DumpGuideFile(guidePath, options);
        if (r.exitCode != kDumpOk) {
            state.SkipWithError(r.err.c_str());
            return;
        }
        output = r.out.size();
        benchmark::DoNotOptimize(r.out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * guideSize));
    state.counters["output_MB"] = static_cast<double>(output) / 1e6;
}

void BM_DumpAllJson(benchmark::State& state) { DumpAll(state, true); }
void BM_DumpAllText(benchmark::State& state) { DumpAll(state, false); }

// Reading the file alone, in the blocks the reader uses, nothing decoded.
void BM_ReadFileAlone(benchmark::State& state) {
    std::vector<u8> block(1024);
    for (auto _ : state) {
        RtFile file;
        if (!RtOpenRead(guidePath.c_str(), &file)) {
            state.SkipWithError("cannot open the generated guide");
            return;
        }
        std::size_t total = 0;
        for (std::size_t n; (n = RtRead(file, block.data(), block.size())) > 0;) total += n;
        RtClose(&file);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * guideSize));
}

BENCHMARK(BM_DumpAllJson)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DumpAllText)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadFileAlone)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TempDir dir;
    Bytes bytes = MakeGuide();
    guideSize = bytes.size();
    guidePath = dir.Write("dump-bench.ng", bytes);
    std::printf("guide: %.1f MB\n", static_cast<double>(guideSize) / 1e6);

    PassTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double json = reporter.SecondsPerPass("BM_DumpAllJson");
    const double text = reporter.SecondsPerPass("BM_DumpAllText");
    const double read = reporter.SecondsPerPass("BM_ReadFileAlone");
    if (read > 0 && json > 0 && text > 0)
        std::printf("dump all: JSON %.0f ms (%.1fx reading the file), text %.0f ms (%.1fx); reading %.1f ms\n",
                    json * 1e3, json / read, text * 1e3, text / read, read * 1e3);
    benchmark::Shutdown();
    return 0;
}
