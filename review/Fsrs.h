#pragma once

#include "FsrsModel.h"
#include "FsrsParameters.h"
#include "core/Errors.h"

#include <cstdint>
#include <optional>
#include <string>

namespace review {

// How well a card was remembered, in the model's numbering.
enum class Grade : std::uint8_t { Again = 1, Hard = 2, Good = 3, Easy = 4 };

// What the model knows of one card's memory: stability is the number of days after which the
// card is recalled with a probability of 0.9; difficulty runs from 1 (easy) to 10.
struct MemoryState {
    double stability = 0;
    double difficulty = 0;
};

// The desired retentions the model is meant for, as the windows and messages name them:
// "0.70〜0.97".
std::string retentionRangeText();

// A desired retention outside the range the model is meant for.
class RetentionError : public core::Exception {
public:
    explicit RetentionError(double retention);
};

// The FSRS-6 memory model with its published default parameters or the learner's own (fitted to
// the history, ParameterFit.h): the state after each review,
// the probability of recall after some days, and the interval that keeps that probability at the
// desired retention. Days are whole days between the program's day numbers (see Days.h); a
// review on the same day as the one before uses the model's short-term stability.
class Fsrs {
public:
    static constexpr double kDefaultRetention = 0.90;
    static constexpr double kMinimumRetention = 0.70;
    static constexpr double kMaximumRetention = 0.97;
    static constexpr std::int32_t kMaximumInterval = 36500;

    // Raises RetentionError outside kMinimumRetention..kMaximumRetention, ParametersError for
    // parameters outside the ranges they are fitted in.
    explicit Fsrs(double desiredRetention = kDefaultRetention,
                  const FsrsParameters& parameters = kDefaultParameters);

    double desiredRetention() const noexcept { return desiredRetention_; }
    const FsrsParameters& parameters() const noexcept { return parameters_; }

    // The state after a review elapsedDays after the previous one, or after the first review.
    MemoryState next(const std::optional<MemoryState>& previous, std::int32_t elapsedDays,
                     Grade grade) const;
    // The probability of recall elapsedDays after a review that left this stability.
    double retrievability(double stability, double elapsedDays) const;
    // Whole days until the probability of recall falls to the desired retention: at least one,
    // at most kMaximumInterval.
    std::int32_t intervalDays(double stability) const;

private:
    double desiredRetention_;
    FsrsParameters parameters_;
    // The curve's constants are worked out once (in the model) instead of at every review: with
    // the due day worked out once a card (Schedule), a replay of 3 million reviews took 313 ms
    // of processor time instead of 424 ms.
    FsrsModel<double> model_;
    double intervalScale_;
};

} // namespace review
