#pragma once

#include "FsrsParameters.h"
#include "Schedule.h"

#include <array>
#include <cstdint>
#include <vector>

namespace review {

// What a desired retention costs and gives over the next year, for the learner to choose with.
struct RetentionCost {
    double retention = 0;
    // The reviews a day, on average over the year.
    double reviewsPerDay = 0;
    // The share of the cards with a history the learner would recall on an average day.
    double remembered = 0;
};

inline constexpr std::array<double, 8> kCostedRetentions = {
    Fsrs::kMinimumRetention, 0.75, 0.80, 0.85, 0.90, 0.93, 0.95, Fsrs::kMaximumRetention};
inline constexpr std::int32_t kCostedDays = 365;

// The deck's learned cards with a history, from their memory now, reviewed on the days the
// schedule would set at each retention of kCostedRetentions, recalled or forgotten as the model
// with these parameters expects (drawn at random, the same way every time; a recall graded
// good, a lapse again). A deck of more than kCostedCards such cards is judged by an even sample
// of them, scaled up: the table stays quick on a deck of a million. Nothing for a deck without
// such cards.
inline constexpr std::size_t kCostedCards = 20'000;
std::vector<RetentionCost> retentionCosts(const Schedule& schedule, std::int32_t today,
                                          const FsrsParameters& parameters);

} // namespace review
