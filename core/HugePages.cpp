#include "HugePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace core {

void adviseHugePages(void* start, std::size_t size) noexcept {
#if defined(MADV_HUGEPAGE)
    // Only whole, aligned huge pages inside the block can be given; smaller blocks gain nothing.
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + size) & ~(kHugePage - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)start;
    (void)size;
#endif
}

} // namespace core
