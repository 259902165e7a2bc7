#pragma once

#include <cstdint>

namespace drill {

// The deck's positions and counts are signed 32-bit numbers whose arithmetic wraps around, as the
// drill has always computed them: a count line of 2147483647 makes three times it wrap, and a card
// number in random order grows without end. Signed overflow is undefined in C++, so these compute
// in unsigned arithmetic, which wraps by definition, and convert back.

inline std::int32_t wrapAdd(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

inline std::int32_t wrapSubtract(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

inline std::int32_t wrapMultiply(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

} // namespace drill
