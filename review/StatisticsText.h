#pragma once

#include "ParameterStore.h"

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
// "記憶のモデル: あなたの記録から求めた値（2026-12-18 に選択）", or the defaults named.
std::string modelText(const ChosenParameters& chosen);

} // namespace review
