#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// Reads a number the forgiving way every number in a deck is read: leading white space
// (HT, LF, VT, FF, CR, blank), one optional sign, then digits in wrapping 32-bit arithmetic;
// the first other byte ends it, and no digits give 0. It never fails.
std::int32_t parseDecimal(std::string_view text) noexcept;

// Digits with an optional sign and nothing else, few enough to fit: a number every reader of
// the deck takes the same way, without the forgiving rule above.
bool isPlainDecimal(std::string_view text) noexcept;

// Signed decimal, no blanks, no leading zeros.
std::string formatDecimal(std::int32_t value);

} // namespace core
