// The review window open on a deck of a million cards with two million reviews, each step
// measured on the window's thread with the painting that shows it: a grade, the drill's 記憶完了
// and an edit by another window, against the 16 ms of a frame and against the fastest comparable
// work, one history line appended and flushed. The window's coming up on a cold open (no cache)
// and the reading that fills it in are timed once. Runs on Qt's offscreen platform.
#include "FastestRuns.h"
#include "SyntheticHistory.h"
#include "app/FirstRecall.h"
#include "app/Session.h"
#include "core/Decimal.h"
#include "core/DeckLayout.h"
#include "core/FileDescriptor.h"
#include "core/SharedDeck.h"
#include "review/History.h"
#include "review/HistoryLine.h"
#include "ui/common/ErrorBox.h"
#include "ui/review/ReviewWindow.h"
#include "ui/review/StatisticsWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

constexpr int kCards = 1'000'000;
constexpr int kRounds = 2;
constexpr int kRepetitions = 5;
constexpr review::Seconds kFirstRound = 1'735'700'000; // the first days of 2025
constexpr review::Seconds kRoundSpacing = 20 * 86400;
constexpr review::Seconds kRoundLength = kCards / 20;
// Twenty days after the last round began: most cards are due.
constexpr review::Seconds kNow = kFirstRound + kRounds * kRoundSpacing;
// Cards the drill still teaches, for 記憶完了 to take from.
constexpr int kUnlearned = 100'000;
constexpr double kFrameMilliseconds = 16;
const std::string kComputer = "bench";

// Stand-ins for the drill's and the editor's windows, which only say they changed the deck.
const int drillWindow = 0;
const int editorWindow = 0;

class Fixture {
public:
    Fixture()
        : history_("pelnaro-review-window", kCards,
                   {kRounds, kFirstRound, kRoundSpacing, kRoundLength})
        , session_({[] { return kNow; }, kComputer, history_.cacheFolder(),
                    history_.folder() / "config"})
        , deck_(session_.deck())
        , errorBox_(QStringLiteral("review_window_bench")) {
        deck_->load(history_.deck(), nullptr);
        deck_->edit(nullptr, [](core::LineList& lines) {
            lines.put(1, core::Text(core::formatDecimal(kUnlearned)));
        });
        unlearned_ = kUnlearned;

        // The drill's window is up before the review's is opened: Qt's first window (fonts,
        // styles) is not the review's to pay for.
        drillStandIn_.resize(400, 300);
        drillStandIn_.show();
        show();

        ui::ReviewWindowSeams seams;
        seams.clock = [] { return kNow; };
        seams.computer = kComputer;
        seams.cacheFolder = history_.cacheFolder();
        seams.settingsFolder = history_.folder() / "config";
        QElapsedTimer timer;
        timer.start();
        window_ = std::make_unique<ui::ReviewWindow>(errorBox_, deck_, seams);
        window_->resize(560, 400);
        window_->show();
        QApplication::processEvents();
        window_->repaint();
        upMilliseconds_ = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        waitForTheReading();
        filledInMilliseconds_ = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }
    ~Fixture() {
        statistics_.reset();
        window_.reset();
    }

    // The statistics window beside the review, told of grades and recalls as the program tells
    // it; once open it stays for the steps that follow.
    void openStatistics() {
        if (statistics_)
            return;
        statistics_ = std::make_unique<ui::StatisticsWindow>(
            errorBox_, deck_,
            ui::StatisticsWindowSeams{[] { return kNow; }, history_.cacheFolder(),
                                      history_.folder() / "config"});
        QObject::connect(
            window_.get(), &ui::ReviewWindow::graded, statistics_.get(),
            [this](const review::GradedCard& graded) { statistics_->cardGraded(graded); });
        statistics_->show();
        while (statistics_->loading())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        show();
    }

    ui::ReviewWindow& window() { return *window_; }
    core::SharedDeck& deck() { return *deck_; }
    const bench::SyntheticHistory& history() const { return history_; }
    double upMilliseconds() const { return upMilliseconds_; }
    double filledInMilliseconds() const { return filledInMilliseconds_; }

    // What the user sees after a command: the events it posted handled and the window painted.
    void show() {
        QApplication::processEvents();
        if (window_)
            window_->repaint();
        if (statistics_)
            statistics_->repaint();
    }

    // Until the result of a reading off the window's thread has come in and shows.
    void waitForTheReading() {
        while (window_->loading())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        show();
    }

    // The drill's 記憶完了 as the program carries it out: the first unlearned card's lines to the
    // end, the count one less, the review written, and the windows told.
    void firstRecall() {
        deck_->edit(&drillWindow, [this](core::LineList& lines) {
            lines.move(3, 3, lines.count() - 3);
            lines.put(1, core::Text(core::formatDecimal(--unlearned_)));
        });
        if (app::recordFirstRecall(session_)) {
            window_->firstRecallRecorded(0, kNow);
            if (statistics_)
                statistics_->firstRecallRecorded(0, kNow);
        }
    }

private:
    bench::SyntheticHistory history_;
    app::Session session_;
    std::shared_ptr<core::SharedDeck> deck_;
    ui::ErrorBox errorBox_;
    QMainWindow drillStandIn_;
    std::unique_ptr<ui::ReviewWindow> window_;
    std::unique_ptr<ui::StatisticsWindow> statistics_;
    int unlearned_ = 0;
    double upMilliseconds_ = 0;
    double filledInMilliseconds_ = 0;
};

// Made once the application exists, and gone before it is.
std::unique_ptr<Fixture> theFixture;

Fixture& fixture() {
    return *theFixture;
}

std::string aReviewLine() {
    review::Review review;
    review.time = kNow;
    review.card = review::identityOf("question", "answer");
    review.grade = review::Grade::Good;
    review.answerMilliseconds = 2500;
    review.id = review::randomReviewId();
    return review::formatLine(review) + '\n';
}

// Baseline: the bytes of one review written to an open file and flushed, which any grade does.
void appendAndFlush(benchmark::State& state) {
    const std::string line = aReviewLine();
    const std::filesystem::path path = fixture().history().folder() / "plain.tsv";
    const core::FileDescriptor file(
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    for (auto _ : state) {
        if (::write(file.get(), line.data(), line.size()) < 0 || ::fdatasync(file.get()) != 0)
            throw std::runtime_error("write failed");
    }
}

// A grade key with the answer on show, to the next card painted.
void grade(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        fixture().window().showAnswer();
        fixture().show();
        state.ResumeTiming();
        fixture().window().grade(review::Grade::Good);
        fixture().show();
    }
}

void firstRecall(benchmark::State& state) {
    for (auto _ : state) {
        fixture().firstRecall();
        fixture().show();
    }
}

void gradeWithTheStatisticsOpen(benchmark::State& state) {
    fixture().openStatistics();
    grade(state);
}

void firstRecallWithTheStatisticsOpen(benchmark::State& state) {
    fixture().openStatistics();
    firstRecall(state);
}

// An explanation edited in the deck editor: the window cannot tell what changed, so it opens the
// schedule afresh off its thread. Timed: what the window's thread does, to the painting of the
// line saying it reads; the reading itself is waited for outside the timing, and counted.
void editElsewhere(benchmark::State& state) {
    std::int32_t card = 0;
    double readingMilliseconds = 0;
    for (auto _ : state) {
        card = (card + 99'991) % kCards;
        fixture().deck().edit(&editorWindow, [card](core::LineList& lines) {
            lines.put(core::deck_layout::lineOfCell(card, 2), core::Text("an explanation typed by the user"));
        });
        fixture().show();
        state.PauseTiming();
        QElapsedTimer timer;
        timer.start();
        fixture().waitForTheReading();
        readingMilliseconds = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    state.counters["reading ms"] = readingMilliseconds;
}

void printSummary(const bench::FastestRuns& figures) {
    std::printf("\nWall-clock time on the window's thread, fastest of %d runs each (%d cards, %d "
                "reviews):\n",
                kRepetitions, kCards, kCards * kRounds);
    const double baseline = figures.milliseconds("appendAndFlush");
    std::printf("  %-44s %8.3f ms\n", "one line appended and flushed (baseline)", baseline);
    const std::pair<const char*, const char*> frames[] = {
        {"a grade, to the next card painted", "grade"},
        {"記憶完了 in the drill, the window following", "firstRecall"},
        {"a grade, the statistics open too", "gradeWithTheStatisticsOpen"},
        {"記憶完了, the statistics open too", "firstRecallWithTheStatisticsOpen"},
        {"an edit elsewhere, the reading started", "editElsewhere"},
    };
    for (const auto& [what, name] : frames) {
        const double milliseconds = figures.milliseconds(name);
        std::printf("  %-44s %8.3f ms / a %g ms frame  %-13s  %6.2f x the baseline\n", what,
                    milliseconds, kFrameMilliseconds,
                    milliseconds < kFrameMilliseconds ? "holds" : "DOES NOT HOLD",
                    milliseconds / baseline);
    }
    std::printf("  %-44s %8.1f ms, off the window's thread\n", "the reading after that edit",
                figures.counter("editElsewhere", "reading ms"));
    std::printf("  %-44s %8.3f ms / a %g ms frame  %s\n", "cold open: the window up and painted",
                fixture().upMilliseconds(), kFrameMilliseconds,
                fixture().upMilliseconds() < kFrameMilliseconds ? "holds" : "DOES NOT HOLD");
    std::printf("  %-44s %8.1f ms, off the window's thread\n", "cold open: filled in after",
                fixture().filledInMilliseconds());
}

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("Writing a deck of %d cards and its history, and opening the review...\n", kCards);
    theFixture = std::make_unique<Fixture>();

    const auto timed = [](const char* name, void (*function)(benchmark::State&)) {
        return bench::fastestOf(benchmark::RegisterBenchmark(name, function)
                                    ->Unit(benchmark::kMillisecond)
                                    ->UseRealTime(),
                                kRepetitions);
    };
    timed("appendAndFlush", appendAndFlush);
    timed("grade", grade);
    timed("firstRecall", firstRecall)->Iterations(200);
    timed("editElsewhere", editElsewhere)->Iterations(2);
    timed("gradeWithTheStatisticsOpen", gradeWithTheStatisticsOpen);
    timed("firstRecallWithTheStatisticsOpen", firstRecallWithTheStatisticsOpen)->Iterations(200);

    bench::runAndSummarise(printSummary);
    theFixture.reset();
    return 0;
}
