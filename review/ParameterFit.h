#pragma once

#include "FitEvaluation.h"
#include "FsrsParameters.h"
#include "ReviewSequences.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace review {

// Below this many predicted reviews (reviews on a later day than the card's last) the defaults
// are kept: the reference optimiser's host program asked for 400 before it would fit all the
// parameters, and its authors measured that about 200 reviews are needed before fitted
// parameters predict the next thousand well; with a fifth held out to judge the fit, 400 leave
// some 320 to fit.
inline constexpr std::int64_t kMinimumFitReviews = 400;

// The newest part of the predicted reviews, by time, kept out of the fit to judge it.
inline constexpr double kHeldOutShare = 0.2;

// How the fit searches, as the reference optimiser does: from the defaults, with the stabilities
// after a first review set first to what the cards' second reviews say, Adam with a learning
// rate that falls along a cosine to zero, a few passes over the history in small batches of
// reviews, a gentle pull towards where it started (each parameter's distance scaled by how much
// it varies between learners), every parameter clamped to its range after each step, and of the
// passes the one with the lowest loss on the reviews fitted kept. Cards are shuffled the same way
// every time, so a fit of the same history gives the same parameters.
struct FitSettings {
    int passes = 5;
    int batchReviews = 512;
    double learningRate = 0.04;
    // Called now and then with the share done (0 to 1); returning false stops the fit, which then
    // offers nothing.
    std::function<bool(double)> progress;
};

struct ParameterFit {
    enum class Outcome { TooFewReviews, Cancelled, NoBetter, Better };
    Outcome outcome = Outcome::TooFewReviews;
    // The predicted reviews of the whole history, and of them the ones the fit learnt from.
    std::int64_t reviews = 0;
    std::int64_t fittedReviews = 0;
    // The reviews from this time on (seconds since 1970, UTC) were held out.
    std::uint32_t heldOutFrom = 0;
    // What the fit found (the defaults where it did not run).
    FsrsParameters fitted = kDefaultParameters;
    // Both judged on the held-out reviews, where the fit ran.
    std::optional<FitFigures> fittedFigures;
    std::optional<FitFigures> defaultFigures;

    // The fitted parameters where they predict the held-out reviews better than the defaults,
    // else the defaults.
    const FsrsParameters& offered() const {
        return outcome == Outcome::Better ? fitted : kDefaultParameters;
    }
    // One sentence for the learner saying which and why.
    std::string verdict() const;
};

ParameterFit fitParameters(const ReviewSequences& sequences, const FitSettings& settings = {});

} // namespace review
