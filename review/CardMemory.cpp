#include "CardMemory.h"

#include <optional>

namespace review {

void applyReview(const Fsrs& fsrs, CardMemory& memory, Seconds time, std::int32_t day,
                 Grade grade) {
    std::optional<MemoryState> previous;
    if (memory.known())
        previous = MemoryState{memory.stability, memory.difficulty};
    const MemoryState next = fsrs.next(previous, day - memory.lastDay, grade);
    memory.stability = static_cast<float>(next.stability);
    memory.difficulty = static_cast<float>(next.difficulty);
    memory.lastReview = static_cast<std::uint32_t>(time);
    memory.lastDay = day;
}

} // namespace review
