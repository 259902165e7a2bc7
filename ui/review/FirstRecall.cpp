#include "FirstRecall.h"

#include "review/CardIdentity.h"
#include "review/History.h"
#include "review/HistoryAppend.h"
#include "review/HistoryLine.h"
#include "review/Schedule.h"

namespace ui {

void recordFirstRecall(const core::SharedDeck& deck, review::Seconds time,
                       const std::string& computer) {
    const core::LineList& lines = deck.lines();
    if (deck.path().empty() || review::cardCountOf(lines) == 0)
        return;
    // The drill appends the card's three lines to the very end, whatever stood after the cards.
    const std::int32_t last = lines.count() - 3;
    review::Review recall;
    recall.time = time;
    recall.card = review::identityOf(lines.peek(last), lines.peek(last + 1));
    recall.grade = review::Grade::Good;
    recall.id = review::randomReviewId();
    review::appendHistoryLine(review::historyFileOf(deck.path(), computer),
                              review::formatLine(recall));
}

} // namespace ui
