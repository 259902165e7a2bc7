#pragma once

#include <cstddef>
#include <cstdint>

namespace imports {

// How far a compressed entry of a user's package may unpack. A collection of 100,000 notes is
// some 20 MB; the bound leaves room for fifty times that and stops a zip bomb long before memory
// runs out.
inline constexpr std::size_t kLargestUnpacked = std::size_t{1} << 30;
// A database compresses some 3 to 10 times, a sparse one at most some 50; past this ratio (once
// past a size any ratio may reach) the entry is made to fill memory, not to hold notes.
inline constexpr std::size_t kLargestRatio = 200;
inline constexpr std::size_t kRatioFreeSize = std::size_t{16} << 20;

// Whether an entry that has unpacked to `unpacked` bytes from `packed` is still believable.
inline bool unpackedWithinBounds(std::size_t unpacked, std::size_t packed) {
    if (unpacked > kLargestUnpacked)
        return false;
    return unpacked <= kRatioFreeSize || unpacked / kLargestRatio <= packed;
}

} // namespace imports
