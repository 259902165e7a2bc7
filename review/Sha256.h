#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace review {

// SHA-256, for names that must not give away what they were made from (the computer's
// machine id).
std::array<std::uint8_t, 32> sha256(std::string_view bytes);

} // namespace review
