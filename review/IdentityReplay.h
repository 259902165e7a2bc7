#pragma once

#include "DayReviews.h"
#include "History.h"
#include "CardMemory.h"

#include <cstdint>
#include <string>
#include <vector>

namespace review {

// One card identity's memory after its own reviews, and how many there were.
struct IdentityMemory {
    CardMemory memory;
    std::uint32_t reviews = 0;
};

// The history replayed identity by identity: all a schedule needs of ten million reviews, in a
// few dozen bytes a card, so it can be kept between runs and a deck opened without reading the
// reviews again.
struct ReplayedHistory {
    LargeVector<CardIdentity> identities;
    LargeVector<IdentityMemory> memories; // one an identity, in the same order
    std::vector<IdentityCarry> carries;
    std::int32_t firstDay = 0;
    std::vector<std::int32_t> reviewsPerDay; // from firstDay on
    ReviewDays days;                         // what the statistics count of each day
    std::vector<std::string> problems;
    ReviewTimes times; // for whether a reading at another time would count the same
};

ReplayedHistory replayByIdentity(const MergedHistory& history, const Fsrs& fsrs);

// Adds the reviews of a file's new lines. Where one is not later than every review counted (its
// card's last, or a review of another card that could share its id), nothing is changed and
// false comes back: the history must be replayed whole again.
bool addLaterReviews(ReplayedHistory& replayed, const MergedHistory& later, const Fsrs& fsrs);

} // namespace review
