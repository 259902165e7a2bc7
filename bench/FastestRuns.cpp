#include "FastestRuns.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <unistd.h>

namespace bench {

namespace {

double nanosecondsPer(benchmark::TimeUnit unit) {
    switch (unit) {
    case benchmark::kNanosecond:
        return 1;
    case benchmark::kMicrosecond:
        return 1e3;
    case benchmark::kMillisecond:
        return 1e6;
    case benchmark::kSecond:
        return 1e9;
    }
    return 1;
}

} // namespace

FastestRuns::FastestRuns()
    : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

void FastestRuns::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        const bool single = run.repetitions <= 1 && run.run_type == Run::RT_Iteration;
        const bool fastest = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
        if (single || fastest) {
            const std::string name = run.run_name.function_name +
                                     (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            const double unit = nanosecondsPer(run.time_unit);
            figures_[name] = {run.GetAdjustedRealTime() * unit, run.GetAdjustedCPUTime() * unit,
                              run.counters};
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

benchmark::internal::Benchmark* fastestOf(benchmark::internal::Benchmark* benchmark,
                                          int repetitions) {
    return benchmark->Repetitions(repetitions)
        ->ComputeStatistics("min",
                            [](const std::vector<double>& times) {
                                return *std::min_element(times.begin(), times.end());
                            })
        ->ReportAggregatesOnly(true);
}

benchmark::internal::Benchmark*
fastestWallClockRun(const char* name, void (*function)(benchmark::State&), int repetitions) {
    return fastestOf(
        benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond)->UseRealTime(),
        repetitions);
}

benchmark::internal::Benchmark*
fastestWholeProcessRun(const char* name, void (*function)(benchmark::State&), int repetitions) {
    return fastestOf(benchmark::RegisterBenchmark(name, function)
                         ->Unit(benchmark::kMillisecond)
                         ->UseRealTime()
                         ->MeasureProcessCPUTime(),
                     repetitions);
}

void printWallClockRatio(const FastestRuns& figures, const char* what, const std::string& ours,
                         const std::string& baseline, double limit, int width) {
    const double ratio = figures.nanoseconds(ours) / figures.nanoseconds(baseline);
    std::printf("  %-*s %6.2f  (at most %.1f)  %-13s processor %6.2f\n", width, what, ratio, limit,
                ratio <= limit ? "holds" : "DOES NOT HOLD",
                figures.cpuNanoseconds(ours) / figures.cpuNanoseconds(baseline));
}

void runAndSummarise(const std::function<void(const FastestRuns&)>& summarise) {
    FastestRuns figures;
    benchmark::RunSpecifiedBenchmarks(&figures);
    benchmark::Shutdown();
    try {
        summarise(figures);
    } catch (const std::out_of_range&) {
        std::printf("\nThe summary is printed only when every benchmark ran.\n");
    }
}

} // namespace bench
