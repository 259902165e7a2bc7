#include "LatestReviews.h"

namespace app {

LatestReviews::LatestReviews(const review::MergedHistory& history,
                             std::span<const review::CardIdentity> wanted)
    : numbers_(wanted.size()) {
    for (const review::CardIdentity& card : wanted)
        numbers_.number(card);
    last_.resize(numbers_.size());
    if (wanted.empty())
        return;
    std::vector<std::int32_t> numberOfHistoryIdentity(history.identities.size());
    for (std::size_t i = 0; i < history.identities.size(); ++i)
        numberOfHistoryIdentity[i] = numbers_.lookUp(history.identities[i]);
    for (const review::MergedHistory::Entry& entry : history.reviews) {
        const auto identity = static_cast<std::size_t>(entry.identity());
        if (identity >= numberOfHistoryIdentity.size())
            continue;
        const std::int32_t number = numberOfHistoryIdentity[identity];
        if (number == review::IdentityTable::kAbsent)
            continue;
        std::optional<Last>& last = last_[static_cast<std::size_t>(number)];
        // Of two reviews in the same second, the worse grade: a lapse is not to be missed, and
        // the choice must not hang on the order the files were read in.
        if (!last || entry.time > last->time ||
            (entry.time == last->time && entry.grade() < last->grade))
            last = Last{entry.time, entry.grade()};
    }
}

std::optional<LatestReviews::Last> LatestReviews::of(const review::CardIdentity& card) const {
    const std::int32_t number = numbers_.lookUp(card);
    if (number == review::IdentityTable::kAbsent)
        return std::nullopt;
    return last_[static_cast<std::size_t>(number)];
}

} // namespace app
