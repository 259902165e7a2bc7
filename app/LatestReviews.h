#pragma once

#include "review/CardIdentity.h"
#include "review/History.h"
#include "review/IdentityTable.h"

#include <optional>
#include <span>
#include <vector>

namespace app {

// The last review the history holds of each of a few cards: what decides whether a card the two
// sides of a merge disagree on is learned. A merge asks about the cards it must decide only, so
// a history of ten million reviews is looked through once, with no table of every card.
class LatestReviews {
public:
    struct Last {
        review::Seconds time = 0;
        review::Grade grade = review::Grade::Good;
    };

    LatestReviews(const review::MergedHistory& history,
                  std::span<const review::CardIdentity> wanted);

    // Nothing for a card the history has no review of, or that was not asked about.
    std::optional<Last> of(const review::CardIdentity& card) const;

private:
    review::IdentityTable numbers_;
    std::vector<std::optional<Last>> last_;
};

} // namespace app
