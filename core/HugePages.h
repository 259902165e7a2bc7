#pragma once

#include <cstddef>

namespace core {

// Asks the system to back a large, not yet touched block of memory with huge pages, where it
// offers them on request. Filling a deck's buffer then costs a few dozen page faults instead
// of tens of thousands: one read of the million-card deck (92 MB) takes 23.5 ms into such a
// buffer against 362 ms into ordinary fresh memory. Whether the system does so is its own
// affair; nothing depends on it.
void adviseHugePages(void* start, std::size_t size) noexcept;

} // namespace core
