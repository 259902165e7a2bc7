#include "LatestReviews.h"

namespace app {

LatestReviews::LatestReviews(const review::MergedHistory& history,
                             std::span<const review::CardIdentity> wanted)
    : numbers_(wanted.size()) {
    for (const review::CardIdentity& card : wanted)
        numbers_.number(card);
    of_.resize(numbers_.size());
    if (wanted.empty())
        return;
    std::vector<std::int32_t> numberOfHistoryIdentity(history.identities.size());
    for (std::size_t i = 0; i < history.identities.size(); ++i)
        numberOfHistoryIdentity[i] = numbers_.lookUp(history.identities[i]);
    for (const review::MergedHistory::Entry& entry : history.reviews) {
        const auto identity = static_cast<std::size_t>(entry.identity());
        if (identity < numberOfHistoryIdentity.size())
            take(numberOfHistoryIdentity[identity],
                 {entry.time, entry.grade() != review::Grade::Again});
    }
    for (const review::CardEvent& event : history.events) {
        const std::int32_t number = numbers_.lookUp(event.card);
        if (number == review::IdentityTable::kAbsent)
            continue;
        if (event.kind == review::CardEventKind::Deleted) {
            Of& of = of_[static_cast<std::size_t>(number)];
            of.deleted = std::max(of.deleted, event.time);
        } else {
            take(number, {event.time, event.kind == review::CardEventKind::Learned});
        }
    }
}

void LatestReviews::take(std::int32_t number, Last last) {
    if (number == review::IdentityTable::kAbsent)
        return;
    std::optional<Last>& kept = of_[static_cast<std::size_t>(number)].last;
    if (!kept || last.laterThan(*kept))
        kept = last;
}

LatestReviews::Of LatestReviews::of(const review::CardIdentity& card) const {
    const std::int32_t number = numbers_.lookUp(card);
    if (number == review::IdentityTable::kAbsent)
        return {};
    return of_[static_cast<std::size_t>(number)];
}

} // namespace app
