#pragma once

#include "DayReviews.h"
#include "Days.h"
#include "ParameterStore.h"
#include "Schedule.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace review {

// The true retention over some days: of the reviews of cards last seen kMatureDays or more
// before, how many were not "again".
struct Retention {
    std::uint64_t reviews = 0;
    std::uint64_t remembered = 0;

    // None while no such review was made.
    std::optional<double> share() const;
};

// What the learner's study looks like at a moment: the figures of the statistics window and of
// the command line's stats. Days are the review's days (Days.h).
struct Statistics {
    static constexpr std::int32_t kYearDays = 365;
    static constexpr std::int32_t kMonthDays = 30;

    std::int32_t today = 0;
    // Reviews a day over the last year, the first day yearFirstDay(), today last.
    std::vector<std::uint32_t> yearReviews;
    std::int32_t daysStudied = 0; // in that year
    // Days in a row with a review: the longest in the whole history, and the one that reaches
    // today (or yesterday, as today may still come).
    std::int32_t longestRun = 0;
    std::int32_t currentRun = 0;
    // The last 30 days by grade (again, hard, good, easy), the first day monthFirstDay().
    std::vector<std::array<std::uint32_t, 4>> monthByGrade;
    // Learned cards due a day for the 30 days from today on; today's count has the overdue ones.
    std::vector<std::uint32_t> duePerDay;
    Retention monthRetention;
    Retention yearRetention;
    double desiredRetention = 0;
    // The memory model's parameters the due days were worked out with.
    ChosenParameters parameters;

    std::int32_t unlearned = 0;
    std::int32_t learned = 0;
    std::int32_t dueToday = 0;
    std::int32_t cardsReviewedToday = 0;
    std::uint32_t reviewsToday = 0;
    std::uint64_t millisecondsToday = 0;
    // Whether the history holds any review at all.
    bool anyReview = false;

    std::int32_t yearFirstDay() const noexcept { return today - kYearDays + 1; }
    std::int32_t monthFirstDay() const noexcept { return today - kMonthDays + 1; }
};

// The figures from the deck's schedule, the days of its history and the time. A walk over the
// cards once and over the history's days once: the reviews themselves are not needed.
Statistics computeStatistics(Schedule& schedule, const ReviewDays& days, Seconds now,
                             double desiredRetention);

// The same for a deck's file: its history read through the cache in cacheFolder
// (ScheduleCache.h), with the history's problems, in Japanese, added to problems. The desired
// retention and the parameters in force in the history folder (ParameterStore.h) set the due
// days too.
Statistics readStatistics(const core::LineList& lines, const std::filesystem::path& deck,
                          Seconds now, const std::filesystem::path& cacheFolder,
                          double desiredRetention, std::vector<std::string>& problems);

} // namespace review
