#pragma once

#include <cstddef>
#include <malloc.h>

namespace bench {

// The bytes the allocator has handed out and not had back, large blocks (mapped on their own)
// included: what a structure holds is this after it is built less this before.
inline std::size_t heapInUse() {
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

} // namespace bench
