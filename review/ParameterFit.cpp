#include "ParameterFit.h"

#include "FsrsModel.h"
#include "ParameterGradient.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <random>

namespace review {

namespace {

// How much each parameter varies between the learners the defaults were fitted to (the
// reference optimiser's figures): the pull towards where the fit started is measured in these.
constexpr FsrsParameters kSpread = {6.43, 9.66, 17.58, 27.85, 0.57, 0.28, 0.6,
                                    0.12, 0.39, 0.18,  0.33,  0.3,  0.09, 0.16,
                                    0.57, 0.25, 1.03,  0.31,  0.32, 0.14, 0.27};
// The weight of that pull against the log loss, the reference's.
constexpr double kPull = 1.0;
constexpr std::uint64_t kShuffleSeed = 2023;
constexpr double kFirstMoment = 0.9;
constexpr double kSecondMoment = 0.999;
constexpr double kAdamEpsilon = 1e-8;

using Slopes = std::array<double, Derivable::kParameters>;

struct Batch {
    Slopes slope{};
    std::int64_t reviews = 0;
};

FsrsModel<Derivable> derivableModel(const FsrsParameters& parameters) {
    std::array<Derivable, Derivable::kParameters> w;
    for (std::size_t i = 0; i < w.size(); ++i)
        w[i] = Derivable::parameter(i, parameters[i]);
    return FsrsModel<Derivable>(w);
}

// The slope of the log loss of one card's predicted reviews before `until`, added to the batch.
void addCard(const FsrsModel<Derivable>& model, const ReviewSequences& sequences, std::size_t card,
             std::uint32_t until, Batch& batch) {
    const std::uint32_t begin = sequences.starts[card];
    const std::uint32_t end = sequences.starts[card + 1];
    FsrsModel<Derivable>::State state = model.first(sequences.reviews[begin].grade);
    for (std::uint32_t k = begin + 1; k < end && sequences.reviews[k].time < until; ++k) {
        const SequenceReview& review = sequences.reviews[k];
        if (review.predicted()) {
            const Derivable recall = model.retrievability(state.stability, review.elapsedDays);
            const double p = recall.value;
            // d(-ln p)/dp or d(-ln(1 - p))/dp; nothing where p is held off 0 or 1.
            double change = 0;
            if (p > kSurestRecall && p < 1 - kSurestRecall)
                change = review.recalled() ? -1 / p : 1 / (1 - p);
            for (std::size_t i = 0; i < Derivable::kParameters; ++i)
                batch.slope[i] += change * recall.slope[i];
            ++batch.reviews;
        }
        if (k + 1 < end && sequences.reviews[k + 1].time < until)
            state = model.next(state, review.elapsedDays, review.grade);
    }
}

// Adam's step, with its moments kept between steps.
class AdamSteps {
public:
    void step(FsrsParameters& w, const Slopes& slope, double learningRate) {
        ++steps_;
        const double firstCorrection = 1 - std::pow(kFirstMoment, steps_);
        const double secondCorrection = 1 - std::pow(kSecondMoment, steps_);
        for (std::size_t i = 0; i < w.size(); ++i) {
            first_[i] = kFirstMoment * first_[i] + (1 - kFirstMoment) * slope[i];
            second_[i] = kSecondMoment * second_[i] + (1 - kSecondMoment) * slope[i] * slope[i];
            w[i] -= learningRate * (first_[i] / firstCorrection) /
                    (std::sqrt(second_[i] / secondCorrection) + kAdamEpsilon);
        }
        w = clampedParameters(w);
    }

private:
    Slopes first_{};
    Slopes second_{};
    int steps_ = 0;
};

// The time from which the newest kHeldOutShare of the predicted reviews fall.
std::uint32_t heldOutTime(const ReviewSequences& sequences) {
    std::vector<std::uint32_t> times;
    times.reserve(static_cast<std::size_t>(sequences.predictedReviews));
    for (const SequenceReview& review : sequences.reviews)
        if (review.predicted())
            times.push_back(review.time);
    const auto split = times.begin() + static_cast<std::ptrdiff_t>(
                                           static_cast<double>(times.size()) * (1 - kHeldOutShare));
    std::nth_element(times.begin(), split, times.end());
    return *split;
}

// The stability after a first review of each grade that best explains the cards' next reviews
// (each on a later day, before `until`), the other parameters at their defaults: where the fit
// starts, as the reference optimiser's pre-training has it. The first stabilities of learners
// differ by tens of days, further than the fit's steps would carry them from the defaults in a
// few passes. A grade with fewer than kFewestFirstReviews such cards keeps its default, and the
// four are kept in the order of their grades.
constexpr std::size_t kFewestFirstReviews = 100;

FsrsParameters startingParameters(const ReviewSequences& sequences, std::uint32_t until) {
    // For each grade of a first review, the next reviews recalled and forgotten by the days
    // between: a few hundred sums to search over instead of a review each.
    struct Outcomes {
        double recalled = 0;
        double forgotten = 0;
    };
    std::array<std::map<std::int32_t, Outcomes>, 4> next;
    std::array<std::size_t, 4> cards{};
    for (std::size_t card = 0; card < sequences.cardCount(); ++card) {
        const std::uint32_t begin = sequences.starts[card];
        if (begin + 1 == sequences.starts[card + 1])
            continue;
        const SequenceReview& second = sequences.reviews[begin + 1];
        if (!second.predicted() || second.time >= until)
            continue;
        const auto grade = static_cast<std::size_t>(sequences.reviews[begin].grade - 1);
        Outcomes& outcomes = next[grade][second.elapsedDays];
        (second.recalled() ? outcomes.recalled : outcomes.forgotten) += 1;
        ++cards[grade];
    }
    const FsrsModel<double> model(kDefaultParameters);
    FsrsParameters w = kDefaultParameters;
    for (std::size_t grade = 0; grade < next.size(); ++grade) {
        if (cards[grade] < kFewestFirstReviews)
            continue;
        const auto loss = [&](double logStability) {
            double sum = 0;
            for (const auto& [elapsed, outcomes] : next[grade]) {
                const double p = std::clamp(model.retrievability(std::exp(logStability), elapsed),
                                            kSurestRecall, 1 - kSurestRecall);
                sum -= outcomes.recalled * std::log(p) + outcomes.forgotten * std::log(1 - p);
            }
            return sum;
        };
        // The loss has one minimum along the logarithm of the stability: a golden-section search.
        const double golden = (std::sqrt(5.0) - 1) / 2;
        double low = std::log(kLowestParameters[grade]);
        double high = std::log(kHighestParameters[grade]);
        for (int step = 0; step < 60; ++step) {
            const double left = high - golden * (high - low);
            const double right = low + golden * (high - low);
            if (loss(left) < loss(right))
                high = right;
            else
                low = left;
        }
        w[grade] = std::exp((low + high) / 2);
    }
    for (std::size_t grade = 1; grade < 4; ++grade)
        w[grade] = std::max(w[grade], w[grade - 1]);
    return w;
}

} // namespace

ParameterFit fitParameters(const ReviewSequences& sequences, const FitSettings& settings) {
    ParameterFit fit;
    fit.reviews = sequences.predictedReviews;
    if (fit.reviews < kMinimumFitReviews)
        return fit;
    const std::uint32_t until = heldOutTime(sequences);
    fit.heldOutFrom = until;

    std::vector<std::uint32_t> cards;
    for (std::size_t card = 0; card < sequences.cardCount(); ++card) {
        for (std::uint32_t k = sequences.starts[card] + 1;
             k < sequences.starts[card + 1] && sequences.reviews[k].time < until; ++k) {
            if (sequences.reviews[k].predicted()) {
                cards.push_back(static_cast<std::uint32_t>(card));
                ++fit.fittedReviews;
            }
        }
    }
    cards.erase(std::unique(cards.begin(), cards.end()), cards.end());

    const double stepsInAll =
        static_cast<double>((fit.fittedReviews / settings.batchReviews + 1) * settings.passes);
    const FsrsParameters start = startingParameters(sequences, until);
    FsrsParameters w = start;
    FsrsParameters best = w;
    double bestLoss = INFINITY;
    AdamSteps adam;
    std::mt19937_64 shuffle(kShuffleSeed);
    int steps = 0;
    const auto takeStep = [&](Batch& batch) {
        const double pull =
            kPull * static_cast<double>(batch.reviews) / static_cast<double>(fit.fittedReviews);
        for (std::size_t i = 0; i < w.size(); ++i)
            batch.slope[i] += 2 * pull * (w[i] - start[i]) / (kSpread[i] * kSpread[i]);
        const double fallen = std::min(1.0, steps / stepsInAll);
        // A batch whose slope overflowed somewhere (a card of thousands of reviews at the edge
        // of the ranges) is passed over rather than let it turn every parameter into NaN.
        if (std::all_of(batch.slope.begin(), batch.slope.end(),
                        [](double slope) { return std::isfinite(slope); }))
            adam.step(w, batch.slope,
                      settings.learningRate * 0.5 * (1 + std::cos(std::numbers::pi * fallen)));
        ++steps;
        batch = Batch();
    };
    for (int pass = 0; pass < settings.passes; ++pass) {
        std::shuffle(cards.begin(), cards.end(), shuffle);
        FsrsModel<Derivable> model = derivableModel(w);
        Batch batch;
        for (const std::uint32_t card : cards) {
            addCard(model, sequences, card, until, batch);
            if (batch.reviews < settings.batchReviews)
                continue;
            takeStep(batch);
            model = derivableModel(w);
            if (settings.progress && !settings.progress(steps / stepsInAll)) {
                fit.outcome = ParameterFit::Outcome::Cancelled;
                return fit;
            }
        }
        if (batch.reviews > 0)
            takeStep(batch);
        const double loss = evaluateParameters(sequences, w, 0, until).logLoss;
        if (loss < bestLoss) {
            bestLoss = loss;
            best = w;
        }
    }
    fit.fitted = best;
    fit.fittedFigures = evaluateParameters(sequences, fit.fitted, until);
    fit.defaultFigures = evaluateParameters(sequences, kDefaultParameters, until);
    fit.outcome = fit.fittedFigures->logLoss < fit.defaultFigures->logLoss
                      ? ParameterFit::Outcome::Better
                      : ParameterFit::Outcome::NoBetter;
    return fit;
}

std::string ParameterFit::verdict() const {
    switch (outcome) {
    case Outcome::TooFewReviews:
        return "日をおいた復習が " + std::to_string(reviews) + " 回で " +
               std::to_string(kMinimumFitReviews) +
               " 回に満たないため、履歴に合わせず既定のパラメータのままにします。";
    case Outcome::Cancelled:
        return "履歴に合わせるのを取りやめました。パラメータは変えません。";
    case Outcome::NoBetter:
        return "履歴に合わせたパラメータは、取っておいた新しい復習 " +
               std::to_string(fittedFigures->reviews) +
               " 回の予測で既定のパラメータに勝たないため、使いません。";
    case Outcome::Better:
        break;
    }
    return "履歴に合わせたパラメータは、取っておいた新しい復習 " +
           std::to_string(fittedFigures->reviews) + " 回を既定のパラメータよりよく予測します。";
}

} // namespace review
