#pragma once

#include <cstdint>
#include <string_view>

namespace review {

// XXH64 with seed 0, as its authors publish it: fast (several gigabytes a second) and available
// to scripts in most languages, so a card's identity can be worked out outside the program.
std::uint64_t xxh64(std::string_view bytes);

} // namespace review
