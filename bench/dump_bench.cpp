// tomelens-dump all on a large guide, in JSON and in text, against reading
// the same file alone in blocks. The last line gives their ratio: what the
// dump costs on top of the bytes it has to read.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dump_guide.h"
#include "runtime/file.h"
#include "support/guide_builder.h"
#include "support/temp_file.h"

namespace {

using R = GuideBuilder;

std::string guidePath;
std::size_t guideSize = 0;

struct Random {
    u32 state = 0x9E3779B9u;
    u32 Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    u32 Below(u32 n) { return Next() % n; }
};

// Reference-page text: words, indents stored as space runs, a few codes and
// box-drawing and accented characters.
std::string TextLine(Random& rng) {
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
    Random rng;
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
            std::vector<std::string> lines;
            const u32 n = 10 + rng.Below(30);
            for (u32 k = 0; k < n; ++k) lines.push_back(rng.Below(6) == 0 ? "" : TextLine(rng));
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

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            const std::string name = run.benchmark_name();
            if (name.rfind("BM_DumpAllJson", 0) == 0) json = seconds;
            if (name.rfind("BM_DumpAllText", 0) == 0) text = seconds;
            if (name.rfind("BM_ReadFileAlone", 0) == 0) read = seconds;
        }
    }
    double json = 0, text = 0, read = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TempDir dir;
    Bytes bytes = MakeGuide();
    guideSize = bytes.size();
    guidePath = dir.Write("dump-bench.ng", bytes);
    std::printf("guide: %.1f MB\n", static_cast<double>(guideSize) / 1e6);

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.read > 0 && reporter.json > 0 && reporter.text > 0)
        std::printf("dump all: JSON %.0f ms (%.1fx reading the file), text %.0f ms (%.1fx); reading %.1f ms\n",
                    reporter.json * 1e3, reporter.json / reporter.read, reporter.text * 1e3,
                    reporter.text / reporter.read, reporter.read * 1e3);
    benchmark::Shutdown();
    return 0;
}
