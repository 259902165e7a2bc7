#pragma once

#include <array>
#include <cstdint>

namespace deck {

struct SubstitutePair {
    char32_t character;
    char32_t substitute;
};

// Sorted by character; written by scripts/substitute-table.py.
extern const std::array<SubstitutePair, 1229> kSubstitutes;

} // namespace deck
