#pragma once

#include "History.h"

#include <cstdint>
#include <vector>

namespace review {

// One review of a card as the memory model sees it.
struct SequenceReview {
    std::uint32_t time = 0; // seconds since 1970, UTC
    // Whole days since the card's previous review (Days.h), 0 on the same day; -1 for its first.
    std::int32_t elapsedDays = -1;
    std::uint8_t grade = 0; // 1 again .. 4 easy
    // The number of earlier reviews of the card that were lapses: an "again" on a later day
    // than the review before (the open benchmark's count, for its bins).
    std::uint16_t lapses = 0;

    // Whether the model predicts this review: a review on a later day than the card's last.
    // The first review has nothing to predict from, and a same-day one is certain to the
    // model's curve; both still change the card's memory.
    bool predicted() const noexcept { return elapsedDays > 0; }
    bool recalled() const noexcept { return grade > 1; }
};

// Every card's reviews from the merged history, card after card, each card's in the order of
// time: what the parameters are fitted to and judged on. The days are counted as the schedule
// counts them (04:00 to 04:00, local time). A card is a card identity, except that where
// cardOfIdentity (matchCards) gives the identities of an edited card the same deck card, their
// reviews are one card's, as the schedule replays them; the identities of no card of the deck
// (another deck's in the same history folder) are the learner's cards all the same.
struct ReviewSequences {
    std::vector<SequenceReview> reviews;
    // Where each card's reviews begin in reviews, and at the end the end of the last.
    std::vector<std::uint32_t> starts{0};
    std::int64_t predictedReviews = 0;

    std::size_t cardCount() const noexcept { return starts.size() - 1; }
};

ReviewSequences reviewSequences(const MergedHistory& history,
                                const LargeVector<std::int32_t>& cardOfIdentity = {});

} // namespace review
