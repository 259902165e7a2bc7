#include "review/RetentionCost.h"

#include "core/LineList.h"

#include <gtest/gtest.h>

namespace {

// A deck of 300 learned cards with a history (one unlearned card before them, which does not
// count), their memories spread from a day to half a year.
review::Schedule scheduleOfLearnedCards() {
    core::LineList lines;
    lines.append("動物");
    lines.append("1");
    lines.append("12");
    review::Schedule::Kept kept;
    for (int card = 0; card < 301; ++card) {
        lines.append(core::Text("問題" + std::to_string(card)));
        lines.append("答え");
        lines.append("解説");
        review::CardMemory memory;
        if (card > 0) {
            memory.stability = static_cast<float>(1 + card % 180);
            memory.difficulty = static_cast<float>(1 + card % 9);
            memory.lastDay = 1000 - card % 20;
        }
        kept.cards.push_back(memory);
    }
    return review::Schedule(lines, std::move(kept), review::Fsrs());
}

TEST(RetentionCost, AHigherRetentionCostsMoreReviewsAndKeepsMoreInMind) {
    const std::vector<review::RetentionCost> costs =
        review::retentionCosts(scheduleOfLearnedCards(), 1000, review::kDefaultParameters);
    ASSERT_EQ(costs.size(), review::kCostedRetentions.size());
    for (std::size_t i = 0; i < costs.size(); ++i) {
        EXPECT_EQ(costs[i].retention, review::kCostedRetentions[i]);
        EXPECT_GT(costs[i].remembered, 0.5);
        EXPECT_LT(costs[i].remembered, 1.0);
        if (i > 0) {
            EXPECT_GT(costs[i].reviewsPerDay, costs[i - 1].reviewsPerDay);
            EXPECT_GT(costs[i].remembered, costs[i - 1].remembered);
        }
    }
    // At the highest retention a card of this deck comes back about every one to two weeks.
    EXPECT_GT(costs.back().reviewsPerDay, 300.0 / 30);
    EXPECT_LT(costs.back().reviewsPerDay, 300.0 / 3);
}

TEST(RetentionCost, NothingToCostWithoutCardsWithAHistory) {
    core::LineList lines;
    lines.append("動物");
    lines.append("0");
    lines.append("12");
    const review::Schedule empty(lines, review::Schedule::Kept{}, review::Fsrs());
    EXPECT_TRUE(review::retentionCosts(empty, 1000, review::kDefaultParameters).empty());
}

} // namespace
