#pragma once

#include "FsrsParameters.h"
#include "ReviewSequences.h"

#include <cstdint>

namespace review {

// How well parameters predict recall on the predicted reviews from fromTime to before toTime, each
// card's memory replayed from its first review: the log loss (the mean of -ln of the probability
// given to what happened) and the open benchmark's RMSE in bins (reviews grouped by days elapsed,
// number of the review and earlier lapses, each on a logarithmic scale; the root of the mean
// squared gap between recall predicted and recall seen in a group, weighted by its reviews).
// Lower is better for both.
// The probability of recall is kept this far off 0 and 1 in the log loss, so a review the model
// was sure of and got wrong costs a large loss rather than an infinite one.
inline constexpr double kSurestRecall = 1e-7;

struct FitFigures {
    double logLoss = 0;
    double rmseBins = 0;
    std::int64_t reviews = 0;
};

FitFigures evaluateParameters(const ReviewSequences& sequences, const FsrsParameters& parameters,
                              std::uint32_t fromTime = 0, std::uint32_t toTime = UINT32_MAX);

} // namespace review
