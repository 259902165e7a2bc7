// How the review and the statistics follow what other windows do to the deck: a change explained
// at once only while it is the one not yet followed, and never left unread, so today's count
// never falls behind what a fresh reading (the statistics, pelnaro-deck stats) counts.

#include "app/EditsToSettle.h"

#include <gtest/gtest.h>

namespace {

using Follow = app::EditsToSettle::Follow;

struct ExplainedCase {
    const char* name;
    // Other windows' changes heard before the explanation.
    int editsHeard;
    // Whether the queued settling came round between them and the explanation.
    bool settledBefore;
    int changesToLines;
    Follow follow;
    // Whether the settling still to come reads afresh.
    bool settlingReads;
};

TEST(EditsToSettleTest, AnExplainedChangeIsFollowedOnceAndNeverLost) {
    const ExplainedCase cases[] = {
        {"a 記憶完了's move, then its recall", 1, false, 1, Follow::AtOnce, false},
        {"a 記憶完了 whose move was read before its recall was written", 1, true, 1,
         Follow::ReadAfresh, false},
        {"a 記憶完了 after an editor's change", 2, false, 1, Follow::Settling, true},
        {"a forgotten card's move, then its grade", 1, false, 1, Follow::AtOnce, false},
        {"a grade that left the deck alone", 0, false, 0, Follow::AtOnce, false},
        {"a grade after an editor's change", 1, false, 0, Follow::Settling, true},
    };
    for (const ExplainedCase& test : cases) {
        app::EditsToSettle edits;
        int queued = 0;
        for (int edit = 0; edit < test.editsHeard; ++edit)
            queued += edits.edited() ? 1 : 0;
        EXPECT_EQ(queued, test.editsHeard > 0 ? 1 : 0) << test.name;
        if (test.settledBefore) {
            EXPECT_TRUE(edits.settle()) << test.name;
        }
        EXPECT_EQ(edits.explained(test.changesToLines), test.follow) << test.name;
        EXPECT_EQ(edits.settle(), test.settlingReads) << test.name;
    }
}

TEST(EditsToSettleTest, AFreshReadingTakesEveryChangeSoFar) {
    app::EditsToSettle edits;
    EXPECT_TRUE(edits.edited());
    EXPECT_FALSE(edits.edited());
    edits.readingAfresh();
    EXPECT_FALSE(edits.settle());
    EXPECT_TRUE(edits.edited()) << "the next change queues a settling again";
}

} // namespace
