#include "IdentityTable.h"

#include "core/HugePages.h"

#include <cstddef>
#include <utility>

namespace review {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

} // namespace

void IdentityTable::allocate(std::size_t capacity) {
    // A small table stays small; a large one is rounded up to whole huge pages.
    const bool large = capacity * sizeof(Slot) >= kHugePage;
    const std::size_t alignment = large ? kHugePage : alignof(std::max_align_t);
    const std::size_t bytes = (capacity * sizeof(Slot) + alignment - 1) / alignment * alignment;
    void* memory = std::aligned_alloc(alignment, bytes);
    if (memory == nullptr)
        throw std::bad_alloc();
    // Before the first touch, so the slots land in huge pages: a lookup then misses the cache
    // but not the address translation as well.
    if (large)
        core::adviseHugePages(memory, bytes);
    Slot* slots = static_cast<Slot*>(memory);
    for (std::size_t i = 0; i < capacity; ++i)
        new (slots + i) Slot();
    slots_.reset(slots);
    capacity_ = capacity;
}

void IdentityTable::grow() {
    std::unique_ptr<Slot[], Release> old = std::move(slots_);
    const std::size_t oldCapacity = capacity_;
    allocate(oldCapacity * 2);
    for (std::size_t i = 0; i < oldCapacity; ++i) {
        if (old[i].number != kAbsent)
            slots_[find(old[i].identity)] = old[i];
    }
}

} // namespace review
