#include "HistoryUnion.h"

namespace app {

void addHistory(review::MergedHistory& into, const review::MergedHistory& other) {
    const auto offset = static_cast<std::uint32_t>(into.identities.size());
    into.identities.insert(into.identities.end(), other.identities.begin(), other.identities.end());
    for (review::MergedHistory::Entry entry : other.reviews) {
        // The identity's number sits above the grade's three bits.
        entry.identityAndGrade += offset << 3;
        into.reviews.push_back(entry);
    }
    into.carries.insert(into.carries.end(), other.carries.begin(), other.carries.end());
    into.problems.insert(into.problems.end(), other.problems.begin(), other.problems.end());
}

} // namespace app
