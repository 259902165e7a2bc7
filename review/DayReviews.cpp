#include "DayReviews.h"

namespace review {

DayReviews ReviewDays::on(std::int32_t day) const {
    if (days.empty() || day < firstDay || static_cast<std::size_t>(day - firstDay) >= days.size())
        return {};
    return days[static_cast<std::size_t>(day - firstDay)];
}

void ReviewDays::add(std::int32_t day, Grade grade, std::uint32_t milliseconds,
                     std::optional<std::int32_t> elapsedDays) {
    if (days.empty())
        firstDay = day;
    if (day < firstDay) {
        days.insert(days.begin(), static_cast<std::size_t>(firstDay - day), DayReviews{});
        firstDay = day;
    }
    const auto index = static_cast<std::size_t>(day - firstDay);
    if (index >= days.size())
        days.resize(index + 1);
    DayReviews& counted = days[index];
    ++counted.byGrade[static_cast<std::size_t>(grade) - 1];
    counted.milliseconds += milliseconds;
    if (elapsedDays && *elapsedDays >= kMatureDays) {
        ++counted.mature;
        if (grade != Grade::Again)
            ++counted.matureRemembered;
    }
}

} // namespace review
