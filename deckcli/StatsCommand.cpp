#include "StatsCommand.h"

#include "app/SavedSettings.h"
#include "core/LineList.h"
#include "review/IsoTime.h"
#include "review/ScheduleCache.h"
#include "review/Statistics.h"
#include "review/StatisticsPresenter.h"
#include "review/StatisticsText.h"

#include <numeric>

namespace deckcli {

namespace {

using review::Statistics;

std::string figure(std::uint64_t value) {
    return std::to_string(value);
}

std::string share(const review::Retention& retention) {
    const auto value = retention.share();
    return value ? review::percentText(*value) + "（" + figure(retention.reviews) + " 回中 " +
                       figure(retention.remembered) + " 回）"
                 : "まだ数える復習なし";
}

std::uint64_t sum(const std::vector<std::uint32_t>& values) {
    return std::accumulate(values.begin(), values.end(), std::uint64_t{0});
}

void writeText(const Statistics& s, std::ostream& out) {
    out << "復習（過去 1 年）: " << sum(s.yearReviews) << " 回、学習した日 " << s.daysStudied
        << " 日\n"
        << "連続して学習した日: 最長 " << s.longestRun << " 日、現在 " << s.currentRun << " 日\n"
        << "今日の復習: " << s.reviewsToday << " 回（カード " << s.cardsReviewedToday
        << " 枚）、学習時間 " << review::durationText(s.millisecondsToday) << '\n'
        << "今日の期日: " << s.dueToday << " 枚、今後 30 日: " << sum(s.duePerDay) << " 枚\n"
        << "覚えたカード: " << s.learned << " 枚\n"
        << "未習のカード: " << s.unlearned << " 枚\n"
        << "本当の記憶率: 過去 1 か月 " << share(s.monthRetention) << "、過去 1 年 "
        << share(s.yearRetention) << "、目標 " << review::percentText(s.desiredRetention) << '\n'
        << review::modelText(s.parameters) << '\n'
        << "\n過去 30 日の復習（日付、";
    for (std::size_t i = 0; i < review::kGradeNames.size(); ++i)
        out << (i == 0 ? "" : "、") << review::kGradeNames[i];
    out << "）:\n";
    for (std::size_t i = 0; i < s.monthByGrade.size(); ++i) {
        out << review::isoDate(s.monthFirstDay() + static_cast<std::int32_t>(i));
        for (const std::uint32_t count : s.monthByGrade[i])
            out << '\t' << count;
        out << '\n';
    }
    out << "\n今後 30 日の期日（日付、枚数。今日は期日を過ぎたものを含む）:\n";
    for (std::size_t i = 0; i < s.duePerDay.size(); ++i)
        out << review::isoDate(s.today + static_cast<std::int32_t>(i)) << '\t' << s.duePerDay[i]
            << '\n';
}

std::string jsonRetention(const review::Retention& retention) {
    const auto value = retention.share();
    return "{\"reviews\":" + figure(retention.reviews) +
           ",\"remembered\":" + figure(retention.remembered) +
           ",\"share\":" + (value ? std::to_string(*value) : "null") + "}";
}

void writeJson(const Statistics& s, review::Seconds now, std::ostream& out) {
    out << "{\"at\":\"" << review::formatIsoTime(now)
        << "\",\n\"reviews\":{\"last_year\":" << sum(s.yearReviews)
        << ",\"days_studied\":" << s.daysStudied << ",\"longest_run\":" << s.longestRun
        << ",\"current_run\":" << s.currentRun << ",\"today\":{\"reviews\":" << s.reviewsToday
        << ",\"cards\":" << s.cardsReviewedToday << ",\"milliseconds\":" << s.millisecondsToday
        << "},\n\"per_day\":[";
    // Only the days studied: a year of zeros says nothing a script needs.
    bool first = true;
    for (std::size_t i = 0; i < s.yearReviews.size(); ++i) {
        if (s.yearReviews[i] == 0)
            continue;
        out << (first ? "" : ",") << "{\"date\":\""
            << review::isoDate(s.yearFirstDay() + static_cast<std::int32_t>(i))
            << "\",\"reviews\":" << s.yearReviews[i] << '}';
        first = false;
    }
    out << "],\n\"last_30_days\":[";
    for (std::size_t i = 0; i < s.monthByGrade.size(); ++i) {
        const auto& grades = s.monthByGrade[i];
        out << (i == 0 ? "" : ",") << "{\"date\":\""
            << review::isoDate(s.monthFirstDay() + static_cast<std::int32_t>(i))
            << "\",\"again\":" << grades[0] << ",\"hard\":" << grades[1]
            << ",\"good\":" << grades[2] << ",\"easy\":" << grades[3] << '}';
    }
    out << "]},\n\"due\":{\"today\":" << s.dueToday << ",\"next_30_days\":[";
    for (std::size_t i = 0; i < s.duePerDay.size(); ++i) {
        out << (i == 0 ? "" : ",") << "{\"date\":\""
            << review::isoDate(s.today + static_cast<std::int32_t>(i))
            << "\",\"cards\":" << s.duePerDay[i] << '}';
    }
    out << "]},\n\"learned\":" << s.learned << ",\n\"unlearned\":" << s.unlearned
        << ",\n\"retention\":{\"desired\":" << std::to_string(s.desiredRetention)
        << ",\"last_month\":" << jsonRetention(s.monthRetention)
        << ",\"last_year\":" << jsonRetention(s.yearRetention)
        << "},\n\"model\":{\"fitted\":" << (s.parameters.fitted() ? "true" : "false")
        << ",\"chosen_at\":"
        << (s.parameters.chosenAt != 0 ? '"' + review::formatIsoTime(s.parameters.chosenAt) + '"'
                                       : std::string("null"))
        << "}}\n";
}

} // namespace

int stats(const Options& options, const ReviewOptions& review, std::ostream& out,
          std::ostream& report) {
    expectOneDeck(options);
    if (review.card || review.grade || review.raw || review.parameters)
        throw UsageError("stats は --card、--grade、--raw、--parameters を取りません");
    const review::Seconds now = timeOf(review);
    core::LineList lines;
    lines.load(options.files[0]);
    std::vector<std::string> problems;
    const Statistics statistics =
        app::readStatistics(lines, options.files[0], now, review::defaultCacheFolder(),
                            app::savedSettings({}), problems);
    for (const std::string& problem : problems)
        report << "pelnaro-deck: " << problem << '\n';
    if (review.json)
        writeJson(statistics, now, out);
    else
        writeText(statistics, out);
    return 0;
}

} // namespace deckcli
