#include "FirstRecall.h"

#include "core/Errors.h"
#include "drill/Drill.h"
#include "review/CardIdentity.h"
#include "review/ReviewRecord.h"
#include "review/Schedule.h"

namespace app {

std::optional<review::Seconds> recordFirstRecall(const Session& session) {
    const core::SharedDeck& deck = *session.deck();
    const core::LineList& lines = deck.lines();
    if (deck.path().empty() || review::cardCountOf(lines) == 0)
        return std::nullopt;
    const std::int32_t first = drill::Drill::memorisedCardLine(lines);
    review::Review recall;
    recall.time = session.now();
    recall.card = review::identityOf(lines.peek(first), lines.peek(first + 1));
    recall.grade = review::Grade::Good;
    recall.id = review::randomReviewId();
    try {
        review::recordReview(deck.path(), session.computer(), recall);
        return recall.time;
    } catch (const core::Exception&) {
        return std::nullopt;
    }
}

} // namespace app
