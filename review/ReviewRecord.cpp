#include "ReviewRecord.h"

namespace review {

HistoryRecord recordReview(const std::filesystem::path& deck, const std::string& computer,
                           const Review& review) {
    return recordInHistory(deck, computer, formatLine(review));
}

} // namespace review
