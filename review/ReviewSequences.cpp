#include "ReviewSequences.h"

#include <algorithm>
#include <limits>

namespace review {

ReviewSequences reviewSequences(const MergedHistory& history,
                                const LargeVector<std::int32_t>& cardOfIdentity) {
    // Every identity's card: the deck's card where it has one, else a card of its own after them.
    const std::size_t identities = history.identities.size();
    const std::size_t deckCards =
        cardOfIdentity.empty()
            ? 0
            : static_cast<std::size_t>(
                  *std::max_element(cardOfIdentity.begin(), cardOfIdentity.end()) + 1);
    std::vector<std::uint32_t> cardOf(identities);
    for (std::size_t i = 0; i < identities; ++i)
        cardOf[i] = static_cast<std::uint32_t>(i < cardOfIdentity.size() && cardOfIdentity[i] >= 0
                                                   ? static_cast<std::size_t>(cardOfIdentity[i])
                                                   : deckCards + i);
    const std::size_t cards = deckCards + identities;

    // The days looked up in the order of time, which DayClock answers without asking the C
    // library each time, then the reviews sorted by card (counting sort, which keeps that order).
    std::vector<std::uint32_t> counts(cards + 1, 0);
    std::vector<std::int32_t> days;
    days.reserve(history.reviews.size());
    DayClock clock;
    for (const MergedHistory::Entry& entry : history.reviews) {
        days.push_back(clock.dayOf(entry.time));
        ++counts[cardOf[static_cast<std::size_t>(entry.identity())] + 1];
    }
    for (std::size_t i = 1; i <= cards; ++i)
        counts[i] += counts[i - 1];
    std::vector<std::uint32_t> order(history.reviews.size());
    {
        std::vector<std::uint32_t> next(counts.begin(), counts.end() - 1);
        for (std::uint32_t i = 0; i < order.size(); ++i)
            order[next[cardOf[static_cast<std::size_t>(history.reviews[i].identity())]]++] = i;
    }

    ReviewSequences sequences;
    sequences.reviews.reserve(history.reviews.size());
    for (std::size_t card = 0; card < cards; ++card) {
        if (counts[card] == counts[card + 1])
            continue;
        std::int32_t lastDay = 0;
        std::uint16_t lapses = 0;
        for (std::uint32_t k = counts[card]; k < counts[card + 1]; ++k) {
            const MergedHistory::Entry& entry = history.reviews[order[k]];
            SequenceReview review;
            review.time = entry.time;
            review.grade = static_cast<std::uint8_t>(entry.grade());
            review.lapses = lapses;
            const std::int32_t day = days[order[k]];
            if (k > counts[card])
                review.elapsedDays = day - lastDay;
            lastDay = day;
            if (review.predicted()) {
                ++sequences.predictedReviews;
                if (!review.recalled() && lapses < std::numeric_limits<std::uint16_t>::max())
                    ++lapses;
            }
            sequences.reviews.push_back(review);
        }
        sequences.starts.push_back(static_cast<std::uint32_t>(sequences.reviews.size()));
    }
    return sequences;
}

} // namespace review
