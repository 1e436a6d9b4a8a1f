// Reading a large guide: every entry stepped over, read and converted as the
// viewer does it, against a plain XOR 0x1A pass over the same bytes in memory,
// which is as fast as decoding can be. The last line gives their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "bench_support.h"
#include "guide/guide_reader.h"
#include "runtime/heap.h"
#include "support/guide_builder.h"
#include "support/temp_file.h"
#include "view/entry_text.h"
#include "view/see_also.h"

namespace {

using R = GuideBuilder;

std::string guidePath;
Bytes guideBytes;

struct GuideCounts {
    int menus = 0;
    int shorts = 0;
    int longs = 0;
    int others = 0;
};
GuideCounts counts;

const char* const kWords[] = {
    "interrupt", "vector",  "returns", "the",    "register", "segment", "offset", "buffer",
    "function",  "call",    "with",    "in",     "value",    "flag",    "carry",  "set",
    "error",     "code",    "file",    "handle", "device",   "read",    "write",  "memory",
    "block",     "address", "of",      "a",      "string",   "zero",    "byte",   "word",
};

// A text line of a reference page: words, with now and then an indent run,
// bold or underlined words, box characters, a tab or a caret.
std::string TextLine(BenchRandom& rng) {
    std::string line;
    if (rng.Below(4) == 0) {
        line += '\xFF';
        line += static_cast<char>(2 + rng.Below(12));
    }
    const u32 target = 20 + rng.Below(58);
    while (line.size() < target) {
        const char* word = kWords[rng.Below(std::size(kWords))];
        switch (rng.Below(24)) {
            case 0:
                line += "^B";
                line += word;
                line += "^b";
                break;
            case 1:
                line += "^U";
                line += word;
                line += "^u";
                break;
            case 2:
                line += "^CC4^CC4^CC4^CB3";
                break;
            case 3:
                line += '\t';
                line += word;
                break;
            case 4:
                line += "^^";
                break;
            case 5:
                line += '\xFF';
                line += static_cast<char>(1 + rng.Below(30));
                line += word;
                break;
            default:
                line += word;
                break;
        }
        line += ' ';
    }
    return line;
}

// About 40 MB in 32,000 entries: menus first, then short entries (lists of
// choices leading to pages) among long entries (pages, many with see-also
// references) and some entries of other types.
Bytes MakeGuide() {
    constexpr int kMenus = 4;
    constexpr int kShorts = 6000;
    constexpr int kLongs = 25000;
    constexpr int kOthers = 1000;
    BenchRandom rng(0x2545F491u);
    GuideBuilder g;
    g.Title("Benchmark reference guide").Credit(0, "Generated for the reader benchmark");

    // Entry indices are known ahead: menus, then shorts, longs and others
    // interleaved in a fixed pattern below.
    std::vector<int> order;  // 0 short, 1 long, 2 other
    for (int i = 0; i < kShorts; ++i) order.push_back(0);
    for (int i = 0; i < kLongs; ++i) order.push_back(1);
    for (int i = 0; i < kOthers; ++i) order.push_back(2);
    for (std::size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[rng.Below(static_cast<u32>(i))]);
    std::vector<int> shortIndex, longIndex;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int index = kMenus + static_cast<int>(i);
        if (order[i] == 0) shortIndex.push_back(index);
        if (order[i] == 1) longIndex.push_back(index);
    }
    auto anyShort = [&] { return R::Ref(shortIndex[rng.Below(static_cast<u32>(shortIndex.size()))]); };
    auto anyLong = [&] { return R::Ref(longIndex[rng.Below(static_cast<u32>(longIndex.size()))]); };

    for (int m = 0; m < kMenus; ++m) {
        std::vector<R::Choice> choices;
        for (int k = 0; k < 9; ++k) choices.push_back({"Menu choice " + std::to_string(k + 1), anyShort()});
        g.AddMenu("Menu " + std::to_string(m + 1), choices);
        ++counts.menus;
    }
    for (int kind : order) {
        if (kind == 0) {
            std::vector<R::Choice> choices;
            const u32 n = 8 + rng.Below(40);
            for (u32 k = 0; k < n; ++k) choices.push_back({TextLine(rng), anyLong()});
            g.AddShort(choices);
            ++counts.shorts;
        } else if (kind == 1) {
            const std::vector<std::string> lines = PageLines(rng, 10 + rng.Below(50), 8, TextLine);
            std::vector<R::Choice> seeAlso;
            if (rng.Below(10) < 4) {
                const u32 refs = 1 + rng.Below(6);
                for (u32 k = 0; k < refs; ++k) seeAlso.push_back({"See also " + std::to_string(k), anyLong()});
            }
            g.AddLong(lines, seeAlso);
            ++counts.longs;
        } else {
            g.AddRaw(static_cast<u16>(3 + rng.Below(20)), Bytes(16 + rng.Below(200), 0x5A));
            ++counts.others;
        }
    }
    g.ChainInOrder();
    return g.Build();
}

// What the viewer does with every entry it shows: step, read it whole,
// take its links and, when `convert`, convert its text into a fresh
// 62000-byte buffer.
void PassOverGuide(benchmark::State& state, bool convert) {
    std::uint64_t textBytes = 0;
    std::uint64_t entries = 0;
    for (auto _ : state) {
        InitGuideReader();
        if (!OpenGuideFile(guidePath.c_str(), &CurrentGuide)) {
            state.SkipWithError("cannot open the generated guide");
            return;
        }
        LoadGuideHeader(CurrentGuide);
        u32 links = 0;
        u32 at = kGuideHeaderSize;
        for (;;) {
            EntryHeader header{};
            ReadEntryHeader(at, header);
            if (!LastReadWhole()) break;
            if (header.entryType <= kMenuEntry) {
                Entry entry{};
                ReadEntry(at, entry);
                const BodyView body = EntryBody(entry);
                const u16 n = entry.header.itemCount;
                if (entry.header.entryType == kMenuEntry) {
                    for (u32 k = 0; k + 1 < n; ++k) links ^= BodyU32(body, 4 * k);
                } else {
                    u32 firstLine = 0;
                    if (entry.header.entryType == kShortEntry) {
                        for (u32 i = 0; i < n; ++i) links ^= ShortEntryItemAt(body, i).target;
                        firstLine = kShortEntryItemSize * n;
                    } else {
                        // The link list's references, as FillSeeAlsoList takes them.
                        SeeAlsoCursor cursor = FirstSeeAlso(entry.header, body);
                        SeeAlsoReference reference;
                        while (NextSeeAlso(cursor, &reference))
                            links ^= reference.offset ^ static_cast<u32>(reference.title.size());
                    }
                    if (convert) {
                        auto* text = static_cast<u8*>(HeapAlloc(kTextBufferSize));
                        textBytes += ConvertEntryText(n, text, body, firstLine);
                        benchmark::DoNotOptimize(text);
                        HeapFree(text, kTextBufferSize);
                    }
                }
                ReleaseEntryBody(entry);
            }
            ++entries;
            if (!NextEntryOffset(at, header, &at)) break;
        }
        benchmark::DoNotOptimize(links);
        CloseGuide(CurrentGuide);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * guideBytes.size()));
    state.counters["entries"] = static_cast<double>(entries) / static_cast<double>(state.iterations());
    state.counters["text_MB"] = static_cast<double>(textBytes) / static_cast<double>(state.iterations()) / 1e6;
}

void BM_ReadAndConvertEveryEntry(benchmark::State& state) { PassOverGuide(state, true); }

// The same without the conversion: what stepping and reading cost alone.
void BM_ReadEveryEntry(benchmark::State& state) { PassOverGuide(state, false); }

// The limit: the same bytes decoded in memory, nothing else.
void BM_XorPassInMemory(benchmark::State& state) {
    Bytes decoded(guideBytes.size());
    for (auto _ : state) {
        const u8* in = guideBytes.data();
        u8* out = decoded.data();
        for (std::size_t i = 0, n = guideBytes.size(); i < n; ++i) out[i] = in[i] ^ kGuideXorKey;
        benchmark::DoNotOptimize(decoded.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * guideBytes.size()));
}

BENCHMARK(BM_ReadAndConvertEveryEntry)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadEveryEntry)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_XorPassInMemory)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    InitGuideReader();

    TempDir dir;
    guideBytes = MakeGuide();
    guidePath = dir.Write("bench.ng", guideBytes);
    std::printf("guide: %.1f MB, %d entries (%d menus, %d short, %d long, %d other)\n",
                static_cast<double>(guideBytes.size()) / 1e6, counts.menus + counts.shorts + counts.longs + counts.others,
                counts.menus, counts.shorts, counts.longs, counts.others);

    PassTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double readSeconds = reporter.SecondsPerPass("BM_ReadAndConvertEveryEntry");
    const double xorSeconds = reporter.SecondsPerPass("BM_XorPassInMemory");
    if (readSeconds > 0 && xorSeconds > 0) {
        // How many XOR passes one read-and-convert pass takes.
        const double mb = static_cast<double>(guideBytes.size()) / 1e6;
        std::printf("read+convert %.1f ms (%.0f MB/s), XOR pass %.2f ms (%.0f MB/s): ratio %.1f\n",
                    readSeconds * 1e3, mb / readSeconds, xorSeconds * 1e3, mb / xorSeconds,
                    readSeconds / xorSeconds);
    }
    benchmark::Shutdown();
    return 0;
}
