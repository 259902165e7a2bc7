#include "EditedCardsHistory.h"

#include "review/EditCarries.h"

#include <vector>

namespace ui {

EditedCardsHistory::EditedCardsHistory(std::shared_ptr<const core::SharedDeck> deck,
                                       std::function<review::Seconds()> clock, std::string computer)
    : deck_(std::move(deck))
    , clock_(std::move(clock))
    , computer_(std::move(computer)) {}

void EditedCardsHistory::cardTextsChanged(std::span<const deck::CardTextChange> changes) {
    std::vector<review::EditedCard> edited;
    edited.reserve(changes.size());
    for (const deck::CardTextChange& change : changes) {
        edited.push_back({change.questionBefore.view(), change.answerBefore.view(),
                          change.questionAfter.view(), change.answerAfter.view()});
    }
    review::carryEditedCards(deck_->path(), deck_->lines(), edited, clock_(), computer_);
}

} // namespace ui
