#include "Fsrs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace review {

namespace {

// The model's published default parameters, trained on a large body of reviews.
constexpr std::array<double, 21> w = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                      0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                      1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};

constexpr double kMinimumStability = 0.001;
constexpr double kMaximumStability = 36500;

constexpr double kDecay = -w[20];

double value(Grade grade) {
    return static_cast<double>(grade);
}

} // namespace

RetentionError::RetentionError(double retention)
    : core::Exception("目標の記憶率 " + std::to_string(retention) +
                      " は使えません（0.70 から 0.97 まで）") {}

Fsrs::Fsrs(double desiredRetention)
    : desiredRetention_(desiredRetention)
    // Chosen so that the probability of recall is exactly 0.9 when the elapsed days equal the
    // stability.
    , curveFactor_(std::pow(0.9, 1.0 / kDecay) - 1.0)
    , intervalScale_((std::pow(desiredRetention, 1.0 / kDecay) - 1.0) / curveFactor_)
    , easyDifficulty_(initialDifficulty(Grade::Easy)) {
    if (!(desiredRetention >= kMinimumRetention && desiredRetention <= kMaximumRetention))
        throw RetentionError(desiredRetention);
}

MemoryState Fsrs::next(const std::optional<MemoryState>& previous, std::int32_t elapsedDays,
                       Grade grade) const {
    if (!previous) {
        return {w[static_cast<int>(grade) - 1], std::clamp(initialDifficulty(grade), 1.0, 10.0)};
    }
    double stability;
    if (elapsedDays <= 0) {
        stability = shortTermStability(previous->stability, grade);
    } else {
        const double recall = retrievability(previous->stability, elapsedDays);
        stability = grade == Grade::Again ? forgetStability(*previous, recall)
                                          : recallStability(*previous, recall, grade);
    }
    return {std::clamp(stability, kMinimumStability, kMaximumStability),
            nextDifficulty(previous->difficulty, grade)};
}

double Fsrs::retrievability(double stability, double elapsedDays) const {
    return std::pow(1.0 + curveFactor_ * elapsedDays / stability, kDecay);
}

std::int32_t Fsrs::intervalDays(double stability) const {
    const double days = stability * intervalScale_;
    return static_cast<std::int32_t>(
        std::clamp(std::round(days), 1.0, static_cast<double>(kMaximumInterval)));
}

double Fsrs::initialDifficulty(Grade grade) const {
    return w[4] - std::exp(w[5] * (value(grade) - 1.0)) + 1.0;
}

double Fsrs::nextDifficulty(double difficulty, Grade grade) const {
    const double change = -w[6] * (value(grade) - 3.0);
    // The step shrinks as the difficulty nears 10, so it never overshoots.
    const double damped = difficulty + change * (10.0 - difficulty) / 9.0;
    // A small pull towards the difficulty of a first "easy", so no card stays hard for ever. The
    // target is that difficulty unclamped (below 1), as fsrs-rs and ts-fsrs have it; py-fsrs
    // clamps it first and so ends a little higher.
    const double reverted = w[7] * easyDifficulty_ + (1.0 - w[7]) * damped;
    return std::clamp(reverted, 1.0, 10.0);
}

double Fsrs::recallStability(const MemoryState& state, double retrievability, Grade grade) const {
    const double hardPenalty = grade == Grade::Hard ? w[15] : 1.0;
    const double easyBonus = grade == Grade::Easy ? w[16] : 1.0;
    return state.stability *
           (std::exp(w[8]) * (11.0 - state.difficulty) * std::pow(state.stability, -w[9]) *
                (std::exp(w[10] * (1.0 - retrievability)) - 1.0) * hardPenalty * easyBonus +
            1.0);
}

double Fsrs::forgetStability(const MemoryState& state, double retrievability) const {
    const double longTerm = w[11] * std::pow(state.difficulty, -w[12]) *
                            (std::pow(state.stability + 1.0, w[13]) - 1.0) *
                            std::exp(w[14] * (1.0 - retrievability));
    // A lapse never leaves a card more stable than a same-day "again" would.
    const double shortTerm = state.stability / std::exp(w[17] * w[18]);
    return std::min(longTerm, shortTerm);
}

double Fsrs::shortTermStability(double stability, Grade grade) const {
    double increase = std::exp(w[17] * (value(grade) - 3.0 + w[18])) * std::pow(stability, -w[19]);
    // A card recalled again on the same day, even with difficulty, is not less stable for it; only
    // "again" may lower it. FSRS-6 as first released floored good and easy only; fsrs-rs 6.x and
    // ts-fsrs from 5.3 floor hard too, and the schedule follows them.
    if (grade >= Grade::Hard)
        increase = std::max(increase, 1.0);
    return stability * increase;
}

} // namespace review
