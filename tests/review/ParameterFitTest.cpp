#include "review/ParameterFit.h"

#include "review/Fsrs.h"
#include "review/ReviewSequences.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using review::FsrsParameters;
using review::ParameterFit;
using review::ReviewSequences;

constexpr std::uint32_t kDay = 86'400;
constexpr std::uint32_t kStart = 1'767'268'800; // 2026-01-01 12:00 UTC

// A learner whose memory is far from the defaults: first memories twice to four times as
// stable, a steeper forgetting curve, lapses that cost less.
constexpr FsrsParameters kLearner = {0.8, 3.0, 6.0, 25.0, 5.0, 1.2, 1.5, 0.02, 1.4, 0.25, 1.2,
                                     2.5, 0.1, 0.4, 1.8,  0.4, 2.4, 0.7, 0.2,  0.1, 0.35};

// Reviews drawn from the learner's own recall probabilities (seeded), on the days a schedule
// with the default parameters sets, with a same-day review after each lapse, as the learner
// relearns the card; cards begin over the first half of a year.
ReviewSequences simulatedLearner(int cards, std::uint64_t seed) {
    const review::Fsrs learner(0.9, kLearner);
    const review::Fsrs schedule(0.9);
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> uniform(0, 1);
    ReviewSequences sequences;
    for (int card = 0; card < cards; ++card) {
        const auto firstDay = static_cast<std::int32_t>(uniform(random) * 180);
        std::int32_t day = firstDay;
        const double first = uniform(random);
        auto grade = first < 0.2   ? review::Grade::Again
                     : first < 0.3 ? review::Grade::Hard
                     : first < 0.9 ? review::Grade::Good
                                   : review::Grade::Easy;
        review::MemoryState truth = learner.next(std::nullopt, 0, grade);
        review::MemoryState scheduled = schedule.next(std::nullopt, 0, grade);
        std::int32_t lastDay = day;
        std::uint16_t lapses = 0;
        const auto add = [&](std::int32_t elapsed, review::Grade g, std::uint32_t second) {
            review::SequenceReview review;
            review.time = kStart + static_cast<std::uint32_t>(day) * kDay + second;
            review.elapsedDays = elapsed;
            review.grade = static_cast<std::uint8_t>(g);
            review.lapses = lapses;
            if (review.predicted()) {
                ++sequences.predictedReviews;
                lapses += review.recalled() ? 0 : 1;
            }
            sequences.reviews.push_back(review);
        };
        add(-1, grade, 0);
        while (true) {
            day = lastDay + schedule.intervalDays(scheduled.stability);
            if (day >= 365)
                break;
            const std::int32_t elapsed = day - lastDay;
            const double draw = uniform(random);
            const bool recalled = draw < learner.retrievability(truth.stability, elapsed);
            grade = !recalled    ? review::Grade::Again
                    : draw < 0.1 ? review::Grade::Easy
                    : draw < 0.2 ? review::Grade::Hard
                                 : review::Grade::Good;
            add(elapsed, grade, 0);
            truth = learner.next(truth, elapsed, grade);
            scheduled = schedule.next(scheduled, elapsed, grade);
            if (!recalled) {
                add(0, review::Grade::Good, 600);
                truth = learner.next(truth, 0, review::Grade::Good);
                scheduled = schedule.next(scheduled, 0, review::Grade::Good);
            }
            lastDay = day;
        }
        sequences.starts.push_back(static_cast<std::uint32_t>(sequences.reviews.size()));
    }
    return sequences;
}

TEST(ParameterFit, RecoversASimulatedLearnersMemory) {
    const ReviewSequences sequences = simulatedLearner(4000, 7);
    const ParameterFit fit = review::fitParameters(sequences);
    ASSERT_EQ(fit.outcome, ParameterFit::Outcome::Better);
    const review::FitFigures truth =
        review::evaluateParameters(sequences, kLearner, fit.heldOutFrom);
    EXPECT_EQ(fit.fittedFigures->reviews, truth.reviews);
    EXPECT_LE(fit.fittedFigures->logLoss, truth.logLoss * 1.01);
    EXPECT_LT(fit.fittedFigures->logLoss, fit.defaultFigures->logLoss);
    EXPECT_LT(fit.fittedFigures->rmseBins, fit.defaultFigures->rmseBins);
    EXPECT_EQ(fit.offered(), fit.fitted);
    // The same history fits the same way.
    EXPECT_EQ(review::fitParameters(sequences).fitted, fit.fitted);
}

} // namespace
