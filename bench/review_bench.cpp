// The review's library on a synthetic deck of a million cards, all learned, with a history of ten
// million reviews (ten a card, a round every twenty days): opening the review (the deck, then the
// schedule from the kept replay, or from the whole history) against the drill's load; reading the
// history against reading its bytes; one grade written and flushed against a plain write and
// flush of the same bytes; `pelnaro-deck due` on it; the memory model's parameters fitted to a
// history of a million reviews (a tenth of the cards) against reading that history, and what each
// retention costs on the whole deck, alone and as the 目標の記憶率 dialog works it out. The ratios
// are printed at the end.
#include "DrillLoad.h"
#include "FastestRuns.h"
#include "HeapInUse.h"
#include "SyntheticHistory.h"
#include "core/FileDescriptor.h"
#include "core/LineList.h"
#include "core/SafeFile.h"
#include "review/History.h"
#include "review/HistoryAppend.h"
#include "review/HistoryLine.h"
#include "review/ParameterFit.h"
#include "review/RetentionCost.h"
#include "review/RetentionCostReading.h"
#include "review/ReviewSequences.h"
#include "review/Schedule.h"
#include "review/ScheduleCache.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kCards = 1'000'000;
constexpr int kRounds = 10;
constexpr int kRepetitions = 3;
constexpr review::Seconds kFirstRound = 1'735'700'000; // the first days of 2025
constexpr review::Seconds kRoundSpacing = 20 * 86400;
// A million reviews over some 14 hours, across the 4 a.m. boundary.
constexpr review::Seconds kRoundLength = kCards / 20;

bench::SyntheticHistory& scratch() {
    static bench::SyntheticHistory instance("pelnaro-review", kCards,
                                            {kRounds, kFirstRound, kRoundSpacing, kRoundLength});
    return instance;
}

// The fit's history: a million reviews, of a tenth of the cards.
constexpr int kFitCards = kCards / 10;
bench::SyntheticHistory& fitScratch() {
    static bench::SyntheticHistory instance(
        "pelnaro-fit", kFitCards, {kRounds, kFirstRound, kRoundSpacing, kRoundLength / 10});
    return instance;
}

std::filesystem::path appendFile() {
    return scratch().folder() / "append" / "reviews-a.tsv";
}

void drillLoad(benchmark::State& state) {
    for (auto _ : state)
        bench::loadAsTheDrillDoes(scratch().deck());
}

// What the review window does to open a deck: the drill's load, then the schedule from what an
// earlier open of the same deck and history kept (the usual case).
void openReview(benchmark::State& state) {
    core::LineList warm;
    warm.load(scratch().deck());
    review::openSchedule(warm, scratch().deck(), review::Fsrs(), scratch().cacheFolder());
    for (auto _ : state) {
        core::LineList lines;
        lines.load(scratch().deck());
        benchmark::DoNotOptimize(core::detectEncoding(lines.readText()));
        const review::Schedule schedule =
            review::openSchedule(lines, scratch().deck(), review::Fsrs(), scratch().cacheFolder());
        benchmark::DoNotOptimize(schedule.cardCount());
    }
}

// The same after one more review was appended: the kept schedule takes the file's new line.
void openAfterAGrade(benchmark::State& state) {
    static review::Seconds lastGrade = kFirstRound + kRounds * kRoundSpacing;
    for (auto _ : state) {
        state.PauseTiming();
        review::Review review;
        review.time = ++lastGrade;
        core::LineList lines;
        lines.load(scratch().deck());
        review.card = review::identityOf(lines.peek(3), lines.peek(4));
        review.id = review::randomReviewId();
        review::appendHistoryLine(scratch().historyFile(), review::formatLine(review));
        state.ResumeTiming();
        lines.load(scratch().deck());
        const review::Schedule schedule =
            review::openSchedule(lines, scratch().deck(), review::Fsrs(), scratch().cacheFolder());
        benchmark::DoNotOptimize(schedule.cardCount());
    }
}

// Without a cache (the first open, or after the history files changed other than by growing):
// the whole history read, merged and replayed.
void openWithoutCache(benchmark::State& state) {
    for (auto _ : state) {
        core::LineList lines;
        lines.load(scratch().deck());
        const review::Schedule schedule(lines, review::readHistory(scratch().historyFolder()),
                                        review::Fsrs(), review::deckFolderOf(scratch().deck()));
        benchmark::DoNotOptimize(schedule.cardCount());
    }
}

void readHistory(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(review::readHistory(scratch().historyFolder()).reviews.size());
}

// Baseline for reading the history: its bytes read whole into the same kind of buffer.
void readHistoryBytes(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(core::readWholeFile(scratch().historyFile()).size);
}

void buildSchedule(benchmark::State& state) {
    core::LineList lines;
    lines.load(scratch().deck());
    const review::MergedHistory history = review::readHistory(scratch().historyFolder());
    for (auto _ : state) {
        const review::Schedule schedule(lines, history, review::Fsrs(),
                                        review::deckFolderOf(scratch().deck()));
        benchmark::DoNotOptimize(schedule.cardCount());
    }
}

// The memory the schedule keeps for the deck once it is built, a card.
void memoryOfTheSchedule(benchmark::State& state) {
    core::LineList lines;
    lines.load(scratch().deck());
    const review::MergedHistory history = review::readHistory(scratch().historyFolder());
    double perCard = 0;
    for (auto _ : state) {
        const std::size_t before = bench::heapInUse();
        const review::Schedule schedule(lines, history, review::Fsrs(),
                                        review::deckFolderOf(scratch().deck()));
        perCard = static_cast<double>(bench::heapInUse() - before) / kCards;
    }
    state.counters["bytesPerCard"] = perCard;
}

// The parameters fitted as `pelnaro-deck fit` fits them: the history read, its cards' reviews
// gathered, the fit and its judgement on the held-out part.
void fitParameters(benchmark::State& state) {
    std::int64_t reviews = 0;
    for (auto _ : state) {
        const review::ParameterFit fit = review::fitParameters(
            review::reviewSequences(review::readHistory(fitScratch().historyFolder())));
        reviews = fit.reviews;
    }
    state.counters["reviews"] = static_cast<double>(reviews);
}

// Baseline for the fit: the same history read and merged.
void readFitHistory(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(review::readHistory(fitScratch().historyFolder()).reviews.size());
}

// The table of what each retention costs, on the schedule of the million cards.
void retentionCosts(benchmark::State& state) {
    core::LineList lines;
    lines.load(scratch().deck());
    const review::Schedule schedule =
        review::openSchedule(lines, scratch().deck(), review::Fsrs(), scratch().cacheFolder());
    const std::int32_t today = review::DayClock().dayOf(kFirstRound + kRounds * kRoundSpacing);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            review::retentionCosts(schedule, today, review::kDefaultParameters).size());
}

// The 目標の記憶率 dialog's chart as it is worked out off the window's thread: the schedule from
// what the review kept, with the parameters read beside the history, then the costs.
void retentionChart(benchmark::State& state) {
    core::LineList lines;
    lines.load(scratch().deck());
    review::openSchedule(lines, scratch().deck(), review::Fsrs(), scratch().cacheFolder());
    const auto chart = review::retentionCostJob(lines, scratch().deck(), scratch().cacheFolder(),
                                                review::Fsrs::kDefaultRetention,
                                                kFirstRound + kRounds * kRoundSpacing);
    for (auto _ : state)
        benchmark::DoNotOptimize(chart().costs.size());
}

review::Review aGrade() {
    review::Review review;
    review.time = kFirstRound + kRounds * kRoundSpacing;
    review.card = review::identityOf("question", "answer");
    review.grade = review::Grade::Good;
    review.answerMilliseconds = 2500;
    review.id = review::randomReviewId();
    return review;
}

// One grade: the line made, appended and flushed, and the schedule told.
void gradeAppended(benchmark::State& state) {
    static core::LineList lines;
    lines.load(scratch().deck());
    static review::Schedule schedule(lines, review::MergedHistory(), review::Fsrs(),
                                     review::DeckFolder::DeckAlone);
    std::int32_t card = 0;
    for (auto _ : state) {
        review::Review review = aGrade();
        review::appendHistoryLine(appendFile(), review::formatLine(review));
        schedule.record(card, review.time, review.grade);
        card = (card + 99'991) % kCards;
    }
}

// Baseline for a grade: the same bytes written to an open file and flushed.
void writeAndFlush(benchmark::State& state) {
    const std::string line = review::formatLine(aGrade()) + '\n';
    std::filesystem::create_directories(appendFile().parent_path());
    const core::FileDescriptor file(::open((appendFile().string() + ".plain").c_str(),
                                           O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    for (auto _ : state) {
        if (::write(file.get(), line.data(), line.size()) < 0 || ::fdatasync(file.get()) != 0)
            throw std::runtime_error("write failed");
    }
}

// The command as a script runs it, process start and all, its output thrown away. The processor
// time is the child's, taken from the system as a counter.
void dueCommand(benchmark::State& state) {
    const auto childSeconds = [] {
        rusage usage{};
        ::getrusage(RUSAGE_CHILDREN, &usage);
        return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    };
    const double before = childSeconds();
    const std::string command = "XDG_CACHE_HOME='" + scratch().cacheFolder().string() + "' " +
                                std::string(PELNARO_DECK) + " due --at 2025-12-01T12:00:00Z '" +
                                scratch().deck().string() + "' >/dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("pelnaro-deck due failed");
    }
    state.counters["childCpuMs"] = (childSeconds() - before) * 1000 / state.iterations();
}

void printRatio(const bench::FastestRuns& figures, const char* what, const std::string& ours,
                const std::string& baseline, double limit) {
    const double cpu = figures.cpuMilliseconds(ours) / figures.cpuMilliseconds(baseline);
    const double wall = figures.milliseconds(ours) / figures.milliseconds(baseline);
    if (limit > 0)
        std::printf("  %-58s %7.2f  (at most %.1f)  %-13s wall %7.2f\n", what, cpu, limit,
                    cpu <= limit ? "holds" : "DOES NOT HOLD", wall);
    else
        std::printf("  %-58s %7.2f                       wall %7.2f\n", what, cpu, wall);
}

void printSummary(const bench::FastestRuns& figures) {
    std::printf("\nProcessor time of the fastest of %d runs each, wall-clock time beside it:\n",
                kRepetitions);
    printRatio(figures, "open the review / the drill's load", "openReview", "drillLoad", 2.0);
    std::printf("  %-58s %7.1f ms, of which the drill's load %.1f ms\n", "  the open",
                figures.cpuMilliseconds("openReview"), figures.cpuMilliseconds("drillLoad"));
    printRatio(figures, "open after a grade was appended / the drill's load", "openAfterAGrade",
               "drillLoad", 2.0);
    printRatio(figures, "open without a cache / the drill's load", "openWithoutCache", "drillLoad",
               0);
    printRatio(figures, "read and merge the history / read its bytes", "readHistory",
               "readHistoryBytes", 0);
    std::printf("  %-58s %7.1f ms\n", "  build the schedule from the merged history",
                figures.cpuMilliseconds("buildSchedule"));
    const double perCard = figures.counter("memory", "bytesPerCard");
    std::printf("  %-58s %7.1f  (at most 32)  %s\n", "memory kept by the schedule, bytes a card",
                perCard, perCard <= 32 ? "holds" : "DOES NOT HOLD");
    const double grade = figures.milliseconds("gradeAppended");
    std::printf("  %-58s %7.3f ms (under 16)  %-13s\n", "one grade appended and flushed (wall)",
                grade, grade < 16 ? "holds" : "DOES NOT HOLD");
    printRatio(figures, "  the same / a plain write and flush", "gradeAppended", "writeAndFlush",
               0);
    const double due = figures.milliseconds("dueCommand");
    std::printf("  %-58s %7.0f ms (under 2000)  %s\n", "pelnaro-deck due (wall)", due,
                due < 2000 ? "holds" : "DOES NOT HOLD");
    std::printf("  %-58s %7.0f ms\n", "  its processor time",
                figures.counter("dueCommand", "childCpuMs"));
    printRatio(figures, "fit the parameters (a million reviews) / read the history",
               "fitParameters", "readFitHistory", 0);
    const double fit = figures.milliseconds("fitParameters");
    std::printf("  %-58s %7.0f ms (under 10000)  %s\n", "  the fit (wall)", fit,
                fit < 10000 ? "holds" : "DOES NOT HOLD");
    const double costs = figures.milliseconds("retentionCosts");
    std::printf("  %-58s %7.0f ms (under 2000)  %s\n", "what each retention costs (wall)", costs,
                costs < 2000 ? "holds" : "DOES NOT HOLD");
    const double chart = figures.milliseconds("retentionChart");
    std::printf("  %-58s %7.0f ms (under 2000)  %s\n", "  the same with the schedule opened (wall)",
                chart, chart < 2000 ? "holds" : "DOES NOT HOLD");
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("Generating a deck of %d cards and a history of %d reviews...\n", kCards,
                kCards * kRounds);
    std::printf("%zu bytes of history in %s\n", scratch().historySize(),
                scratch().historyFile().c_str());
    // The processor time of the whole process, since the replays share the cards out between
    // threads.
    const auto timed = [](const char* name, void (*function)(benchmark::State&)) {
        return bench::fastestWholeProcessRun(name, function, kRepetitions);
    };
    timed("drillLoad", drillLoad);
    timed("openReview", openReview)->Iterations(1);
    timed("openAfterAGrade", openAfterAGrade)->Iterations(1);
    timed("openWithoutCache", openWithoutCache)->Iterations(1);
    timed("readHistoryBytes", readHistoryBytes);
    timed("readHistory", readHistory)->Iterations(1);
    timed("buildSchedule", buildSchedule)->Iterations(1);
    benchmark::RegisterBenchmark("memory", memoryOfTheSchedule)->Iterations(1);
    timed("gradeAppended", gradeAppended);
    timed("writeAndFlush", writeAndFlush);
    timed("dueCommand", dueCommand)->Iterations(1);
    timed("readFitHistory", readFitHistory)->Iterations(1);
    timed("fitParameters", fitParameters)->Iterations(1);
    timed("retentionCosts", retentionCosts)->Iterations(1);
    timed("retentionChart", retentionChart)->Iterations(1);
    bench::runAndSummarise(printSummary);
}
