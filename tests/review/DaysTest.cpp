#include "review/Days.h"

#include "TimeZone.h"
#include "review/IsoTime.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using review::DayClock;
using review::parseIsoTime;
using review_testing::TimeZone;

std::int32_t date(int year, int month, int day) {
    return review::dayNumberOfDate(year, month, day);
}

review::Seconds at(const char* iso) {
    const auto time = parseIsoTime(iso);
    EXPECT_TRUE(time) << iso;
    return time.value_or(0);
}

TEST(Days, ADayRunsFromFourInTheMorning) {
    struct Case {
        const char* zone;
        const char* time;
        std::int32_t day;
    };
    const std::vector<Case> cases = {
        {"Asia/Tokyo", "2026-01-05T03:59:59+09:00", date(2026, 1, 4)},
        {"Asia/Tokyo", "2026-01-05T04:00:00+09:00", date(2026, 1, 5)},
        {"Asia/Tokyo", "2026-01-01T00:30:00+09:00", date(2025, 12, 31)},
        {"Asia/Tokyo", "2024-03-01T02:00:00+09:00", date(2024, 2, 29)},
        // The same moment is another day where the clock shows another hour.
        {"UTC", "2026-01-05T03:59:59+09:00", date(2026, 1, 4)},
        {"America/New_York", "2026-01-05T03:59:59+09:00", date(2026, 1, 4)},
        {"America/New_York", "2026-01-05T09:00:00+09:00", date(2026, 1, 4)},
        // Spring forward at 02:00: 03:30 is still the evening before, 04:00 the new day.
        {"America/New_York", "2026-03-08T03:30:00-04:00", date(2026, 3, 7)},
        {"America/New_York", "2026-03-08T04:00:00-04:00", date(2026, 3, 8)},
        // Fall back at 02:00: the hour from 01:00 comes twice, both times in the evening before.
        {"America/New_York", "2026-11-01T01:30:00-04:00", date(2026, 10, 31)},
        {"America/New_York", "2026-11-01T01:30:00-05:00", date(2026, 10, 31)},
        {"America/New_York", "2026-11-01T04:00:00-05:00", date(2026, 11, 1)},
    };
    for (const Case& c : cases) {
        const TimeZone zone(c.zone);
        DayClock clock;
        EXPECT_EQ(clock.dayOf(at(c.time)), c.day) << c.zone << ' ' << c.time;
    }
}

TEST(Days, DaysAcrossAChangeOfClockCountAsCalendarDays) {
    const TimeZone zone("Europe/Berlin");
    DayClock clock;
    // 23 hours apart across the spring change, 25 across the autumn one: one day each.
    EXPECT_EQ(clock.dayOf(at("2026-03-29T22:00:00+02:00")) -
                  clock.dayOf(at("2026-03-28T22:00:00+01:00")),
              1);
    EXPECT_EQ(clock.dayOf(at("2026-10-25T05:00:00+01:00")) -
                  clock.dayOf(at("2026-10-24T04:00:00+02:00")),
              1);
    // Late at night and early the next morning are the same session.
    EXPECT_EQ(clock.dayOf(at("2026-06-02T02:00:00+02:00")) -
                  clock.dayOf(at("2026-06-01T21:00:00+02:00")),
              0);
    // Looked up out of order, the remembered day gives the same answers.
    EXPECT_EQ(clock.dayOf(at("2026-03-29T03:59:00+02:00")), date(2026, 3, 28));
    EXPECT_EQ(clock.startOf(date(2026, 3, 29)), at("2026-03-29T04:00:00+02:00"));
    EXPECT_EQ(clock.startOf(date(2026, 10, 25)), at("2026-10-25T04:00:00+01:00"));
}

TEST(Days, IsoTimesAreReadAndWritten) {
    const TimeZone zone("America/New_York");
    EXPECT_EQ(at("2026-01-05T10:00:00+09:00"), 1767574800);
    EXPECT_EQ(at("2026-01-05T01:00:00Z"), 1767574800);
    EXPECT_EQ(at("2026-01-04T20:00:00"), 1767574800); // local, EST
    EXPECT_EQ(at("2026-01-04T20:00"), 1767574800);
    EXPECT_EQ(review::formatIsoTime(1767574800), "2026-01-04T20:00:00-05:00");
    EXPECT_EQ(review::formatIsoTime(at("2026-07-04T12:00:00Z")), "2026-07-04T08:00:00-04:00");
    for (const char* bad : {"2026-02-29T10:00:00Z", "2026-01-05 10:00:00", "2026-01-05T24:00:00",
                            "2026-01-05T10:00:00+9", "2026-01-05T10:00:00+09:00x", "tomorrow", "",
                            "2026-13-01T00:00:00Z", "2026-01-05T10:00:61Z"})
        EXPECT_FALSE(parseIsoTime(bad)) << bad;
}

} // namespace
