#pragma once

#include "Days.h"

#include <optional>
#include <string>
#include <string_view>

namespace review {

// The times read and written: from 1970-01-01T00:00:00Z to 9999-12-31T23:59:59Z.
inline constexpr Seconds kEarliestIsoTime = 0;
inline constexpr Seconds kLatestIsoTime = 253402300799;

// The time in local time with its offset from UTC, to the second: 2026-01-05T10:00:00+09:00.
// Where local time cannot be written so that parseIsoTime reads the same moment back (an offset
// of odd seconds, as old local mean times have, or beyond 14 hours, or a local year past 9999),
// it is written in UTC: 9999-12-31T23:59:59Z.
std::string formatIsoTime(Seconds time);

// Reads YYYY-MM-DDTHH:MM[:SS] followed by Z, +HH:MM, -HH:MM (at most 14 hours) or nothing (local
// time, as the C library sees it). Anything else, a date that does not exist, or a moment
// outside kEarliestIsoTime..kLatestIsoTime gives nothing.
std::optional<Seconds> parseIsoTime(std::string_view text);

} // namespace review
