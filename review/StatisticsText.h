#pragma once

#include <cstdint>
#include <string>

namespace review {

// The pieces of text the statistics are told in, the same in the window and on the command line.

// "2026年12月3日（木）"
std::string japaneseDate(std::int32_t day);
// "2026-12-03"
std::string isoDate(std::int32_t day);
// 0 for Sunday to 6 for Saturday.
int weekdayOf(std::int32_t day);
// "1 時間 5 分", "12 分 30 秒", "45 秒"
std::string durationText(std::uint64_t milliseconds);
// "91.2%"
std::string percentText(double share);

} // namespace review
