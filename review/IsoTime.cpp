#include "IsoTime.h"

#include <cstdio>
#include <ctime>

namespace review {

namespace {

// Reads exactly count decimal digits from text at offset.
std::optional<int> digits(std::string_view text, std::size_t offset, std::size_t count) {
    if (offset + count > text.size())
        return std::nullopt;
    int value = 0;
    for (std::size_t i = offset; i < offset + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// No zone is further from UTC than Kiribati's +14:00.
constexpr long kLargestOffset = 14 * 3600;

std::optional<Seconds> withinLimits(Seconds time) {
    if (time < kEarliestIsoTime || time > kLatestIsoTime)
        return std::nullopt;
    return time;
}

// Whether the local time written with its offset reads back as the same moment: an offset of
// whole minutes (old local mean times had odd seconds) no larger than parseIsoTime takes, and a
// year of four digits.
bool readsBackWithOffset(const std::tm& local) {
    return local.tm_gmtoff % 60 == 0 && local.tm_gmtoff >= -kLargestOffset &&
           local.tm_gmtoff <= kLargestOffset && local.tm_year + 1900 <= 9999;
}

bool dateExists(int year, int month, int dayOfMonth) {
    if (month < 1 || month > 12 || dayOfMonth < 1)
        return false;
    int y = 0, m = 0, d = 0;
    dateOfDayNumber(dayNumberOfDate(year, month, dayOfMonth), y, m, d);
    return y == year && m == month && d == dayOfMonth;
}

} // namespace

std::string formatIsoTime(Seconds time) {
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm shown{};
    char zone[16] = "Z";
    if (::localtime_r(&t, &shown) != nullptr && readsBackWithOffset(shown)) {
        const long offsetMinutes = shown.tm_gmtoff / 60;
        const long absolute = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
        std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", offsetMinutes < 0 ? '-' : '+',
                      absolute / 60, absolute % 60);
    } else {
        ::gmtime_r(&t, &shown);
    }
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%s", shown.tm_year + 1900,
                  shown.tm_mon + 1, shown.tm_mday, shown.tm_hour, shown.tm_min, shown.tm_sec, zone);
    return text;
}

std::optional<Seconds> parseIsoTime(std::string_view text) {
    const auto year = digits(text, 0, 4);
    const auto month = digits(text, 5, 2);
    const auto day = digits(text, 8, 2);
    const auto hour = digits(text, 11, 2);
    const auto minute = digits(text, 14, 2);
    if (!year || !month || !day || !hour || !minute || text[4] != '-' || text[7] != '-' ||
        text[10] != 'T' || text[13] != ':' || !dateExists(*year, *month, *day) || *hour > 23 ||
        *minute > 59)
        return std::nullopt;
    std::size_t position = 16;
    int second = 0;
    if (position < text.size() && text[position] == ':') {
        const auto read = digits(text, position + 1, 2);
        if (!read || *read > 59)
            return std::nullopt;
        second = *read;
        position += 3;
    }
    const std::string_view zone = text.substr(position);
    if (zone.empty()) {
        std::tm local{};
        local.tm_year = *year - 1900;
        local.tm_mon = *month - 1;
        local.tm_mday = *day;
        local.tm_hour = *hour;
        local.tm_min = *minute;
        local.tm_sec = second;
        local.tm_isdst = -1;
        return withinLimits(static_cast<Seconds>(::mktime(&local)));
    }
    int offsetSeconds = 0;
    if (zone != "Z") {
        const auto offsetHours = digits(zone, 1, 2);
        const auto offsetMinutes = digits(zone, 4, 2);
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':' ||
            !offsetHours || !offsetMinutes || *offsetMinutes > 59 ||
            *offsetHours * 3600 + *offsetMinutes * 60 > kLargestOffset)
            return std::nullopt;
        offsetSeconds = (*offsetHours * 60 + *offsetMinutes) * 60 * (zone[0] == '-' ? -1 : 1);
    }
    const Seconds utc = static_cast<Seconds>(dayNumberOfDate(*year, *month, *day)) * 86400 +
                        *hour * 3600 + *minute * 60 + second;
    return withinLimits(utc - offsetSeconds);
}

} // namespace review
