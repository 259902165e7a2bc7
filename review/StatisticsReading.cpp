#include "StatisticsReading.h"

#include "ScheduleCache.h"
#include "Statistics.h"
#include "StatisticsPresenter.h"
#include "core/Errors.h"

#include <utility>

namespace review {

namespace {

constexpr const char* kReading = "学習の記録を読んでいます…";

StatisticsView sentenceOnly(const char* sentence) {
    StatisticsView view;
    view.emptyMessage = sentence;
    return view;
}

} // namespace

StatisticsReading::StatisticsReading(Clock clock, std::filesystem::path cacheFolder)
    : clock_(std::move(clock))
    , cacheFolder_(std::move(cacheFolder)) {
    view_ = sentenceOnly(kReading);
    view_.loading = kReading;
}

void StatisticsReading::open(const core::LineList& lines, const std::filesystem::path& deck,
                             double desiredRetention, std::vector<std::string> problems) {
    ++serial_;
    job_.reset();
    running_ = false;
    basis_.reset();
    if (deck.empty()) {
        // Before any deck is read the drill holds no lines at all; a new deck has its header.
        view_ = lines.count() == 0 ? presentNoDeck() : presentUnsavedDeck();
        return;
    }
    desiredRetention_ = desiredRetention;
    settingsProblems_ = std::move(problems);
    // The figures on show stay until the new ones come; a first reading has none to show.
    if (!view_.loading.empty() || view_.emptyMessage == presentNoDeck().emptyMessage ||
        view_.emptyMessage == presentUnsavedDeck().emptyMessage)
        view_ = sentenceOnly(kReading);
    view_.loading = kReading;
    running_ = true;
    job_ = StatisticsJob{serial_, [lines, deck, cacheFolder = cacheFolder_, desiredRetention] {
                             StatisticsBasis basis;
                             try {
                                 basis.parameters = loadParameters(historyFolderOf(deck));
                                 basis.schedule.emplace(openSchedule(
                                     lines, deck,
                                     Fsrs(desiredRetention, basis.parameters.chosen.parameters),
                                     cacheFolder, &basis.days));
                             } catch (...) {
                                 basis.error = std::current_exception();
                             }
                             return basis;
                         }};
}

bool StatisticsReading::opened(std::uint64_t serial, StatisticsBasis result) {
    if (serial != serial_ || !running_)
        return false;
    running_ = false;
    if (result.error) {
        view_ = sentenceOnly("学習の記録を読めませんでした。");
        std::rethrow_exception(result.error);
    }
    basis_ = std::move(result);
    present();
    return true;
}

bool StatisticsReading::firstRecall(std::int32_t from, Seconds time) {
    if (!basis_ || loading())
        return false;
    Schedule& schedule = *basis_->schedule;
    if (from < 0 || from >= schedule.unlearnedCount())
        return false;
    // Counted as the replay counts it: by the card's memory before the review.
    const CardMemory before = schedule.memory(from);
    const std::int32_t day = schedule.dayOf(time);
    basis_->days.add(day, Grade::Good, 0,
                     before.known() ? std::optional(day - before.lastDay) : std::nullopt);
    schedule.recordFirstRecall(from, time);
    present();
    return true;
}

bool StatisticsReading::graded(const GradedCard& graded) {
    if (!basis_ || loading())
        return false;
    Schedule& schedule = *basis_->schedule;
    const std::int32_t unlearned = schedule.unlearnedCount();
    if (graded.card < unlearned || graded.card >= schedule.cardCount())
        return false;
    const CardMemory before = schedule.memory(graded.card);
    const std::int32_t day = schedule.dayOf(graded.time);
    basis_->days.add(day, graded.grade, graded.answerMilliseconds,
                     before.known() ? std::optional(day - before.lastDay) : std::nullopt);
    schedule.record(graded.card, graded.time, graded.grade);
    if (graded.grade == Grade::Again) {
        schedule.moveCard(graded.card, unlearned);
        schedule.setUnlearnedCount(unlearned + 1);
    }
    present();
    return true;
}

void StatisticsReading::present() {
    std::vector<std::string> problems = settingsProblems_;
    const std::vector<std::string>& parameters = basis_->parameters.problems;
    problems.insert(problems.end(), parameters.begin(), parameters.end());
    const std::vector<std::string>& history = basis_->schedule->problems();
    problems.insert(problems.end(), history.begin(), history.end());
    Statistics statistics =
        computeStatistics(*basis_->schedule, basis_->days, clock_(), desiredRetention_);
    statistics.parameters = basis_->parameters.chosen;
    view_ = presentStatistics(statistics, problems);
}

} // namespace review
