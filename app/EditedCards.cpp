#include "EditedCards.h"

#include "review/EditCarries.h"
#include "review/EditorEvents.h"

#include <vector>

namespace app {

void EditedCards::cardTextsChanged(std::span<const deck::CardTextChange> changes) {
    std::vector<review::EditedCard> edited;
    edited.reserve(changes.size());
    for (const deck::CardTextChange& change : changes) {
        edited.push_back({change.questionBefore.view(), change.answerBefore.view(),
                          change.questionAfter.view(), change.answerAfter.view()});
    }
    const core::SharedDeck& deck = *session_.deck();
    review::carryEditedCards(deck.path(), deck.lines(), edited, session_.now(),
                             session_.computer());
}

void EditedCards::cardsMoved(std::span<const deck::CardMove> moves) {
    std::vector<review::MovedCard> cards;
    cards.reserve(moves.size());
    for (const deck::CardMove& move : moves) {
        cards.push_back({move.question.view(), move.answer.view(),
                         move.to == deck::CardMove::To::Learned ? review::CardEventKind::Learned
                         : move.to == deck::CardMove::To::Unlearned
                             ? review::CardEventKind::Unlearned
                             : review::CardEventKind::Deleted});
    }
    review::recordEditorEvents(session_.deck()->path(), cards, session_.now(), session_.computer());
}

} // namespace app
