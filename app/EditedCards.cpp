#include "EditedCards.h"

#include "review/EditCarries.h"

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

} // namespace app
