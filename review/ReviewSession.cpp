#include "ReviewSession.h"

#include "ReviewRecord.h"
#include "ScheduleCache.h"
#include "core/Decimal.h"
#include "core/DeckLayout.h"

#include <algorithm>

namespace review {

namespace layout = core::deck_layout;

ReviewSession::ReviewSession(const core::LineList& deck, std::filesystem::path deckPath,
                             ReviewSessionOwner& owner, Clock clock, std::string computer,
                             std::filesystem::path cacheFolder, double desiredRetention)
    : deck_(deck)
    , deckPath_(std::move(deckPath))
    , owner_(owner)
    , clock_(std::move(clock))
    , computer_(std::move(computer))
    , cacheFolder_(std::move(cacheFolder))
    , fsrs_(desiredRetention) {
    reload();
}

ReviewSession::ReviewSession(const core::LineList& deck, std::filesystem::path deckPath,
                             ReviewSessionOwner& owner, Clock clock, std::string computer,
                             std::filesystem::path cacheFolder, const Fsrs& fsrs, Schedule opened)
    : deck_(deck)
    , deckPath_(std::move(deckPath))
    , owner_(owner)
    , clock_(std::move(clock))
    , computer_(std::move(computer))
    , cacheFolder_(std::move(cacheFolder))
    , fsrs_(fsrs)
    , schedule_(std::move(opened)) {
    takeDueCards();
}

void ReviewSession::reload() {
    schedule_.emplace(openSchedule(deck_, deckPath_, fsrs_, cacheFolder_));
    takeDueCards();
}

void ReviewSession::takeDueCards() {
    const std::vector<std::int32_t> due = schedule_->dueCards(clock_());
    queue_.assign(due.begin(), due.end());
    answerShown_ = false;
}

void ReviewSession::setDesiredRetention(double desiredRetention) {
    fsrs_ = Fsrs(desiredRetention, fsrs_.parameters());
    reload();
}

core::Text ReviewSession::question() const {
    return deck_.get(layout::questionLine(card()));
}

core::Text ReviewSession::answer() const {
    return deck_.get(layout::answerLine(card()));
}

core::Text ReviewSession::explanation() const {
    return deck_.get(layout::lineOfCell(card(), 2));
}

void ReviewSession::showAnswer() noexcept {
    answerShown_ = hasCard();
}

void ReviewSession::grade(Grade grade, std::uint32_t answerMilliseconds,
                          std::optional<int> wrongWords) {
    if (!hasCard() || !answerShown_)
        return;
    const std::int32_t card = queue_.front();
    Review review;
    review.time = std::max<Seconds>(clock_(), schedule_->memory(card).lastReview);
    review.card = identityOf(question().view(), answer().view());
    review.grade = grade;
    review.answerMilliseconds = answerMilliseconds;
    review.id = randomReviewId();
    if (wrongWords)
        review.extra = "wrong=" + std::to_string(*wrongWords);
    for (std::string& note : recordReview(deckPath_, computer_, review).notes) {
        if (notesGiven_.insert(note).second)
            historyNotes_.push_back(std::move(note));
    }

    schedule_->record(card, review.time, grade);
    graded_ = GradedCard{card, review.time, grade, answerMilliseconds};
    queue_.pop_front();
    answerShown_ = false;
    if (grade == Grade::Again)
        forget(card);
}

void ReviewSession::forget(std::int32_t card) {
    const std::int32_t unlearned = schedule_->unlearnedCount();
    // The schedule first, so that it agrees with the deck when the other windows hear of it.
    schedule_->moveCard(card, unlearned);
    schedule_->setUnlearnedCount(unlearned + 1);
    // The cards between the boundary and the forgotten card's old place moved one on.
    for (std::int32_t& waiting : queue_) {
        if (waiting >= unlearned && waiting < card)
            ++waiting;
    }
    owner_.editDeck([&](core::LineList& lines) {
        lines.move(layout::firstLineOfCard(card), layout::kLinesPerCard,
                   layout::firstLineOfCard(unlearned));
        lines.put(layout::kCountLine, core::Text(core::formatDecimal(unlearned + 1)));
    });
}

void ReviewSession::firstRecall(std::int32_t from, Seconds time) {
    schedule_->recordFirstRecall(from, time);
    // Every learned card stood after the unlearned one, and moved one up; the recalled card falls
    // due a day on at the soonest, so it joins no queue of today.
    for (std::int32_t& waiting : queue_)
        --waiting;
}

std::int32_t ReviewSession::doneToday() {
    return schedule_->reviewsOnDayOf(clock_());
}

std::optional<Seconds> ReviewSession::nextDue() {
    if (hasCard())
        return std::nullopt;
    return schedule_->nextDue(clock_());
}

const std::vector<std::string>& ReviewSession::problems() const {
    return schedule_->problems();
}

} // namespace review
