#pragma once

#include "FsrsParameters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace review {

// The formulas of the FSRS-6 memory model, written once for any kind of number: the schedule
// runs them on doubles, the parameter fit on numbers that carry their derivatives
// (ParameterGradient.h), so what is fitted is exactly what schedules.
template <class Number> class FsrsModel {
public:
    struct State {
        Number stability;
        Number difficulty;
    };

    static constexpr double kMinimumStability = 0.001;
    static constexpr double kMaximumStability = 36500;

    explicit FsrsModel(const std::array<Number, 21>& w)
        : w_(w)
        , decay_(-w[20])
        // Chosen so that the probability of recall is exactly 0.9 when the elapsed days equal
        // the stability.
        , curveFactor_(pow(Number(0.9), 1.0 / decay_) - 1.0)
        , easyDifficulty_(initialDifficulty(4)) {}

    const Number& decay() const { return decay_; }
    const Number& curveFactor() const { return curveFactor_; }

    State first(int grade) const {
        return {w_[static_cast<std::size_t>(grade - 1)],
                clamp(initialDifficulty(grade), 1.0, 10.0)};
    }

    State next(const State& previous, std::int32_t elapsedDays, int grade) const {
        Number stability;
        if (elapsedDays <= 0) {
            stability = shortTermStability(previous.stability, grade);
        } else {
            const Number recall = retrievability(previous.stability, elapsedDays);
            stability = grade == 1 ? forgetStability(previous, recall)
                                   : recallStability(previous, recall, grade);
        }
        return {clamp(stability, kMinimumStability, kMaximumStability),
                nextDifficulty(previous.difficulty, grade)};
    }

    Number retrievability(const Number& stability, double elapsedDays) const {
        return pow(1.0 + curveFactor_ * elapsedDays / stability, decay_);
    }

private:
    static Number clamp(const Number& value, double low, double high) {
        if (value < low)
            return Number(low);
        if (high < value)
            return Number(high);
        return value;
    }

    Number initialDifficulty(int grade) const {
        return w_[4] - exp(w_[5] * static_cast<double>(grade - 1)) + 1.0;
    }

    Number nextDifficulty(const Number& difficulty, int grade) const {
        const Number change = -w_[6] * static_cast<double>(grade - 3);
        // The step shrinks as the difficulty nears 10, so it never overshoots.
        const Number damped = difficulty + change * (10.0 - difficulty) / 9.0;
        // A small pull towards the difficulty of a first "easy", so no card stays hard for ever.
        // The target is that difficulty unclamped (below 1), as fsrs-rs and ts-fsrs have it;
        // py-fsrs clamps it first and so ends a little higher.
        const Number reverted = w_[7] * easyDifficulty_ + (1.0 - w_[7]) * damped;
        return clamp(reverted, 1.0, 10.0);
    }

    Number recallStability(const State& state, const Number& retrievability, int grade) const {
        Number factor = exp(w_[8]) * (11.0 - state.difficulty) * pow(state.stability, -w_[9]) *
                        (exp(w_[10] * (1.0 - retrievability)) - 1.0);
        if (grade == 2)
            factor = factor * w_[15];
        else if (grade == 4)
            factor = factor * w_[16];
        return state.stability * (factor + 1.0);
    }

    Number forgetStability(const State& state, const Number& retrievability) const {
        const Number longTerm = w_[11] * pow(state.difficulty, -w_[12]) *
                                (pow(state.stability + 1.0, w_[13]) - 1.0) *
                                exp(w_[14] * (1.0 - retrievability));
        // A lapse never leaves a card more stable than a same-day "again" would.
        const Number shortTerm = state.stability / exp(w_[17] * w_[18]);
        return longTerm < shortTerm ? longTerm : shortTerm;
    }

    Number shortTermStability(const Number& stability, int grade) const {
        Number increase =
            exp(w_[17] * (static_cast<double>(grade - 3) + w_[18])) * pow(stability, -w_[19]);
        // A card recalled again on the same day, even with difficulty, is not less stable for
        // it; only "again" may lower it. FSRS-6 as first released floored good and easy only;
        // fsrs-rs 6.x and ts-fsrs from 5.3 floor hard too, and the schedule follows them.
        if (grade >= 2 && increase < 1.0)
            increase = Number(1.0);
        return stability * increase;
    }

    // std's for doubles, the number type's own (found beside it) for the others.
    static Number pow(const Number& base, const Number& exponent) {
        using std::pow;
        return pow(base, exponent);
    }
    static Number exp(const Number& value) {
        using std::exp;
        return exp(value);
    }

    std::array<Number, 21> w_;
    Number decay_;
    Number curveFactor_;
    Number easyDifficulty_;
};

} // namespace review
