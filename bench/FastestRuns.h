#pragma once

#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Keeps the fastest of the repeated runs of every benchmark (and its counters) beside the usual
// console report, so the ratios can be printed when all have run. The fastest run is the one
// least disturbed by whatever else the machine was doing. A run is named by its function and,
// where it has any, its arguments: "get/1000".
class FastestRuns : public benchmark::ConsoleReporter {
public:
    FastestRuns();

    void ReportRuns(const std::vector<Run>& runs) override;

    // Wall-clock time, and the processor time the benchmark measured (of the whole process where
    // it asked for that): on a machine shared with other work the two part, and only the second
    // says what this code costs.
    double milliseconds(const std::string& name) const { return figure(name).nanoseconds / 1e6; }
    double cpuMilliseconds(const std::string& name) const {
        return figure(name).cpuNanoseconds / 1e6;
    }
    double nanoseconds(const std::string& name) const { return figure(name).nanoseconds; }
    double cpuNanoseconds(const std::string& name) const { return figure(name).cpuNanoseconds; }
    double counter(const std::string& name, const std::string& counterName) const {
        return figure(name).counters.at(counterName).value;
    }

private:
    struct Figure {
        double nanoseconds = 0;
        double cpuNanoseconds = 0;
        benchmark::UserCounters counters;
    };
    const Figure& figure(const std::string& name) const { return figures_.at(name); }

    std::map<std::string, Figure> figures_;
};

// Repeats the benchmark and reports only the fastest of its runs, which FastestRuns keeps.
benchmark::internal::Benchmark* fastestOf(benchmark::internal::Benchmark* benchmark,
                                          int repetitions);

// Registers a benchmark timed in milliseconds by the wall clock, its processor time beside it, and
// repeated as fastestOf does.
benchmark::internal::Benchmark*
fastestWallClockRun(const char* name, void (*function)(benchmark::State&), int repetitions);

// The same, with the processor time of the whole process: for work done on more than one thread.
benchmark::internal::Benchmark*
fastestWholeProcessRun(const char* name, void (*function)(benchmark::State&), int repetitions);

// Prints a figure's ratio to its baseline by the wall clock against its limit, the ratio of their
// processor times beside it: for work a user waits for, done on more than one thread.
void printWallClockRatio(const FastestRuns& figures, const char* what, const std::string& ours,
                         const std::string& baseline, double limit, int width = 52);

// Runs every registered benchmark, then prints the summary from their fastest runs. A run
// narrowed with --benchmark_filter lacks figures the summary compares, and says so instead.
void runAndSummarise(const std::function<void(const FastestRuns&)>& summarise);

} // namespace bench
