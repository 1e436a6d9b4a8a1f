/*
 * Draws the lines of a generated page, and keeps a table of seconds per pass while the console
 * output is printed. ReportRuns fills seconds_ as results arrive and SecondsPerPass searches it,
 * so times can be asked for only after the benchmarks have run.
 */
#include "bench_support.h"

#include <unistd.h>

std::vector<std::string> PageLines(BenchRandom& rng, u32 count, u32 blankOneIn,
                                   const std::function<std::string(BenchRandom&)>& textLine) {
    std::vector<std::string> lines;
    for (u32 k = 0; k < count; ++k) lines.push_back(rng.Below(blankOneIn) == 0 ? "" : textLine(rng));
    return lines;
}

PassTimeReporter::PassTimeReporter()
    : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

void PassTimeReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Aggregates are skipped too, and zero iterations would divide by zero below.
        if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
        seconds_.emplace_back(run.benchmark_name(),
                              run.real_accumulated_time / static_cast<double>(run.iterations));
    }
}

double PassTimeReporter::SecondsPerPass(std::string_view name) const {
    // The last run counts, as repetitions report one after another.
    double seconds = 0;
    // A prefix is compared because the library appends settings such as /min_time:2.000 to the
    // registered name.
    for (const auto& [runName, perPass] : seconds_)
        if (std::string_view(runName).substr(0, name.size()) == name) seconds = perPass;
    return seconds;
}
