#include "review/ParameterFit.h"

#include "review/Fsrs.h"
#include "review/ParameterGradient.h"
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

// The probability of recall at the end of a card's reviews that pass through every formula: a
// first hard, a recall graded good, a same-day again and easy, a lapse, a late hard, an easy.
template <class Number> Number finalRecall(const std::array<Number, 21>& w) {
    const review::FsrsModel<Number> model(w);
    auto state = model.first(2);
    const std::pair<std::int32_t, int> reviews[] = {{3, 3}, {0, 1},  {0, 4}, {9, 1},
                                                    {2, 2}, {40, 2}, {5, 4}};
    for (const auto& [elapsed, grade] : reviews)
        state = model.next(state, elapsed, grade);
    return model.retrievability(state.stability, 17);
}

TEST(ParameterFit, DerivativesAreTheModelsOwn) {
    FsrsParameters w = kLearner;
    std::array<review::Derivable, 21> derivable;
    for (std::size_t i = 0; i < w.size(); ++i)
        derivable[i] = review::Derivable::parameter(i, w[i]);
    const review::Derivable recall = finalRecall(derivable);
    EXPECT_DOUBLE_EQ(recall.value, finalRecall(w));
    for (std::size_t i = 0; i < w.size(); ++i) {
        const double step = 1e-6 * std::max(1.0, w[i]);
        FsrsParameters up = w;
        FsrsParameters down = w;
        up[i] += step;
        down[i] -= step;
        const double slope = (finalRecall(up) - finalRecall(down)) / (2 * step);
        EXPECT_NEAR(recall.slope[i], slope, 1e-6 + 1e-5 * std::abs(slope)) << "w" << i;
    }
}

TEST(ParameterFit, KeepsTheDefaultsBelowFourHundredReviews) {
    ReviewSequences sequences = simulatedLearner(4000, 7);
    // Cut after the 399th predicted review.
    std::int64_t predicted = 0;
    std::size_t card = 0;
    while (predicted + (sequences.starts[card + 1] - sequences.starts[card]) < 420) {
        for (std::uint32_t k = sequences.starts[card]; k < sequences.starts[card + 1]; ++k)
            predicted += sequences.reviews[k].predicted() ? 1 : 0;
        ++card;
    }
    sequences.starts.resize(card + 1);
    sequences.reviews.resize(sequences.starts.back());
    sequences.predictedReviews = predicted;
    ASSERT_LT(predicted, review::kMinimumFitReviews);
    const ParameterFit fit = review::fitParameters(sequences);
    EXPECT_EQ(fit.outcome, ParameterFit::Outcome::TooFewReviews);
    EXPECT_EQ(fit.offered(), review::kDefaultParameters);
    EXPECT_FALSE(fit.fittedFigures);
    EXPECT_NE(fit.verdict().find("400 回に満たないため"), std::string::npos);
}

TEST(ParameterFit, StopsWhenCancelled) {
    review::FitSettings settings;
    double lastShare = 0;
    settings.progress = [&](double share) {
        lastShare = share;
        return share < 0.5;
    };
    const ParameterFit fit = review::fitParameters(simulatedLearner(2000, 3), settings);
    EXPECT_EQ(fit.outcome, ParameterFit::Outcome::Cancelled);
    EXPECT_GE(lastShare, 0.5);
    EXPECT_LT(lastShare, 0.6);
    EXPECT_EQ(fit.offered(), review::kDefaultParameters);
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
