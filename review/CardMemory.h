#pragma once

#include "Days.h"
#include "Fsrs.h"

#include <cstdint>

namespace review {

// What the schedule keeps for one card: its memory state after its last review, when that was,
// and the day it falls due. 20 bytes a card (the limit is 32 beyond the deck); a stability of 0
// means the card has no history.
struct CardMemory {
    float stability = 0;
    float difficulty = 0;
    std::uint32_t lastReview = 0; // seconds since 1970, UTC
    std::int32_t lastDay = 0;
    std::int32_t dueDay = 0;

    bool known() const noexcept { return stability > 0; }
};

// Updates a card's memory with one review on the given day (Days.h). The due day is left alone.
void applyReview(const Fsrs& fsrs, CardMemory& memory, Seconds time, std::int32_t day, Grade grade);

} // namespace review
