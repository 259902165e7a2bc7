#include "StatisticsPresenter.h"

#include "StatisticsText.h"

#include <algorithm>

namespace review {

namespace {

std::string count(std::uint64_t value) {
    return std::to_string(value);
}

int shadeOf(std::uint32_t reviews, std::uint32_t busiest) {
    if (reviews == 0 || busiest == 0)
        return 0;
    // The busiest day takes the darkest shade, any review at least the lightest.
    return static_cast<int>(
        (static_cast<std::uint64_t>(reviews) * StatisticsView::kShades + busiest - 1) / busiest);
}

std::string shortDate(std::int32_t day) {
    int year = 0, month = 0, dayOfMonth = 0;
    dateOfDayNumber(day, year, month, dayOfMonth);
    return std::to_string(month) + "/" + std::to_string(dayOfMonth);
}

// Every week's first day is named under the bars, so the axis reads like a calendar.
std::string barLabel(std::int32_t day, std::int32_t firstDay) {
    return day == firstDay || weekdayOf(day) == 1 ? shortDate(day) : std::string();
}

void presentCalendar(StatisticsView& view, const Statistics& statistics) {
    const std::uint32_t busiest =
        *std::max_element(statistics.yearReviews.begin(), statistics.yearReviews.end());
    view.firstWeekday = weekdayOf(statistics.yearFirstDay());
    for (std::size_t i = 0; i < statistics.yearReviews.size(); ++i) {
        const std::int32_t day = statistics.yearFirstDay() + static_cast<std::int32_t>(i);
        const std::uint32_t reviews = statistics.yearReviews[i];
        int year = 0, month = 0, dayOfMonth = 0;
        dateOfDayNumber(day, year, month, dayOfMonth);
        if (dayOfMonth == 1)
            view.months.push_back({i, std::to_string(month) + "月"});
        view.calendar.push_back(
            {reviews, shadeOf(reviews, busiest),
             japaneseDate(day) + ": " +
                 (reviews == 0 ? "復習なし" : "復習 " + count(reviews) + " 回")});
    }
    view.runs = "過去 1 年に学習した日: " + count(statistics.daysStudied) +
                " 日　　最長の連続: " + count(statistics.longestRun) +
                " 日　　現在の連続: " + count(statistics.currentRun) + " 日";
}

void presentGrades(StatisticsView& view, const Statistics& statistics) {
    for (std::size_t i = 0; i < kGradeNames.size(); ++i)
        view.gradeNames[i] = kGradeNames[i];
    for (std::size_t i = 0; i < statistics.monthByGrade.size(); ++i) {
        const std::int32_t day = statistics.monthFirstDay() + static_cast<std::int32_t>(i);
        const auto& grades = statistics.monthByGrade[i];
        DayBar bar;
        bar.parts.assign(grades.begin(), grades.end());
        bar.label = barLabel(day, statistics.monthFirstDay());
        const std::uint64_t total = grades[0] + grades[1] + grades[2] + grades[3];
        bar.tip = japaneseDate(day) + ": 復習 " + count(total) + " 回";
        if (total > 0) {
            bar.tip += "（";
            for (std::size_t grade = 0; grade < grades.size(); ++grade)
                bar.tip += (grade == 0 ? "" : "、") + std::string(kGradeNames[grade]) + " " +
                           count(grades[grade]);
            bar.tip += "）";
        }
        view.gradeBars.push_back(std::move(bar));
    }
}

void presentDue(StatisticsView& view, const Statistics& statistics) {
    for (std::size_t i = 0; i < statistics.duePerDay.size(); ++i) {
        const std::int32_t day = statistics.today + static_cast<std::int32_t>(i);
        DayBar bar;
        bar.parts = {statistics.duePerDay[i]};
        bar.label = barLabel(day, statistics.today);
        bar.tip = japaneseDate(day) + ": 復習の時期が来るカード " + count(statistics.duePerDay[i]) +
                  " 枚" + (i == 0 ? "（期日を過ぎたものを含む）" : "");
        view.dueBars.push_back(std::move(bar));
    }
}

std::string retentionText(const char* period, const Retention& retention) {
    const auto share = retention.share();
    if (!share)
        return std::string(period) + " まだ数える復習がありません";
    return std::string(period) + " " + percentText(*share) + "（" + count(retention.reviews) +
           " 回中 " + count(retention.remembered) + " 回）";
}

std::string countsText(const Statistics& statistics) {
    return "未習: " + count(statistics.unlearned) + " 枚　　覚えた: " + count(statistics.learned) +
           " 枚　　今日の期日: " + count(statistics.dueToday) +
           " 枚\n今日復習したカード: " + count(statistics.cardsReviewedToday) + " 枚（" +
           count(statistics.reviewsToday) +
           " 回）　　今日の学習時間: " + durationText(statistics.millisecondsToday);
}

} // namespace

StatisticsView presentStatistics(const Statistics& statistics,
                                 const std::vector<std::string>& problems) {
    StatisticsView view;
    view.counts = countsText(statistics);
    view.problems = problems;
    if (!statistics.anyReview) {
        view.emptyMessage =
            "まだ復習の記録がありません。ドリルで記憶完了にしたカードを「今日の復習」"
            "で復習すると、ここに学習の記録が出ます。";
        return view;
    }
    presentCalendar(view, statistics);
    presentGrades(view, statistics);
    presentDue(view, statistics);
    view.retention = "本当の記憶率（21 日以上あいたカードの復習で、忘れていなかった割合）\n" +
                     retentionText("過去 1 か月:", statistics.monthRetention) + "　　" +
                     retentionText("過去 1 年:", statistics.yearRetention) +
                     "　　目標の記憶率: " + percentText(statistics.desiredRetention) + "\n" +
                     modelText(statistics.parameters);
    return view;
}

StatisticsView presentNoDeck() {
    StatisticsView view;
    view.emptyMessage = "デッキが読み込まれていません。ドリルの画面の「読込」（Ctrl+L）でデッキの"
                        "ファイルを読み込むと、その学習の記録がここに出ます。";
    return view;
}

StatisticsView presentUnsavedDeck() {
    StatisticsView view;
    view.emptyMessage = "このデッキはまだファイルに保存されていないので、学習の記録がありません。";
    return view;
}

} // namespace review
