#include "StatisticsText.h"

#include "Days.h"
#include "IsoTime.h"

#include <array>
#include <cstdio>

namespace review {

// 1970-01-01, day 0, was a Thursday.
int weekdayOf(std::int32_t day) {
    return static_cast<int>(((day % 7) + 7 + 4) % 7);
}

std::string japaneseDate(std::int32_t day) {
    static constexpr std::array<const char*, 7> kWeekdays = {"日", "月", "火", "水",
                                                             "木", "金", "土"};
    int year = 0, month = 0, dayOfMonth = 0;
    dateOfDayNumber(day, year, month, dayOfMonth);
    return std::to_string(year) + "年" + std::to_string(month) + "月" + std::to_string(dayOfMonth) +
           "日（" + kWeekdays[static_cast<std::size_t>(weekdayOf(day))] + "）";
}

std::string isoDate(std::int32_t day) {
    int year = 0, month = 0, dayOfMonth = 0;
    dateOfDayNumber(day, year, month, dayOfMonth);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, dayOfMonth);
    return text;
}

std::string durationText(std::uint64_t milliseconds) {
    const std::uint64_t seconds = milliseconds / 1000;
    const std::uint64_t hours = seconds / 3600;
    const std::uint64_t minutes = seconds / 60 % 60;
    if (hours > 0)
        return std::to_string(hours) + " 時間 " + std::to_string(minutes) + " 分";
    if (minutes > 0)
        return std::to_string(minutes) + " 分 " + std::to_string(seconds % 60) + " 秒";
    return std::to_string(seconds) + " 秒";
}

std::string percentText(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", share * 100);
    return text;
}

std::string modelText(const ChosenParameters& chosen) {
    std::string text =
        chosen.fitted() ? "記憶のモデル: あなたの記録から求めた値" : "記憶のモデル: 標準の値";
    // The date as the learner's clock saw it: the first ten characters of the local time.
    if (chosen.chosenAt != 0)
        text += "（" + formatIsoTime(chosen.chosenAt).substr(0, 10) + " に選択）";
    return text;
}

} // namespace review
