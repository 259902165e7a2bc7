#pragma once

#include "CardMemory.h"
#include "Days.h"
#include "DeckFolder.h"
#include "Fsrs.h"
#include "History.h"
#include "core/LineList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace review {

struct ReplayedHistory;

// The deck's cards with their memory, built from the deck's lines (a header of three lines, then
// three lines a card; cards before the count in line 2 are unlearned) and its merged history.
// A review is matched to its card by identity: exactly, through the carries the deck editor wrote
// for edited cards, or, for a card edited outside the program in a deck alone in its folder, by
// the one side that is unchanged (matchCards says when). Reviews of cards that cannot be found
// stay in the history and are reported. Only learned cards fall due; an unlearned card keeps its
// memory for when it is learned again.
class Schedule {
public:
    Schedule(const core::LineList& lines, const MergedHistory& history, const Fsrs& fsrs,
             DeckFolder folder);
    // The same from a history replayed identity by identity, which is quick to keep, with the
    // deck card of every identity already found (matchCards). Where a card takes the reviews of
    // more than one identity (a card edited), they would have to be replayed together:
    // needsFullReplay() says so, and the schedule is to be built from the merged history instead.
    Schedule(const core::LineList& lines, const ReplayedHistory& replayed,
             const LargeVector<std::int32_t>& cardOfIdentity, const Fsrs& fsrs);
    bool needsFullReplay() const noexcept { return needsFullReplay_; }

    // What the schedule holds, to keep between opens (ScheduleSnapshot.h), and a schedule made
    // of it again for the deck's lines.
    struct Kept {
        LargeVector<CardMemory> cards;
        std::int32_t firstDay = 0;
        std::vector<std::int32_t> reviewsPerDay; // from firstDay on
        std::vector<std::string> problems;
    };
    Schedule(const core::LineList& lines, Kept kept, const Fsrs& fsrs);
    const LargeVector<CardMemory>& cards() const noexcept { return cards_; }
    std::int32_t firstCountedDay() const noexcept { return firstCountedDay_; }
    const std::vector<std::int32_t>& reviewsPerDay() const noexcept { return reviewsPerDay_; }

    std::int32_t cardCount() const noexcept { return static_cast<std::int32_t>(cards_.size()); }
    std::int32_t unlearnedCount() const noexcept { return unlearned_; }
    const CardMemory& memory(std::int32_t card) const { return cards_.at(card); }

    // Learned cards due at the time (their due day has begun), most overdue first.
    std::vector<std::int32_t> dueCards(Seconds now);
    std::int32_t dueCount(Seconds now);
    // When the next learned card falls due after today, if any has a history.
    std::optional<Seconds> nextDue(Seconds now);
    std::int32_t reviewsOnDayOf(Seconds time);
    std::int32_t dayOf(Seconds time) { return clock_.dayOf(time); }
    Seconds dueTime(std::int32_t card) const { return clock_.startOf(cards_.at(card).dueDay); }
    double retrievability(std::int32_t card, Seconds now);

    // Takes a review just written to the history, later than the card's last. Raises
    // core::EStringListError for a card outside the deck.
    void record(std::int32_t card, Seconds time, Grade grade);
    // Follows the deck: the card at from now stands at to, the cards between shift by one.
    void moveCard(std::int32_t from, std::int32_t to);
    void setUnlearnedCount(std::int32_t count) noexcept { unlearned_ = count; }

    // Kept up to date one change at a time, as a fresh replay of the history with the change
    // would build it, without reading the history again (the windows open on the deck do this
    // after each grade and 記憶完了). A review itself is record() above.
    //
    // The drill's 記憶完了: the unlearned card at from moved to the end of the deck, the count of
    // unlearned cards one less, and its first "good" review at time. Raises
    // core::EStringListError for a card that is not unlearned.
    void recordFirstRecall(std::int32_t from, Seconds time);

    // What the history could not give this deck, in Japanese, one sentence each: the history's
    // own problems, then how many reviews belong to cards not in this deck.
    const std::vector<std::string>& problems() const noexcept { return problems_; }

private:
    void replay(const MergedHistory& history, const LargeVector<std::int32_t>& cardOfIdentity);
    void countReview(std::int32_t day);
    void setDueDays();
    void reportUnmatched(std::int64_t reviews, std::int64_t cards);

    Fsrs fsrs_;
    mutable DayClock clock_;
    LargeVector<CardMemory> cards_;
    std::int32_t unlearned_ = 0;
    std::int32_t firstCountedDay_ = 0;
    std::vector<std::int32_t> reviewsPerDay_;
    std::vector<std::string> problems_;
    bool needsFullReplay_ = false;
};

// The deck's layout as the drill reads it: how many whole cards, how many unlearned.
std::int32_t cardCountOf(const core::LineList& lines);
std::int32_t unlearnedCountOf(const core::LineList& lines);

} // namespace review
