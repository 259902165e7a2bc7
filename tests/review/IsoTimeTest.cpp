#include "review/IsoTime.h"

#include "TimeZone.h"

#include <gtest/gtest.h>

namespace {

using review::formatIsoTime;
using review::kEarliestIsoTime;
using review::kLatestIsoTime;
using review::parseIsoTime;
using review_testing::TimeZone;

TEST(IsoTime, ReadsOnlyMomentsFrom1970To9999) {
    const TimeZone zone("Asia/Tokyo");
    struct Case {
        const char* text;
        std::optional<review::Seconds> time;
    };
    const Case cases[] = {
        {"1970-01-01T00:00:00Z", kEarliestIsoTime},
        {"1970-01-01T09:00:00+09:00", kEarliestIsoTime},
        {"1970-01-01T09:00", kEarliestIsoTime}, // local time
        {"9999-12-31T23:59:59Z", kLatestIsoTime},
        {"9999-12-31T23:59:59+14:00", kLatestIsoTime - 14 * 3600},
        {"2026-01-05T10:00:00-14:00", 1767657600},
        {"2026-01-05T10:00:00+05:45", 1767586500},
        {"1969-12-31T23:59:59Z", std::nullopt},
        {"1970-01-01T08:59:59+09:00", std::nullopt},
        {"1970-01-01T08:59", std::nullopt},
        {"0000-01-05T20:00:59+09:18", std::nullopt},
        {"0000-01-05T20:00", std::nullopt},
        {"9999-12-31T23:59:59-00:01", std::nullopt},
        {"2026-01-05T10:00:00+14:01", std::nullopt},
        {"2026-01-05T10:00:00-15:00", std::nullopt},
        {"2026-01-05T10:00:00+23:00", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseIsoTime(c.text), c.time) << c.text;
}

TEST(IsoTime, WhatIsWrittenReadsBackAsTheSameMoment) {
    struct Case {
        const char* zone;
        review::Seconds time;
        const char* text;
    };
    const Case cases[] = {
        {"Asia/Tokyo", kEarliestIsoTime, "1970-01-01T09:00:00+09:00"},
        {"America/New_York", kEarliestIsoTime, "1969-12-31T19:00:00-05:00"},
        {"America/New_York", kLatestIsoTime, "9999-12-31T18:59:59-05:00"},
        // Where local time is already in the year 10000, or the offset has odd seconds (Monrovia
        // kept -0:44:30 until 1972) or is beyond what is read, the moment is written in UTC.
        {"Asia/Tokyo", kLatestIsoTime, "9999-12-31T23:59:59Z"},
        {"Pacific/Kiritimati", kLatestIsoTime, "9999-12-31T23:59:59Z"},
        {"Africa/Monrovia", 44064000, "1971-05-26T00:00:00Z"},
        {"XXX-20", 1767574800, "2026-01-05T01:00:00Z"},
    };
    for (const Case& c : cases) {
        const TimeZone zone(c.zone);
        EXPECT_EQ(formatIsoTime(c.time), c.text) << c.zone;
        EXPECT_EQ(parseIsoTime(formatIsoTime(c.time)), c.time) << c.zone;
    }
}

} // namespace
