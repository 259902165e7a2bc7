#include "EditedCardsHistory.h"

#include "review/EditCarries.h"
#include "review/EditorEvents.h"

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

void EditedCardsHistory::cardsMoved(std::span<const deck::CardMove> moves) {
    std::vector<review::MovedCard> cards;
    cards.reserve(moves.size());
    for (const deck::CardMove& move : moves) {
        cards.push_back({move.question.view(), move.answer.view(),
                         move.to == deck::CardMove::To::Learned ? review::CardEventKind::Learned
                         : move.to == deck::CardMove::To::Unlearned
                             ? review::CardEventKind::Unlearned
                             : review::CardEventKind::Deleted});
    }
    review::recordEditorEvents(deck_->path(), cards, clock_(), computer_);
}

} // namespace ui
