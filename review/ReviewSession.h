#pragma once

#include "Days.h"
#include "Fsrs.h"
#include "Schedule.h"
#include "core/LineList.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace review {

// A grade as the schedule took it, for the other windows to follow: the card by its place before
// the grade ("again" moves it back behind the unlearned ones), when, and the time taken.
struct GradedCard {
    std::int32_t card = 0;
    Seconds time = 0;
    Grade grade = Grade::Good;
    std::uint32_t answerMilliseconds = 0;
};

// What a review session needs from whoever holds the deck (the one deck every window shares).
class ReviewSessionOwner {
public:
    virtual ~ReviewSessionOwner() = default;
    // The session changes the deck's lines (a forgotten card moved back behind the last unlearned
    // card, the count line one higher): the owner runs change on them, marks the deck changed
    // (so closing asks, or saves it) and shows the other windows the change, all in one.
    virtual void editDeck(const std::function<void(core::LineList&)>& change) = 0;
};

// The review window's logic, without a widget: the learned cards due now, most overdue first;
// each card's question, then its answer and explanation; a grade written to the history (and
// flushed) before the next card shows; a forgotten card ("again") put back among the unlearned
// cards so the drill shows it again. The deck's lines are the owner's and are changed only by a
// forgotten card, through the owner. Times come from the clock handed in, so tests choose them.
class ReviewSession {
public:
    using Clock = std::function<Seconds()>;

    // Reads the history beside deckPath (through the cache in cacheFolder, ScheduleCache.h) and
    // takes the cards due at the clock's time. The history's problems are in problems(); none of
    // them stops the session. Grades go to the history file of computer (ComputerName.h).
    // Raises RetentionError for a desired retention outside 0.70 to 0.97.
    ReviewSession(const core::LineList& deck, std::filesystem::path deckPath,
                  ReviewSessionOwner& owner, Clock clock, std::string computer,
                  std::filesystem::path cacheFolder,
                  double desiredRetention = Fsrs::kDefaultRetention);
    // The same with the schedule already opened with fsrs for the deck's lines as they are (off
    // the window's thread, as openSchedule on a copy of them).
    ReviewSession(const core::LineList& deck, std::filesystem::path deckPath,
                  ReviewSessionOwner& owner, Clock clock, std::string computer,
                  std::filesystem::path cacheFolder, const Fsrs& fsrs, Schedule opened);

    // For the owner, after the deck changed by another hand (the drill memorised or shuffled,
    // the editor edited, a deck was loaded): the history is read again and the due cards taken
    // afresh.
    void reload();

    // The drill's 記憶完了 moved the unlearned card at from to the end of the deck and wrote its
    // first review, "good" at time: the schedule follows without reading the history again.
    // Raises core::EStringListError for a card that is not unlearned, nothing changed.
    void firstRecall(std::int32_t from, Seconds time);

    bool hasCard() const noexcept { return !queue_.empty(); }
    // The card on show, by its place in the deck; only while hasCard().
    std::int32_t card() const { return queue_.front(); }
    // Shares of the deck's lines, which stay whole whatever the deck does next.
    core::Text question() const;
    core::Text answer() const;
    core::Text explanation() const;
    bool answerShown() const noexcept { return answerShown_; }
    void showAnswer() noexcept;

    // Grades the card on show once its answer is shown (otherwise nothing happens): the review
    // goes to this computer's history file first, flushed, and only then does anything change.
    // A file that cannot be written raises its error with the card still on show. "Again" moves
    // the card back among the unlearned ones and tells the owner. A typed answer's count of
    // wrong words goes into the review's line as wrong=N.
    void grade(Grade grade, std::uint32_t answerMilliseconds,
               std::optional<int> wrongWords = std::nullopt);
    // The last grade taken, once.
    std::optional<GradedCard> takeGraded() { return std::exchange(graded_, std::nullopt); }

    // Schedules with another desired retention from now on, the same parameters: the due cards
    // are taken afresh.
    // Raises RetentionError for one outside 0.70 to 0.97, the session unchanged.
    void setDesiredRetention(double desiredRetention);

    // Cards left to review now, the one on show included.
    std::int32_t dueCount() const noexcept { return static_cast<std::int32_t>(queue_.size()); }
    std::int32_t doneToday();
    // When the next card falls due, once none are left (and some learned card has a history).
    std::optional<Seconds> nextDue();
    const std::vector<std::string>& problems() const;
    // What writing the grades had to say (this computer's file left alone, the learner's own
    // folder used, its lines moved back), each sentence once in the session: for the status bar.
    std::vector<std::string> takeHistoryNotes() { return std::exchange(historyNotes_, {}); }

private:
    void takeDueCards();
    void forget(std::int32_t card);

    const core::LineList& deck_;
    std::filesystem::path deckPath_;
    ReviewSessionOwner& owner_;
    Clock clock_;
    std::string computer_;
    std::filesystem::path cacheFolder_;
    Fsrs fsrs_;
    std::optional<Schedule> schedule_;
    std::deque<std::int32_t> queue_;
    bool answerShown_ = false;
    std::vector<std::string> historyNotes_;
    std::optional<GradedCard> graded_;
    std::set<std::string> notesGiven_;
};

} // namespace review
