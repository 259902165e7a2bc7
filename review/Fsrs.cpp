#include "Fsrs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace review {

namespace {

std::string twoDecimals(double value) {
    char digits[32];
    const auto written =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
    return std::string(digits, written.ptr);
}

} // namespace

std::string retentionRangeText() {
    return twoDecimals(Fsrs::kMinimumRetention) + "〜" + twoDecimals(Fsrs::kMaximumRetention);
}

RetentionError::RetentionError(double retention)
    : core::Exception("目標の記憶率 " + std::to_string(retention) + " は使えません（" +
                      retentionRangeText() + "）") {}

Fsrs::Fsrs(double desiredRetention, const FsrsParameters& parameters)
    : desiredRetention_(desiredRetention)
    , parameters_(parameters)
    , model_(parameters)
    , intervalScale_((std::pow(desiredRetention, 1.0 / model_.decay()) - 1.0) /
                     model_.curveFactor()) {
    if (!(desiredRetention >= kMinimumRetention && desiredRetention <= kMaximumRetention))
        throw RetentionError(desiredRetention);
    checkParameters(parameters);
}

MemoryState Fsrs::next(const std::optional<MemoryState>& previous, std::int32_t elapsedDays,
                       Grade grade) const {
    const int value = static_cast<int>(grade);
    const FsrsModel<double>::State state =
        previous ? model_.next({previous->stability, previous->difficulty}, elapsedDays, value)
                 : model_.first(value);
    return {state.stability, state.difficulty};
}

double Fsrs::retrievability(double stability, double elapsedDays) const {
    return model_.retrievability(stability, elapsedDays);
}

std::int32_t Fsrs::intervalDays(double stability) const {
    const double days = stability * intervalScale_;
    return static_cast<std::int32_t>(
        std::clamp(std::round(days), 1.0, static_cast<double>(kMaximumInterval)));
}

} // namespace review
