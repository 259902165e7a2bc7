#include "Statistics.h"

#include "ScheduleCache.h"

#include <algorithm>

namespace review {

namespace {

void addRetention(Retention& retention, const DayReviews& day) {
    retention.reviews += day.mature;
    retention.remembered += day.matureRemembered;
}

void countRuns(Statistics& statistics, const ReviewDays& days) {
    std::int32_t run = 0;
    std::int32_t lastDay = 0;
    for (std::size_t i = 0; i < days.days.size(); ++i) {
        if (days.days[i].total() == 0) {
            run = 0;
            continue;
        }
        ++run;
        lastDay = days.firstDay + static_cast<std::int32_t>(i);
        statistics.longestRun = std::max(statistics.longestRun, run);
    }
    // A run that ended before yesterday is over; the history's days may also run past today
    // (a clock set back), which ends nothing.
    if (run > 0 && lastDay >= statistics.today - 1) {
        std::int32_t current = 0;
        for (std::int32_t day = std::min(lastDay, statistics.today);; --day) {
            if (days.on(day).total() == 0) {
                if (day == statistics.today)
                    continue;
                break;
            }
            ++current;
        }
        statistics.currentRun = current;
    }
}

void countCards(Statistics& statistics, const Schedule& schedule) {
    statistics.unlearned = schedule.unlearnedCount();
    statistics.learned = schedule.cardCount() - schedule.unlearnedCount();
    statistics.duePerDay.assign(Statistics::kMonthDays, 0);
    // Straight over the table, unchecked: the walk is most of what a window showing the figures
    // does after each grade on a big deck.
    const LargeVector<CardMemory>& cards = schedule.cards();
    const auto unlearned = static_cast<std::size_t>(schedule.unlearnedCount());
    for (std::size_t card = 0; card < cards.size(); ++card) {
        const CardMemory& memory = cards[card];
        if (!memory.known())
            continue;
        if (memory.lastDay == statistics.today)
            ++statistics.cardsReviewedToday;
        if (card < unlearned)
            continue;
        const std::int32_t from = std::max(0, memory.dueDay - statistics.today);
        if (from < Statistics::kMonthDays)
            ++statistics.duePerDay[static_cast<std::size_t>(from)];
    }
    statistics.dueToday = static_cast<std::int32_t>(statistics.duePerDay[0]);
}

} // namespace

std::optional<double> Retention::share() const {
    if (reviews == 0)
        return std::nullopt;
    return static_cast<double>(remembered) / static_cast<double>(reviews);
}

Statistics computeStatistics(Schedule& schedule, const ReviewDays& days, Seconds now,
                             double desiredRetention) {
    Statistics statistics;
    statistics.today = schedule.dayOf(now);
    statistics.desiredRetention = desiredRetention;
    statistics.anyReview = !days.days.empty();
    statistics.yearReviews.reserve(Statistics::kYearDays);
    for (std::int32_t day = statistics.yearFirstDay(); day <= statistics.today; ++day) {
        const DayReviews counted = days.on(day);
        statistics.yearReviews.push_back(counted.total());
        statistics.daysStudied += counted.total() > 0 ? 1 : 0;
        addRetention(statistics.yearRetention, counted);
        if (day >= statistics.monthFirstDay()) {
            statistics.monthByGrade.push_back(counted.byGrade);
            addRetention(statistics.monthRetention, counted);
        }
    }
    const DayReviews today = days.on(statistics.today);
    statistics.reviewsToday = today.total();
    statistics.millisecondsToday = today.milliseconds;
    countRuns(statistics, days);
    countCards(statistics, schedule);
    return statistics;
}

Statistics readStatistics(const core::LineList& lines, const std::filesystem::path& deck,
                          Seconds now, const std::filesystem::path& cacheFolder,
                          double desiredRetention, std::vector<std::string>& problems) {
    ParametersInForce inForce = loadParameters(historyFolderOf(deck));
    problems.insert(problems.end(), inForce.problems.begin(), inForce.problems.end());
    ReviewDays days;
    Schedule schedule = openSchedule(lines, deck, Fsrs(desiredRetention, inForce.chosen.parameters),
                                     cacheFolder, &days);
    problems.insert(problems.end(), schedule.problems().begin(), schedule.problems().end());
    Statistics statistics = computeStatistics(schedule, days, now, desiredRetention);
    statistics.parameters = inForce.chosen;
    return statistics;
}

} // namespace review
