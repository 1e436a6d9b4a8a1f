#pragma once
// What the benchmarks share: a small deterministic generator, so every run
// builds the same guide; the lines of a generated page; and a console
// reporter that keeps each benchmark's time per pass for the closing ratio.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/types.h"
#include "support/xorshift_random.h"

using BenchRandom = XorShiftRandom;

// `count` lines from `textLine`, about one in `blankOneIn` of them empty.
std::vector<std::string> PageLines(BenchRandom& rng, u32 count, u32 blankOneIn,
                                   const std::function<std::string(BenchRandom&)>& textLine);

// The console output, with colour only on a terminal.
class PassTimeReporter : public benchmark::ConsoleReporter {
public:
    PassTimeReporter();
    void ReportRuns(const std::vector<Run>& runs) override;
    // Seconds per pass of the benchmark whose name starts with `name`; 0 when
    // it did not run.
    double SecondsPerPass(std::string_view name) const;

private:
    std::vector<std::pair<std::string, double>> seconds_;
};
