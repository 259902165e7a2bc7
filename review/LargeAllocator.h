#pragma once

#include "core/HugePages.h"

#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

namespace review {

// Gives a table of many megabytes whole huge pages, asked for before the first touch; smaller
// ones come from the heap as usual. The tables of a million cards would otherwise take a page
// fault every 4 kB: a cached open of them takes half the processor time (README, Benchmarks).
template <typename T> class LargeAllocator {
public:
    using value_type = T;

    LargeAllocator() = default;
    template <typename U> LargeAllocator(const LargeAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        const std::size_t bytes = count * sizeof(T);
        if (bytes < kHugePage) {
            if (void* memory = std::malloc(bytes == 0 ? 1 : bytes))
                return static_cast<T*>(memory);
            throw std::bad_alloc();
        }
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* memory = std::aligned_alloc(kHugePage, rounded);
        if (memory == nullptr)
            throw std::bad_alloc();
        core::adviseHugePages(memory, rounded);
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, std::size_t) noexcept { std::free(memory); }

    template <typename U> bool operator==(const LargeAllocator<U>&) const noexcept { return true; }

private:
    static constexpr std::size_t kHugePage = std::size_t{2} << 20;
};

template <typename T> using LargeVector = std::vector<T, LargeAllocator<T>>;

} // namespace review
