#pragma once

#include <cstdint>

namespace review {

// Seconds since 1970-01-01 00:00 UTC.
using Seconds = std::int64_t;

// The learner's days: a day runs from 04:00 local time to 04:00 the next morning, so a review
// after midnight still belongs to the evening's session. Days are numbered by their calendar
// date (days since 1970-01-01), and the model's elapsed days are differences of these numbers,
// whatever a change of clock did in between. Local time is the C library's (TZ respected).
//
// Remembers the last day it looked up, so a walk through times in order asks the C library once
// a day rather than once a time: 10,000,000 reviews would take seconds the other way.
class DayClock {
public:
    static constexpr int kDayStartsAtHour = 4;

    std::int32_t dayOf(Seconds time);
    // When the day begins: 04:00 local time on its date (or the first moment after it, where a
    // change of clock skips 04:00).
    Seconds startOf(std::int32_t day) const;

private:
    std::int32_t cachedDay_ = 0;
    Seconds cachedStart_ = 1;
    Seconds cachedEnd_ = 0;
};

// Days since 1970-01-01 of a calendar date, and back.
std::int32_t dayNumberOfDate(int year, int month, int dayOfMonth);
void dateOfDayNumber(std::int32_t day, int& year, int& month, int& dayOfMonth);

} // namespace review
