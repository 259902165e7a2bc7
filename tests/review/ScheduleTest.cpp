#include "review/Schedule.h"

#include "TimeZone.h"
#include "core/DeckLayout.h"
#include "review/IdentityReplay.h"
#include "review/IsoTime.h"

#include <gtest/gtest.h>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace review;

struct Card {
    std::string question;
    std::string answer;
};

core::LineList deckOf(const std::vector<Card>& cards, int unlearned) {
    core::LineList lines;
    lines.append("動物");
    lines.append(core::Text(std::to_string(unlearned)));
    lines.append("12");
    for (const Card& card : cards) {
        lines.append(core::Text(card.question));
        lines.append(core::Text(card.answer));
        lines.append("解説");
    }
    return lines;
}

Seconds at(const char* iso) {
    return parseIsoTime(iso).value();
}

// A merged history as the reader gives it: identities numbered as they come, reviews in the
// order of time.
class HistoryBuilder {
public:
    HistoryBuilder& review(const Card& card, const char* time, Grade grade) {
        const CardIdentity identity = identityOf(card.question, card.answer);
        auto found = std::find(history_.identities.begin(), history_.identities.end(), identity);
        if (found == history_.identities.end())
            found = history_.identities.insert(found, identity);
        const auto number = static_cast<std::uint32_t>(found - history_.identities.begin());
        history_.reviews.push_back({static_cast<std::uint32_t>(at(time)),
                                    number << 3 | static_cast<std::uint32_t>(grade),
                                    history_.reviews.size() + 1});
        return *this;
    }
    HistoryBuilder& carry(const Card& from, const Card& to, const char* time) {
        history_.carries.push_back(
            {at(time), identityOf(from.question, from.answer), identityOf(to.question, to.answer)});
        return *this;
    }
    const MergedHistory& history() const { return history_; }

private:
    MergedHistory history_;
};

// The decks here stand alone in their folders: a card edited outside is found by one side.
constexpr DeckFolder kAlone = DeckFolder::DeckAlone;

const Card kUnlearned = {"未習", "unlearned"};
const Card kCat = {"猫", "cat"};
const Card kDog = {"犬", "dog"};
const Card kFox = {"狐", "fox"};
const Card kOwl = {"梟", "owl"};

class ScheduleTest : public ::testing::Test {
protected:
    // Cat: a first "good" on Jan 5 (stability 2.3, due in 2 days). Dog: "easy" on Jan 5 (8.3,
    // due in 8 days). Fox: "good" on Jan 5, then "again" on Jan 7 after midnight, which is Jan 6's
    // evening, so one day later. The unlearned card was reviewed once too. Owl has no history.
    HistoryBuilder builder = HistoryBuilder()
                                 .review(kCat, "2026-01-05T20:00:00+09:00", Grade::Good)
                                 .review(kDog, "2026-01-05T20:01:00+09:00", Grade::Easy)
                                 .review(kFox, "2026-01-05T20:02:00+09:00", Grade::Good)
                                 .review(kUnlearned, "2026-01-05T20:03:00+09:00", Grade::Good)
                                 .review(kFox, "2026-01-07T01:00:00+09:00", Grade::Again);
    review_testing::TimeZone zone{"Asia/Tokyo"};
};

TEST_F(ScheduleTest, LearnedCardsFallDueMostOverdueFirst) {
    const core::LineList deck = deckOf({kUnlearned, kOwl, kDog, kCat, kFox}, 1);
    Schedule schedule(deck, builder.history(), Fsrs(), kAlone);
    EXPECT_TRUE(schedule.problems().empty());
    EXPECT_EQ(schedule.dueCount(at("2026-01-06T12:00:00+09:00")), 0);
    EXPECT_EQ(schedule.dueCards(at("2026-01-07T03:59:00+09:00")), std::vector<std::int32_t>{});
    // Fox's lapse on Jan 6 left it due on Jan 7, Cat's first review on Jan 5 due on Jan 7.
    EXPECT_EQ(schedule.dueCards(at("2026-01-07T04:00:00+09:00")),
              (std::vector<std::int32_t>{3, 4}));
    EXPECT_EQ(schedule.dueCards(at("2026-02-01T12:00:00+09:00")),
              (std::vector<std::int32_t>{3, 4, 2}));
    EXPECT_EQ(schedule.dueTime(2), at("2026-01-13T04:00:00+09:00"));
    EXPECT_FALSE(schedule.memory(1).known());
    EXPECT_TRUE(schedule.memory(0).known()); // kept for when it is learned again
    EXPECT_EQ(schedule.nextDue(at("2026-01-06T12:00:00+09:00")), at("2026-01-07T04:00:00+09:00"));
    EXPECT_EQ(schedule.nextDue(at("2026-01-07T12:00:00+09:00")), at("2026-01-13T04:00:00+09:00"));
    EXPECT_EQ(schedule.reviewsOnDayOf(at("2026-01-06T03:59:00+09:00")), 4);
    EXPECT_EQ(schedule.reviewsOnDayOf(at("2026-01-06T12:00:00+09:00")), 1);
    EXPECT_EQ(schedule.reviewsOnDayOf(at("2026-01-08T12:00:00+09:00")), 0);
    EXPECT_NEAR(schedule.retrievability(3, at("2026-01-07T12:00:00+09:00")),
                Fsrs().retrievability(2.3065, 2), 1e-6);
    EXPECT_NEAR(schedule.memory(2).stability, 8.2956, 1e-4);
}

TEST_F(ScheduleTest, CardsAreKnownByContentWhereverTheyStand) {
    const core::LineList usual = deckOf({kUnlearned, kOwl, kDog, kCat, kFox}, 1);
    const Schedule reference(usual, builder.history(), Fsrs(), kAlone);
    const std::vector<std::pair<const char*, core::LineList>> decks = {
        {"shuffled", deckOf({kUnlearned, kFox, kCat, kOwl, kDog}, 1)},
        {"sides swapped",
         deckOf({{"unlearned", "未習"}, {"fox", "狐"}, {"cat", "猫"}, {"owl", "梟"}, {"dog", "犬"}},
                1)},
        {"trailing blanks", deckOf({kUnlearned, {"狐 ", "fox\t"}, kCat, kOwl, kDog}, 1)},
        {"memorised", deckOf({kFox, kCat, kOwl, kDog, kUnlearned}, 0)},
    };
    for (const auto& [what, deck] : decks) {
        Schedule schedule(deck, builder.history(), Fsrs(), kAlone);
        EXPECT_TRUE(schedule.problems().empty()) << what;
        for (std::int32_t card = 0; card < schedule.cardCount(); ++card) {
            const auto identity = identityOf(deck.peek(core::deck_layout::questionLine(card)),
                                             deck.peek(core::deck_layout::answerLine(card)));
            for (std::int32_t old = 0; old < reference.cardCount(); ++old) {
                if (identityOf(usual.peek(core::deck_layout::questionLine(old)),
                               usual.peek(core::deck_layout::answerLine(old))) != identity)
                    continue;
                EXPECT_EQ(schedule.memory(card).stability, reference.memory(old).stability)
                    << what << ' ' << card;
                EXPECT_EQ(schedule.memory(card).dueDay, reference.memory(old).dueDay) << what;
            }
        }
    }
}

TEST_F(ScheduleTest, EditedCardsKeepTheirHistoryWhereTheyCanBeRecognised) {
    const Card catEdited = {"猫", "a cat"};        // one side kept, unique in the deck
    const Card dogRewritten = {"犬です", "a dog"}; // both sides changed, carried by the editor
    builder.carry(kDog, dogRewritten, "2026-01-06T10:00:00+09:00");
    const core::LineList deck = deckOf({kUnlearned, catEdited, dogRewritten, kFox}, 1);
    const Schedule schedule(deck, builder.history(), Fsrs(), kAlone);
    EXPECT_TRUE(schedule.problems().empty());
    EXPECT_NEAR(schedule.memory(1).stability, 2.3065, 1e-4);
    EXPECT_NEAR(schedule.memory(2).stability, 8.2956, 1e-4);

    // With the kept side on two cards, which one was edited cannot be told: the reviews stay in
    // the history and are reported, and neither card takes them.
    const core::LineList ambiguous =
        deckOf({kUnlearned, catEdited, {"猫", "the cat"}, dogRewritten, kFox}, 1);
    const Schedule unsure(ambiguous, builder.history(), Fsrs(), kAlone);
    EXPECT_FALSE(unsure.memory(1).known());
    EXPECT_FALSE(unsure.memory(2).known());
    ASSERT_EQ(unsure.problems().size(), 1u);
    EXPECT_EQ(unsure.problems()[0],
              "このデッキにないカード 1 枚の復習 1 回は数えません（履歴には残してあります）");
}

TEST_F(ScheduleTest, FollowsNewReviewsAndMoves) {
    const core::LineList deck = deckOf({kUnlearned, kOwl, kDog, kCat, kFox}, 1);
    Schedule schedule(deck, builder.history(), Fsrs(), kAlone);
    const Seconds now = at("2026-01-07T20:00:00+09:00");
    schedule.record(3, now, Grade::Good);
    EXPECT_EQ(schedule.dueCards(now), std::vector<std::int32_t>{4});
    EXPECT_EQ(schedule.reviewsOnDayOf(now), 1);
    EXPECT_GT(schedule.memory(3).stability, 2.3065);

    // Fox forgotten: it goes back behind the unlearned card and the count rises.
    schedule.moveCard(4, 1);
    schedule.setUnlearnedCount(2);
    EXPECT_TRUE(schedule.memory(1).known());
    EXPECT_FALSE(schedule.memory(2).known()); // Owl, one further on
    EXPECT_EQ(schedule.dueCards(now), std::vector<std::int32_t>{});
    schedule.moveCard(1, 4);
    EXPECT_FALSE(schedule.memory(1).known());
    EXPECT_TRUE(schedule.memory(4).known());
    EXPECT_THROW(schedule.record(5, now, Grade::Good), core::EStringListError);
    EXPECT_THROW(schedule.moveCard(0, 5), core::EStringListError);
}

TEST_F(ScheduleTest, TheCountLineIsReadAsTheDrillReadsIt) {
    core::LineList cutShort = deckOf({kCat, kDog}, 0);
    cutShort.remove(cutShort.count() - 1);
    const std::vector<std::tuple<const char*, core::LineList, std::int32_t, std::int32_t>> decks = {
        {"no lines", core::LineList(), 0, 0},
        {"no cards", deckOf({}, 0), 0, 0},
        {"count above the cards", deckOf({kCat}, 5), 1, 0},
        {"negative count", deckOf({kCat}, -3), 0, 1},
        {"last card cut short", cutShort, 0, 1},
    };
    for (const auto& [what, deck, unlearned, due] : decks) {
        Schedule schedule(deck, builder.history(), Fsrs(), kAlone);
        EXPECT_EQ(schedule.unlearnedCount(), unlearned) << what;
        EXPECT_EQ(schedule.dueCount(at("2027-01-01T00:00:00Z")), due) << what;
    }
}

} // namespace

namespace {

// Enough reviews for the replays to share the cards out between threads.
TEST(ScheduleReplayTest, ManyReviewsGiveWhatOneReviewAfterAnotherGives) {
    const review_testing::TimeZone zone{"Asia/Tokyo"};
    constexpr int kCards = 300;
    constexpr int kReviews = 150'000;
    std::vector<Card> cards;
    for (int card = 0; card < kCards; ++card)
        cards.push_back({"問" + std::to_string(card), "answer " + std::to_string(card)});
    const core::LineList lines = deckOf(cards, 0);
    // Identities numbered otherwise than the deck's cards stand.
    MergedHistory history;
    for (int number = 0; number < kCards; ++number)
        history.identities.push_back(
            identityOf(cards[kCards - 1 - number].question, cards[kCards - 1 - number].answer));
    const Fsrs fsrs;
    std::vector<CardMemory> expected(kCards);
    ReviewDays expectedDays;
    DayClock clock;
    for (int i = 0; i < kReviews; ++i) {
        const auto number = static_cast<std::uint32_t>((i * 7919 + i / 997) % kCards);
        const auto grade = static_cast<Grade>(1 + i * 31 % 7 % 4);
        const auto time = static_cast<std::uint32_t>(at("2025-01-01T00:00:00Z") + i * 7001);
        history.reviews.push_back(
            {time, number << 3 | static_cast<std::uint32_t>(grade), std::uint64_t(i) + 1, 900});
        CardMemory& memory = expected[kCards - 1 - number];
        const std::int32_t day = clock.dayOf(time);
        expectedDays.add(day, grade, 900,
                         memory.known() ? std::optional(day - memory.lastDay) : std::nullopt);
        applyReview(fsrs, memory, time, day, grade);
        memory.dueDay = memory.lastDay + fsrs.intervalDays(memory.stability);
    }
    const auto same = [](const CardMemory& a, const CardMemory& b) {
        return a.stability == b.stability && a.difficulty == b.difficulty &&
               a.lastReview == b.lastReview && a.lastDay == b.lastDay;
    };

    const Schedule schedule(lines, history, fsrs, kAlone);
    for (int card = 0; card < kCards; ++card) {
        EXPECT_TRUE(same(schedule.memory(card), expected[card])) << card;
        EXPECT_EQ(schedule.memory(card).dueDay, expected[card].dueDay) << card;
    }
    const ReplayedHistory replayed = replayByIdentity(history, fsrs);
    for (int number = 0; number < kCards; ++number)
        EXPECT_TRUE(same(replayed.memories[number].memory, expected[kCards - 1 - number]));
    ASSERT_EQ(replayed.days.firstDay, expectedDays.firstDay);
    ASSERT_EQ(replayed.days.days.size(), expectedDays.days.size());
    for (std::size_t day = 0; day < expectedDays.days.size(); ++day) {
        const DayReviews& got = replayed.days.days[day];
        const DayReviews& want = expectedDays.days[day];
        EXPECT_TRUE(got.byGrade == want.byGrade && got.mature == want.mature &&
                    got.matureRemembered == want.matureRemembered &&
                    got.milliseconds == want.milliseconds)
            << day;
        EXPECT_EQ(replayed.reviewsPerDay[day], static_cast<std::int32_t>(want.total())) << day;
    }
}

} // namespace
