#include "review/Statistics.h"

#include "TemporaryFolder.h"
#include "TimeZone.h"
#include "core/DeckLayout.h"
#include "review/HistoryAppend.h"
#include "review/HistoryLine.h"
#include "review/IsoTime.h"
#include "review/StatisticsPresenter.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace review;
using testing_support::TemporaryFolder;

struct Reviewed {
    std::int32_t card;
    const char* time;
    Grade grade = Grade::Good;
    std::uint32_t milliseconds = 0;
};

// A deck of four cards (the first unlearned) with its history in a folder of its own.
class StatisticsFixture {
public:
    explicit StatisticsFixture(const std::vector<Reviewed>& reviews, int unlearned = 1) {
        deck.append("動物");
        deck.append(core::Text(std::to_string(unlearned)));
        deck.append("12");
        for (const char* word : {"cat", "dog", "fox", "owl"}) {
            deck.append(core::Text(std::string("「") + word + "」"));
            deck.append(word);
            deck.append("");
        }
        for (const Reviewed& reviewed : reviews)
            add(reviewed);
    }

    void add(const Reviewed& reviewed) {
        Review line;
        line.time = parseIsoTime(reviewed.time).value();
        line.card = identityOf(deck.peek(core::deck_layout::questionLine(reviewed.card)),
                               deck.peek(core::deck_layout::answerLine(reviewed.card)));
        line.grade = reviewed.grade;
        line.answerMilliseconds = reviewed.milliseconds;
        line.id = ++lastId_;
        appendHistoryLine(historyFileOf(folder / "deck.dat", "here"), formatLine(line));
    }

    Statistics at(const char* now) {
        std::vector<std::string> problems;
        Statistics statistics = readStatistics(deck, folder / "deck.dat", parseIsoTime(now).value(),
                                               folder / "cache", 0.9, problems);
        EXPECT_TRUE(problems.empty());
        return statistics;
    }

    TemporaryFolder folder;
    core::LineList deck;

private:
    std::uint64_t lastId_ = 0;
};

// The review's day runs from 4 a.m. to 4 a.m.; a change of clock moves neither end.
struct DaysCase {
    const char* name;
    const char* zone;
    std::vector<Reviewed> reviews;
    const char* now;
    std::uint32_t today;
    std::uint32_t yesterday;
    std::int32_t daysStudied;
    std::int32_t currentRun;
    std::int32_t longestRun;
};

TEST(StatisticsTest, CountsDaysByTheReviewsDayBoundary) {
    const std::vector<Reviewed> tokyo = {{1, "2026-03-01T23:00:00+09:00"},
                                         {2, "2026-03-02T03:59:59+09:00"},
                                         {1, "2026-03-02T04:00:00+09:00"}};
    const DaysCase cases[] = {
        {"before 4 a.m. is the evening before", "Asia/Tokyo", tokyo, "2026-03-02T12:00:00+09:00", 1,
         2, 2, 2, 2},
        {"today runs until 4 a.m.", "Asia/Tokyo", tokyo, "2026-03-03T03:00:00+09:00", 1, 2, 2, 2,
         2},
        {"a run goes on while today may still come", "Asia/Tokyo", tokyo,
         "2026-03-03T05:00:00+09:00", 0, 1, 2, 2, 2},
        {"a day missed ends the run", "Asia/Tokyo", tokyo, "2026-03-04T05:00:00+09:00", 0, 0, 2, 0,
         2},
        {"spring forward: 3:30 is still the night before",
         "America/New_York",
         {{1, "2026-03-06T20:00:00-05:00"},
          {1, "2026-03-08T03:30:00-04:00"},
          {2, "2026-03-08T04:00:00-04:00"}},
         "2026-03-08T23:00:00-04:00",
         1,
         1,
         3,
         3,
         3},
        {"fall back: the hour that comes twice is the night before both times",
         "Europe/London",
         {{1, "2026-10-25T01:30:00+01:00"},
          {2, "2026-10-25T01:30:00+00:00"},
          {3, "2026-10-25T03:59:00+00:00"},
          {1, "2026-10-25T04:00:00+00:00"}},
         "2026-10-26T03:00:00+00:00",
         1,
         3,
         2,
         2,
         2},
        {"a gap of a day between runs",
         "Asia/Tokyo",
         {{1, "2026-05-01T20:00:00+09:00"},
          {1, "2026-05-02T20:00:00+09:00"},
          {1, "2026-05-03T20:00:00+09:00"},
          {2, "2026-05-05T20:00:00+09:00"}},
         "2026-05-05T21:00:00+09:00",
         1,
         0,
         4,
         1,
         3},
    };
    for (const DaysCase& c : cases) {
        SCOPED_TRACE(c.name);
        review_testing::TimeZone zone(c.zone);
        StatisticsFixture fixture(c.reviews);
        const Statistics statistics = fixture.at(c.now);
        ASSERT_EQ(statistics.yearReviews.size(), 365u);
        EXPECT_EQ(statistics.yearReviews.back(), c.today);
        EXPECT_EQ(statistics.reviewsToday, c.today);
        EXPECT_EQ(statistics.yearReviews[363], c.yesterday);
        EXPECT_EQ(statistics.daysStudied, c.daysStudied);
        EXPECT_EQ(statistics.currentRun, c.currentRun);
        EXPECT_EQ(statistics.longestRun, c.longestRun);
    }
}

// Only reviews of cards last seen 21 days or more before count, in the window they fall in.
TEST(StatisticsTest, TrueRetentionCountsReviewsAfterThreeWeeksOrMore) {
    review_testing::TimeZone zone("Asia/Tokyo");
    StatisticsFixture fixture({
        {3, "2025-06-01T20:00:00+09:00"},
        {3, "2025-07-01T20:00:00+09:00", Grade::Hard}, // 30 days: a year's, remembered
        {1, "2026-01-01T20:00:00+09:00"},
        {2, "2026-01-01T20:00:00+09:00"},
        {3, "2026-01-01T20:00:00+09:00"},
        {1, "2026-01-22T20:00:00+09:00", Grade::Good},  // 21 days: remembered
        {2, "2026-01-21T20:00:00+09:00", Grade::Again}, // 20 days: too soon to count
        {3, "2026-01-30T20:00:00+09:00", Grade::Again}, // 29 days: forgotten
    });
    const Statistics statistics = fixture.at("2026-02-10T12:00:00+09:00");
    EXPECT_EQ(statistics.monthRetention.reviews, 2u);
    EXPECT_EQ(statistics.monthRetention.remembered, 1u);
    EXPECT_DOUBLE_EQ(statistics.monthRetention.share().value(), 0.5);
    // Fox's review on Jan 1 came half a year after the one before: remembered too.
    EXPECT_EQ(statistics.yearRetention.reviews, 4u);
    EXPECT_EQ(statistics.yearRetention.remembered, 3u);
    EXPECT_DOUBLE_EQ(statistics.desiredRetention, 0.9);
    // The month's bars by grade: Jan 21 (20 days back) had one "again", Jan 30 another.
    ASSERT_EQ(statistics.monthByGrade.size(), 30u);
    EXPECT_EQ(statistics.monthByGrade[29 - 20], (std::array<std::uint32_t, 4>{1, 0, 0, 0}));
    EXPECT_EQ(statistics.monthByGrade[29 - 19], (std::array<std::uint32_t, 4>{0, 0, 1, 0}));

    const Statistics later = fixture.at("2027-01-20T12:00:00+09:00");
    EXPECT_FALSE(later.monthRetention.share());
    EXPECT_EQ(later.yearRetention.reviews, 2u);
}

TEST(StatisticsTest, CountsTheCardsAndTodaysWork) {
    review_testing::TimeZone zone("Asia/Tokyo");
    StatisticsFixture fixture({
        {0, "2026-01-01T20:00:00+09:00"},                      // unlearned: never due
        {1, "2026-01-01T20:00:00+09:00", Grade::Good},         // due Jan 3: overdue today
        {2, "2026-01-05T20:00:00+09:00", Grade::Easy, 65'000}, // due in 8 days
        {3, "2026-01-05T21:00:00+09:00", Grade::Again, 4'500}, // due tomorrow
        {3, "2026-01-06T01:00:00+09:00", Grade::Good, 1'000},  // still Jan 5
    });
    const Statistics statistics = fixture.at("2026-01-05T22:00:00+09:00");
    EXPECT_EQ(statistics.unlearned, 1);
    EXPECT_EQ(statistics.learned, 3);
    EXPECT_EQ(statistics.dueToday, 1);
    EXPECT_EQ(statistics.duePerDay[0], 1u);
    EXPECT_EQ(statistics.duePerDay[1], 1u);
    EXPECT_EQ(statistics.duePerDay[8], 1u);
    EXPECT_EQ(statistics.cardsReviewedToday, 2);
    EXPECT_EQ(statistics.reviewsToday, 3u);
    EXPECT_EQ(statistics.millisecondsToday, 70'500u);
}

// The figures come from the kept replay: opened again, and after a review appended, they stay
// what reading the whole history gives.
TEST(StatisticsTest, TheCacheKeepsAndUpdatesTheDays) {
    review_testing::TimeZone zone("Asia/Tokyo");
    StatisticsFixture fixture({{1, "2026-01-01T20:00:00+09:00", Grade::Good, 2'000},
                               {1, "2026-01-25T20:00:00+09:00", Grade::Hard, 3'000}});
    const char* now = "2026-02-01T12:00:00+09:00";
    EXPECT_EQ(fixture.at(now).yearRetention.reviews, 1u);
    const Statistics kept = fixture.at(now);
    EXPECT_EQ(kept.yearRetention.reviews, 1u);
    EXPECT_EQ(kept.daysStudied, 2);
    fixture.add({1, "2026-02-01T10:00:00+09:00", Grade::Again, 7'000});
    fixture.add({2, "2026-02-01T11:00:00+09:00", Grade::Easy, 1'000});
    const Statistics grown = fixture.at(now);
    EXPECT_EQ(grown.reviewsToday, 2u);
    EXPECT_EQ(grown.millisecondsToday, 8'000u);
    EXPECT_EQ(grown.monthByGrade.back(), (std::array<std::uint32_t, 4>{1, 0, 0, 1}));
    std::filesystem::remove_all(fixture.folder / "cache");
    const Statistics scratch = fixture.at(now);
    EXPECT_EQ(scratch.yearReviews, grown.yearReviews);
    EXPECT_EQ(scratch.monthByGrade, grown.monthByGrade);
    EXPECT_EQ(scratch.millisecondsToday, grown.millisecondsToday);
}

TEST(StatisticsPresenterTest, NamesEachDayAndShadesByTheBusiestDay) {
    review_testing::TimeZone zone("Asia/Tokyo");
    StatisticsFixture fixture({{1, "2026-12-02T20:00:00+09:00", Grade::Again},
                               {1, "2026-12-03T20:00:00+09:00", Grade::Good},
                               {2, "2026-12-03T20:00:00+09:00", Grade::Hard},
                               {3, "2026-12-03T20:00:00+09:00", Grade::Good},
                               {2, "2026-12-03T20:01:00+09:00", Grade::Good}});
    const StatisticsView view = presentStatistics(fixture.at("2026-12-03T23:00:00+09:00"));
    EXPECT_TRUE(view.emptyMessage.empty());
    ASSERT_EQ(view.calendar.size(), 365u);
    EXPECT_EQ(view.calendar.back().tip, "2026年12月3日（木）: 復習 4 回");
    EXPECT_EQ(view.calendar.back().shade, 4);
    EXPECT_EQ(view.calendar[363].shade, 1);
    EXPECT_EQ(view.calendar[362].tip, "2026年12月1日（火）: 復習なし");
    EXPECT_EQ(view.calendar[0].shade, 0);
    // Dec 4, 2025 was a Thursday.
    EXPECT_EQ(view.firstWeekday, 4);
    EXPECT_EQ(view.gradeBars.back().tip,
              "2026年12月3日（木）: 復習 4 回（もう一度 0、難しい 1、正解 3、簡単 0）");
    EXPECT_EQ(view.gradeBars.front().label, "11/4");
    EXPECT_EQ(view.dueBars.size(), 30u);
    EXPECT_NE(view.retention.find("過去 1 か月: まだ数える復習がありません"), std::string::npos);
    // One word for the retention, as the review's menu has it.
    EXPECT_NE(view.retention.find("本当の記憶率"), std::string::npos);
    EXPECT_NE(view.retention.find("目標の記憶率: 90.0%"), std::string::npos);
    EXPECT_EQ(view.retention.find("定着率"), std::string::npos);
    EXPECT_NE(view.counts.find("今日復習したカード: 3 枚（4 回）"), std::string::npos);
}

TEST(StatisticsPresenterTest, AnEmptyHistoryIsASentenceNotEmptyCharts) {
    StatisticsFixture fixture({});
    const StatisticsView view = presentStatistics(fixture.at("2026-12-03T23:00:00+09:00"));
    EXPECT_NE(view.emptyMessage.find("まだ復習の記録がありません"), std::string::npos);
    EXPECT_TRUE(view.calendar.empty());
    EXPECT_TRUE(view.gradeBars.empty());
    EXPECT_NE(view.counts.find("覚えた: 3 枚"), std::string::npos);
}

TEST(StatisticsPresenterTest, NoDeckAsksForOneAndAnUnsavedDeckForASave) {
    const StatisticsView none = presentNoDeck();
    EXPECT_NE(none.emptyMessage.find("「読込」（Ctrl+L）"), std::string::npos);
    EXPECT_EQ(none.emptyMessage.find("保存"), std::string::npos);
    EXPECT_NE(presentUnsavedDeck().emptyMessage.find("保存されていない"), std::string::npos);
}

TEST(StatisticsPresenterTest, TheHistorysProblemsStayASentenceEach) {
    StatisticsFixture fixture({});
    const std::vector<std::string> problems = {"一つ目の問題です。", "二つ目の問題です。"};
    EXPECT_EQ(presentStatistics(fixture.at("2026-12-03T23:00:00+09:00"), problems).problems,
              problems);
}

} // namespace
