#include "TimeZone.h"
#include "core/Decimal.h"
#include "core/DeckLayout.h"
#include "core/Errors.h"
#include "review/Schedule.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace review;

constexpr std::int32_t kCountLine = core::deck_layout::kCountLine;

std::int32_t firstLineOf(std::int32_t card) {
    return core::deck_layout::firstLineOfCard(card);
}

// A deck and its merged history changed together as the drill and the review change them, with
// a schedule kept up to date one change at a time beside them.
class DeckWithHistory {
public:
    DeckWithHistory(std::int32_t cards, std::int32_t unlearned, std::mt19937& random)
        : random_(random) {
        lines_.append("単語");
        lines_.append(core::Text(core::formatDecimal(unlearned)));
        lines_.append("12");
        for (std::int32_t card = 0; card < cards; ++card) {
            lines_.append(core::Text("問" + std::to_string(card)));
            lines_.append(core::Text("answer " + std::to_string(card)));
            lines_.append("解説");
        }
    }

    // Reviews before the schedule is first built, for any card (unlearned ones keep theirs).
    void reviewAnyCard() {
        const std::int32_t card = pick(0, cardCountOf(lines_) - 1);
        addReview(card, randomGrade());
    }

    void build() { kept_.emplace(lines_, history_, fsrs_, DeckFolder::DeckAlone); }

    // A grade in the review: "again" sends the card back behind the unlearned ones.
    void grade() {
        const std::int32_t unlearned = kept_->unlearnedCount();
        if (unlearned == cardCountOf(lines_))
            return;
        const std::int32_t card = pick(unlearned, cardCountOf(lines_) - 1);
        const Grade grade = randomGrade();
        kept_->record(card, addReview(card, grade), grade);
        if (grade != Grade::Again)
            return;
        lines_.move(firstLineOf(card), 3, firstLineOf(unlearned));
        lines_.put(kCountLine, core::Text(core::formatDecimal(unlearned + 1)));
        kept_->moveCard(card, unlearned);
        kept_->setUnlearnedCount(unlearned + 1);
    }

    // The drill's 記憶完了.
    void firstRecall() {
        const std::int32_t unlearned = kept_->unlearnedCount();
        if (unlearned == 0)
            return;
        const std::int32_t card = pick(0, unlearned - 1);
        lines_.move(firstLineOf(card), 3, lines_.count() - 3);
        lines_.put(kCountLine, core::Text(core::formatDecimal(unlearned - 1)));
        kept_->recordFirstRecall(card, addReview(cardCountOf(lines_) - 1, Grade::Good));
    }

    void expectKeptEqualsFreshReplay() const {
        const Schedule fresh(lines_, history_, fsrs_, DeckFolder::DeckAlone);
        ASSERT_EQ(kept_->cardCount(), fresh.cardCount());
        EXPECT_EQ(kept_->unlearnedCount(), fresh.unlearnedCount());
        EXPECT_EQ(kept_->firstCountedDay(), fresh.firstCountedDay());
        EXPECT_EQ(kept_->reviewsPerDay(), fresh.reviewsPerDay());
        for (std::int32_t card = 0; card < fresh.cardCount(); ++card) {
            const CardMemory& kept = kept_->memory(card);
            const CardMemory& replayed = fresh.memory(card);
            EXPECT_EQ(kept.stability, replayed.stability) << "card " << card;
            EXPECT_EQ(kept.difficulty, replayed.difficulty) << "card " << card;
            EXPECT_EQ(kept.lastReview, replayed.lastReview) << "card " << card;
            EXPECT_EQ(kept.lastDay, replayed.lastDay) << "card " << card;
            EXPECT_EQ(kept.dueDay, replayed.dueDay) << "card " << card;
        }
    }

private:
    std::int32_t pick(std::int32_t low, std::int32_t high) {
        return std::uniform_int_distribution<std::int32_t>(low, high)(random_);
    }
    Grade randomGrade() { return static_cast<Grade>(pick(1, 4)); }

    // Reviews come later and later, from minutes to days apart, so some share a day.
    Seconds addReview(std::int32_t card, Grade grade) {
        now_ += pick(60, 4 * 86400);
        const CardIdentity identity =
            identityOf(lines_.peek(firstLineOf(card)), lines_.peek(firstLineOf(card) + 1));
        auto found = std::find(history_.identities.begin(), history_.identities.end(), identity);
        if (found == history_.identities.end())
            found = history_.identities.insert(found, identity);
        const auto number = static_cast<std::uint32_t>(found - history_.identities.begin());
        history_.reviews.push_back({static_cast<std::uint32_t>(now_),
                                    number << 3 | static_cast<std::uint32_t>(grade),
                                    history_.reviews.size() + 1});
        return now_;
    }

    std::mt19937& random_;
    core::LineList lines_;
    MergedHistory history_;
    Fsrs fsrs_;
    Seconds now_ = 1767600000; // early January 2026
    std::optional<Schedule> kept_;
};

TEST(ScheduleIncrementalTest, GradesAndFirstRecallsKeepTheScheduleAFreshReplayBuilds) {
    const review_testing::TimeZone zone("Asia/Tokyo");
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        DeckWithHistory deck(12, 6, random);
        for (int i = 0; i < 15; ++i)
            deck.reviewAnyCard();
        deck.build();
        for (int step = 0; step < 40; ++step) {
            if (random() % 3 == 0)
                deck.firstRecall();
            else
                deck.grade();
        }
        deck.expectKeptEqualsFreshReplay();
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(ScheduleIncrementalTest, AFirstRecallOfALearnedCardIsRefused) {
    core::LineList lines;
    lines.append("単語");
    lines.append("1");
    lines.append("12");
    for (const char* word : {"a", "b", "c", "d", "e", "f"})
        lines.append(word);
    Schedule schedule(lines, MergedHistory{}, Fsrs(), DeckFolder::DeckAlone);
    EXPECT_THROW(schedule.recordFirstRecall(1, 1767600000), core::EStringListError);
    EXPECT_THROW(schedule.recordFirstRecall(-1, 1767600000), core::EStringListError);
    EXPECT_EQ(schedule.unlearnedCount(), 1);
}

} // namespace
