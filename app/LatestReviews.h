#pragma once

#include "review/CardIdentity.h"
#include "review/History.h"
#include "review/IdentityTable.h"

#include <optional>
#include <span>
#include <vector>

namespace app {

// What the history last did to each of a few card texts: the last review or move in the deck
// editor (whether it left the card learned), and the last deletion in the editor. What decides
// whether a card the two sides of a merge disagree on is learned, and whether a card one side
// lacks was deleted there. A merge asks about the cards it must decide only, so a history of ten
// million reviews is looked through once, with no table of every card.
class LatestReviews {
public:
    struct Last {
        review::Seconds time = 0;
        // A lapse (もう一度) or a move to the unlearned cards leaves it unlearned; a grade or a
        // move to the learned cards, learned.
        bool learned = true;

        // Of two in the same second, the one that unlearns: a lapse is not to be missed, and the
        // choice must not hang on the order the files were read in.
        bool laterThan(const Last& other) const {
            return time > other.time || (time == other.time && !learned && other.learned);
        }
    };
    struct Of {
        std::optional<Last> last;
        review::Seconds deleted = 0; // 0 where the editor never deleted it
    };

    LatestReviews(const review::MergedHistory& history,
                  std::span<const review::CardIdentity> wanted);

    // Nothing known for a card the history has nothing of, or that was not asked about.
    Of of(const review::CardIdentity& card) const;

private:
    void take(std::int32_t number, Last last);

    review::IdentityTable numbers_;
    std::vector<Of> of_;
};

} // namespace app
