#include "FirstRecall.h"

#include "core/Errors.h"
#include "review/CardIdentity.h"
#include "review/History.h"
#include "review/HistoryLine.h"
#include "review/HistoryRecording.h"
#include "review/Schedule.h"

namespace ui {

bool recordFirstRecall(const core::SharedDeck& deck, review::Seconds time,
                       const std::string& computer) {
    const core::LineList& lines = deck.lines();
    if (deck.path().empty() || review::cardCountOf(lines) == 0)
        return false;
    // The drill appends the card's three lines to the very end, whatever stood after the cards.
    const std::int32_t last = lines.count() - 3;
    review::Review recall;
    recall.time = time;
    recall.card = review::identityOf(lines.peek(last), lines.peek(last + 1));
    recall.grade = review::Grade::Good;
    recall.id = review::randomReviewId();
    // The drill's command as designed shows no box of the review's: where neither the deck's
    // folder nor the learner's own can take the line, the card stays learned in the deck and
    // is scheduled from its first review instead.
    try {
        review::recordInHistory(deck.path(), computer, review::formatLine(recall));
        return true;
    } catch (const core::Exception&) {
        return false;
    }
}

} // namespace ui
