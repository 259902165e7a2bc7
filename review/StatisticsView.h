#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace review {

// One square of the year's calendar: a day, shaded 0 (no review) to 4 (the year's busiest).
struct CalendarSquare {
    std::uint32_t reviews = 0;
    int shade = 0;
    std::string tip;

    bool operator==(const CalendarSquare&) const = default;
};

// One bar of a chart of days: its parts stacked from the bottom, and what hovering it says.
struct DayBar {
    std::vector<std::uint32_t> parts;
    std::string label; // under the bar, e.g. "12/3"; empty where the axis stays quiet
    std::string tip;

    bool operator==(const DayBar&) const = default;
};

// Where a month begins in the calendar: the square's place, and the month's name ("12月").
struct MonthMark {
    std::size_t square = 0;
    std::string name;

    bool operator==(const MonthMark&) const = default;
};

// What the statistics window shows, all decided: the window copies it onto its widgets. Texts are
// UTF-8.
struct StatisticsView {
    static constexpr int kShades = 4;

    // Shown instead of the charts when there is nothing to draw.
    std::string emptyMessage;
    // The last year, oldest first; the first square's weekday (0 Sunday) sets its row.
    std::vector<CalendarSquare> calendar;
    int firstWeekday = 0;
    std::vector<MonthMark> months;
    std::string runs;
    // The last 30 days, split by grade; the legend names the parts in order.
    std::vector<DayBar> gradeBars;
    std::array<std::string, 4> gradeNames;
    // The next 30 days' due cards.
    std::vector<DayBar> dueBars;
    std::string retention;
    std::string counts;
    // What the history could not give, one sentence each.
    std::vector<std::string> problems;
    // While the history is read, what the status bar says (the busy cursor showing); empty once
    // the figures are in.
    std::string loading;

    bool operator==(const StatisticsView&) const = default;
};

} // namespace review
