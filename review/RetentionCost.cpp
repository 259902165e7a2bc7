#include "RetentionCost.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace review {

namespace {

constexpr std::uint64_t kSeed = 0x5EED;

// The probability of recall summed over the days from elapsed `from` to `to` after a review
// that left this stability: the integral of the forgetting curve, which the day-by-day sum
// follows closely and costs a step a review instead of a step a day.
double recallOver(const FsrsModel<double>& model, double stability, double from, double to) {
    const double power = model.decay() + 1;
    const double scale = stability / (model.curveFactor() * power);
    const auto primitive = [&](double t) {
        return std::pow(1 + model.curveFactor() * t / stability, power);
    };
    return scale * (primitive(to) - primitive(from));
}

} // namespace

std::vector<RetentionCost> retentionCosts(const Schedule& schedule, std::int32_t today,
                                          const FsrsParameters& parameters) {
    std::vector<CardMemory> cards;
    for (std::int32_t card = schedule.unlearnedCount(); card < schedule.cardCount(); ++card)
        if (schedule.memory(card).known())
            cards.push_back(schedule.memory(card));
    if (cards.empty())
        return {};
    const std::size_t stride = (cards.size() + kCostedCards - 1) / kCostedCards;
    const double scale = static_cast<double>(cards.size()) /
                         static_cast<double>((cards.size() + stride - 1) / stride);
    const FsrsModel<double> model(parameters);
    const std::int32_t end = today + kCostedDays;

    std::vector<RetentionCost> costs;
    for (const double retention : kCostedRetentions) {
        const Fsrs fsrs(retention, parameters);
        // The same draws at every retention, so the table's rows differ by the retention only.
        std::mt19937_64 random(kSeed);
        std::uniform_real_distribution<double> uniform(0, 1);
        double reviews = 0;
        double recalled = 0;
        for (std::size_t i = 0; i < cards.size(); i += stride) {
            MemoryState memory{cards[i].stability, cards[i].difficulty};
            std::int32_t last = cards[i].lastDay;
            std::int32_t due = std::max(today, last + fsrs.intervalDays(memory.stability));
            std::int32_t from = std::max(today, last);
            while (true) {
                const std::int32_t until = std::min(due, end);
                recalled += recallOver(model, memory.stability, from - last, until - last);
                if (due >= end)
                    break;
                const std::int32_t elapsed = due - last;
                const bool remembered =
                    uniform(random) < fsrs.retrievability(memory.stability, elapsed);
                memory = fsrs.next(memory, elapsed, remembered ? Grade::Good : Grade::Again);
                ++reviews;
                last = due;
                from = due;
                due = last + fsrs.intervalDays(memory.stability);
            }
        }
        costs.push_back({retention, reviews * scale / kCostedDays,
                         recalled * scale / static_cast<double>(cards.size()) / kCostedDays});
    }
    return costs;
}

} // namespace review
