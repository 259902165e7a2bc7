#include "Days.h"

#include <ctime>

namespace review {

std::int32_t dayNumberOfDate(int year, int month, int dayOfMonth) {
    // Days from civil, counting years from March so the leap day ends a year.
    year -= month <= 2 ? 1 : 0;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + dayOfMonth - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void dateOfDayNumber(std::int32_t day, int& year, int& month, int& dayOfMonth) {
    const std::int32_t shifted = day + 719468;
    const std::int32_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
    const std::int32_t dayOfEra = shifted - era * 146097;
    const std::int32_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int32_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int32_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    dayOfMonth = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
    month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

std::int32_t DayClock::dayOf(Seconds time) {
    if (time >= cachedStart_ && time < cachedEnd_)
        return cachedDay_;
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm local{};
    ::localtime_r(&t, &local);
    std::int32_t day = dayNumberOfDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    if (local.tm_hour < kDayStartsAtHour)
        --day;
    cachedDay_ = day;
    cachedStart_ = startOf(day);
    cachedEnd_ = startOf(day + 1);
    return day;
}

Seconds DayClock::startOf(std::int32_t day) const {
    int year = 0, month = 0, dayOfMonth = 0;
    dateOfDayNumber(day, year, month, dayOfMonth);
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = dayOfMonth;
    local.tm_hour = kDayStartsAtHour;
    local.tm_isdst = -1;
    return static_cast<Seconds>(::mktime(&local));
}

} // namespace review
