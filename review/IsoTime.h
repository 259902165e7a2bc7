#pragma once

#include "Days.h"

#include <optional>
#include <string>
#include <string_view>

namespace review {

// The time in local time with its offset from UTC, to the second: 2026-01-05T10:00:00+09:00.
std::string formatIsoTime(Seconds time);

// Reads YYYY-MM-DDTHH:MM[:SS] followed by Z, +HH:MM, -HH:MM or nothing (local time, as the C
// library sees it). Anything else, or a date that does not exist, gives nothing.
std::optional<Seconds> parseIsoTime(std::string_view text);

} // namespace review
