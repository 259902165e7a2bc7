#include "Schedule.h"

#include "CardMatching.h"
#include "IdentityReplay.h"
#include "WorkInParts.h"
#include "core/Decimal.h"
#include "core/DeckLayout.h"
#include "core/Errors.h"

#include <algorithm>

namespace review {

namespace layout = core::deck_layout;

std::int32_t cardCountOf(const core::LineList& lines) {
    return std::max(0, layout::cardCount(lines.count()));
}

std::int32_t unlearnedCountOf(const core::LineList& lines) {
    if (lines.count() <= layout::kCountLine)
        return 0;
    return std::clamp(core::parseDecimal(lines.peek(layout::kCountLine)), 0, cardCountOf(lines));
}

Schedule::Schedule(const core::LineList& lines, const MergedHistory& history, const Fsrs& fsrs,
                   DeckFolder folder)
    : fsrs_(fsrs)
    , cards_(static_cast<std::size_t>(cardCountOf(lines)))
    , unlearned_(unlearnedCountOf(lines))
    , problems_(history.problems) {
    replay(history, matchCards(lines, history, folder));
}

Schedule::Schedule(const core::LineList& lines, const ReplayedHistory& replayed,
                   const LargeVector<std::int32_t>& cardOf, const Fsrs& fsrs)
    : fsrs_(fsrs)
    , cards_(static_cast<std::size_t>(cardCountOf(lines)))
    , unlearned_(unlearnedCountOf(lines))
    , firstCountedDay_(replayed.firstDay)
    , reviewsPerDay_(replayed.reviewsPerDay)
    , problems_(replayed.problems) {
    std::int64_t unmatchedReviews = 0;
    std::int64_t unmatchedCards = 0;
    for (std::size_t i = 0; i < cardOf.size(); ++i) {
        // An identity whose every review was counted under another (the same review id read
        // twice) has nothing to give or to report, as the merged history has no review of it.
        if (replayed.memories[i].reviews == 0)
            continue;
        if (cardOf[i] < 0) {
            unmatchedReviews += replayed.memories[i].reviews;
            ++unmatchedCards;
        } else if (cards_[cardOf[i]].known()) {
            needsFullReplay_ = true;
        } else {
            cards_[cardOf[i]] = replayed.memories[i].memory;
        }
    }
    reportUnmatched(unmatchedReviews, unmatchedCards);
    setDueDays();
}

Schedule::Schedule(const core::LineList& lines, Kept kept, const Fsrs& fsrs)
    : fsrs_(fsrs)
    , cards_(std::move(kept.cards))
    , unlearned_(unlearnedCountOf(lines))
    , firstCountedDay_(kept.firstDay)
    , reviewsPerDay_(std::move(kept.reviewsPerDay))
    , problems_(std::move(kept.problems)) {}

void Schedule::replay(const MergedHistory& history,
                      const LargeVector<std::int32_t>& cardOfIdentity) {
    // The cards are shared out between threads by their number, each thread going through all
    // reviews for those of its own cards, so that a processor left idle takes its share of the
    // model's arithmetic, most of the work (WorkInParts.h says when it is idle enough).
    std::int64_t unmatchedReviews = 0;
    std::vector<bool> unmatchedCard(history.identities.size(), false);
    workInParts(history.reviews.size(), [&](unsigned part, unsigned parts) {
        // One part also counts the days and the reviews of cards not in the deck.
        const bool counts = part == parts - 1;
        DayClock clock;
        for (const MergedHistory::Entry& entry : history.reviews) {
            const std::int32_t card = cardOfIdentity[entry.identity()];
            const bool own = card >= 0 && partOf(card, parts) == part;
            if (!own && !counts)
                continue;
            const std::int32_t day = clock.dayOf(entry.time);
            if (own)
                applyReview(fsrs_, cards_[card], entry.time, day, entry.grade());
            if (counts) {
                countReview(day);
                if (card < 0) {
                    ++unmatchedReviews;
                    unmatchedCard[entry.identity()] = true;
                }
            }
        }
    });
    reportUnmatched(unmatchedReviews, std::count(unmatchedCard.begin(), unmatchedCard.end(), true));
    setDueDays();
}

// The due day only matters after a card's last review: worked out once a card, not once a
// review.
void Schedule::setDueDays() {
    for (CardMemory& memory : cards_) {
        if (memory.known())
            memory.dueDay = memory.lastDay + fsrs_.intervalDays(memory.stability);
    }
}

void Schedule::reportUnmatched(std::int64_t reviews, std::int64_t cards) {
    if (reviews > 0) {
        problems_.push_back("このデッキにないカード " + std::to_string(cards) + " 枚の復習 " +
                            std::to_string(reviews) + " 回は数えません（履歴には残してあります）");
    }
}

void Schedule::countReview(std::int32_t day) {
    if (reviewsPerDay_.empty())
        firstCountedDay_ = day;
    if (day < firstCountedDay_) {
        reviewsPerDay_.insert(reviewsPerDay_.begin(),
                              static_cast<std::size_t>(firstCountedDay_ - day), 0);
        firstCountedDay_ = day;
    }
    const auto index = static_cast<std::size_t>(day - firstCountedDay_);
    if (index >= reviewsPerDay_.size())
        reviewsPerDay_.resize(index + 1, 0);
    ++reviewsPerDay_[index];
}

std::vector<std::int32_t> Schedule::dueCards(Seconds now) {
    const std::int32_t today = clock_.dayOf(now);
    std::vector<std::int32_t> due;
    for (std::int32_t card = unlearned_; card < cardCount(); ++card) {
        if (cards_[card].known() && cards_[card].dueDay <= today)
            due.push_back(card);
    }
    std::stable_sort(due.begin(), due.end(), [this](std::int32_t a, std::int32_t b) {
        return cards_[a].dueDay < cards_[b].dueDay;
    });
    return due;
}

std::int32_t Schedule::dueCount(Seconds now) {
    const std::int32_t today = clock_.dayOf(now);
    return static_cast<std::int32_t>(
        std::count_if(cards_.begin() + unlearned_, cards_.end(),
                      [today](const CardMemory& m) { return m.known() && m.dueDay <= today; }));
}

std::optional<Seconds> Schedule::nextDue(Seconds now) {
    const std::int32_t today = clock_.dayOf(now);
    std::optional<std::int32_t> next;
    for (std::int32_t card = unlearned_; card < cardCount(); ++card) {
        const CardMemory& memory = cards_[card];
        if (memory.known() && memory.dueDay > today && (!next || memory.dueDay < *next))
            next = memory.dueDay;
    }
    if (!next)
        return std::nullopt;
    return clock_.startOf(*next);
}

std::int32_t Schedule::reviewsOnDayOf(Seconds time) {
    const std::int32_t day = clock_.dayOf(time);
    if (reviewsPerDay_.empty() || day < firstCountedDay_ ||
        static_cast<std::size_t>(day - firstCountedDay_) >= reviewsPerDay_.size())
        return 0;
    return reviewsPerDay_[static_cast<std::size_t>(day - firstCountedDay_)];
}

double Schedule::retrievability(std::int32_t card, Seconds now) {
    const CardMemory& memory = cards_.at(card);
    if (!memory.known())
        return 0;
    return fsrs_.retrievability(memory.stability, std::max(0, clock_.dayOf(now) - memory.lastDay));
}

void Schedule::record(std::int32_t card, Seconds time, Grade grade) {
    if (card < 0 || card >= cardCount())
        throw core::EStringListError(card);
    const std::int32_t day = clock_.dayOf(time);
    countReview(day);
    CardMemory& memory = cards_[card];
    applyReview(fsrs_, memory, time, day, grade);
    memory.dueDay = day + fsrs_.intervalDays(memory.stability);
}

void Schedule::moveCard(std::int32_t from, std::int32_t to) {
    if (from < 0 || from >= cardCount())
        throw core::EStringListError(from);
    if (to < 0 || to >= cardCount())
        throw core::EStringListError(to);
    // One card out and the rest moved over as a block (a memmove): std::rotate swaps card by
    // card, a quarter of a 記憶完了's time on a million cards.
    const CardMemory moved = cards_[from];
    if (from < to)
        std::move(cards_.begin() + from + 1, cards_.begin() + to + 1, cards_.begin() + from);
    else
        std::move_backward(cards_.begin() + to, cards_.begin() + from, cards_.begin() + from + 1);
    cards_[to] = moved;
}

// Kept up to date one change at a time.

void Schedule::recordFirstRecall(std::int32_t from, Seconds time) {
    if (from < 0 || from >= unlearned_)
        throw core::EStringListError(from);
    const std::int32_t last = cardCount() - 1;
    moveCard(from, last);
    --unlearned_;
    record(last, time, Grade::Good);
}

} // namespace review
