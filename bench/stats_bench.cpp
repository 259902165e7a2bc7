// The statistics on a synthetic deck of a million cards, all learned, with a year of history:
// ten million reviews, ten a card, each round of a million spread over 30 days and a round every
// 36 days, so every review but the first of a card tests long-term memory. Opening the
// statistics on the deck the drill holds (the schedule and the day figures from the kept replay,
// the figures worked out and put in words for the window) is held against reading the cache's
// bytes and against the drill's load of the deck; beside it, what the figures alone cost and what
// counting the days from the whole history would. The ratios are printed at the end.
#include "DrillLoad.h"
#include "FastestRuns.h"
#include "SyntheticHistory.h"
#include "core/LineList.h"
#include "core/SafeFile.h"
#include "review/History.h"
#include "review/IdentityReplay.h"
#include "review/ScheduleCache.h"
#include "review/Statistics.h"
#include "review/StatisticsPresenter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kCards = 1'000'000;
constexpr int kRounds = 10;
constexpr int kRepetitions = 3;
constexpr review::Seconds kDay = 86'400;
constexpr review::Seconds kFirstRound = 1'735'700'000; // the first days of 2025
constexpr review::Seconds kRoundSpacing = 36 * kDay;
constexpr review::Seconds kRoundLength = 30 * kDay;
constexpr review::Seconds kNow = kFirstRound + (kRounds - 1) * kRoundSpacing + kRoundLength + kDay;

bench::SyntheticHistory& scratch() {
    static bench::SyntheticHistory instance("pelnaro-stats", kCards,
                                            {kRounds, kFirstRound, kRoundSpacing, kRoundLength});
    return instance;
}

// The cache made once, as an earlier open of the review or the statistics left it.
void warmCache() {
    static const bool warmed = [] {
        core::LineList lines;
        lines.load(scratch().deck());
        review::openSchedule(lines, scratch().deck(), review::Fsrs(), scratch().cacheFolder());
        return true;
    }();
    benchmark::DoNotOptimize(warmed);
}

void drillLoad(benchmark::State& state) {
    for (auto _ : state)
        bench::loadAsTheDrillDoes(scratch().deck());
}

// The cache's bytes read whole into the same kind of buffer: the least the open must do.
void readCacheBytes(benchmark::State& state) {
    warmCache();
    const std::filesystem::path cache =
        std::filesystem::directory_iterator(scratch().cacheFolder())->path();
    for (auto _ : state)
        benchmark::DoNotOptimize(core::readWholeFile(cache).size);
}

// What the statistics window does to open on the deck the drill holds: the schedule and the
// day figures from the kept replay, the figures worked out, and the view the window copies.
void openStatistics(benchmark::State& state) {
    warmCache();
    core::LineList lines;
    lines.load(scratch().deck());
    for (auto _ : state) {
        std::vector<std::string> problems;
        const review::Statistics statistics = review::readStatistics(
            lines, scratch().deck(), kNow, scratch().cacheFolder(), 0.9, problems);
        const review::StatisticsView view = review::presentStatistics(statistics, problems);
        benchmark::DoNotOptimize(view.calendar.size());
    }
}

// The figures alone, once the schedule and the days are there.
void computeFigures(benchmark::State& state) {
    warmCache();
    core::LineList lines;
    lines.load(scratch().deck());
    review::ReviewDays days;
    review::Schedule schedule = review::openSchedule(lines, scratch().deck(), review::Fsrs(),
                                                     scratch().cacheFolder(), &days);
    for (auto _ : state) {
        const review::Statistics statistics = review::computeStatistics(schedule, days, kNow, 0.9);
        benchmark::DoNotOptimize(review::presentStatistics(statistics).calendar.size());
    }
}

// Without the kept replay the reviews would be read and replayed again to count the days.
void figuresFromTheWholeHistory(benchmark::State& state) {
    const std::filesystem::path folder = scratch().historyFolder();
    for (auto _ : state) {
        const review::ReplayedHistory replayed =
            review::replayByIdentity(review::readHistory(folder), review::Fsrs());
        benchmark::DoNotOptimize(replayed.days.days.size());
    }
}

void printRatio(const bench::FastestRuns& figures, const char* what, const std::string& ours,
                const std::string& baseline) {
    std::printf("  %-58s %7.2f  wall %7.2f\n", what,
                figures.cpuMilliseconds(ours) / figures.cpuMilliseconds(baseline),
                figures.milliseconds(ours) / figures.milliseconds(baseline));
}

void printSummary(const bench::FastestRuns& figures) {
    std::printf("\nProcessor time of the fastest of %d runs each, wall-clock time beside it:\n",
                kRepetitions);
    printRatio(figures, "open the statistics / read the cache's bytes", "openStatistics",
               "readCacheBytes");
    printRatio(figures, "open the statistics / the drill's load", "openStatistics", "drillLoad");
    const double open = figures.milliseconds("openStatistics");
    std::printf("  %-58s %7.1f ms (under 300)  %s\n", "open the statistics (wall)", open,
                open < 300 ? "holds" : "DOES NOT HOLD");
    std::printf("  %-58s %7.1f ms\n", "  its processor time",
                figures.cpuMilliseconds("openStatistics"));
    std::printf("  %-58s %7.1f ms\n", "  of which the figures and the view",
                figures.cpuMilliseconds("computeFigures"));
    std::printf("  %-58s %7.1f ms, the cache's bytes %.1f ms\n", "the drill's load",
                figures.cpuMilliseconds("drillLoad"), figures.cpuMilliseconds("readCacheBytes"));
    printRatio(figures, "the days from the whole history / open the statistics",
               "figuresFromTheWholeHistory", "openStatistics");
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("Generating a deck of %d cards and a year of history of %d reviews...\n", kCards,
                kCards * kRounds);
    scratch();
    const auto timed = [](const char* name, void (*function)(benchmark::State&)) {
        return bench::fastestWallClockRun(name, function, kRepetitions);
    };
    timed("drillLoad", drillLoad);
    timed("readCacheBytes", readCacheBytes);
    timed("openStatistics", openStatistics)->Iterations(1);
    timed("computeFigures", computeFigures);
    timed("figuresFromTheWholeHistory", figuresFromTheWholeHistory)->Iterations(1);
    bench::runAndSummarise(printSummary);
}
