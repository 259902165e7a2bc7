#pragma once

#include "CardIdentity.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

namespace review {

// Numbers from 0 up for identities, open addressing with linear probing. The identities are
// hashes already, so their own bits pick the slot. Against std::unordered_map this keeps one
// flat array and no node a key, in huge pages where the system gives them: on a million cards a
// lookup is one cache miss, and prefetch() lets a caller overlap several of those.
class IdentityTable {
public:
    static constexpr std::int32_t kAbsent = -1;

    explicit IdentityTable(std::size_t expected = 1024) {
        allocate(std::bit_ceil(expected * 2 + 16));
    }

    // The number of the identity, the next free one when it is new.
    std::int32_t number(const CardIdentity& identity) {
        return valueFor(identity, static_cast<std::int32_t>(count_));
    }
    // The value kept for the identity, which is given initial when it is new.
    std::int32_t& valueFor(const CardIdentity& identity, std::int32_t initial) {
        if ((count_ + 1) * 2 > capacity_)
            grow();
        Slot& slot = slots_[find(identity)];
        if (slot.number == kAbsent) {
            slot.identity = identity;
            slot.number = initial;
            ++count_;
        }
        return slot.number;
    }
    std::int32_t lookUp(const CardIdentity& identity) const {
        return slots_[find(identity)].number;
    }
    // Starts loading the identity's slot, for a lookup a little later.
    void prefetch(const CardIdentity& identity) const {
        __builtin_prefetch(&slots_[(identity.first ^ identity.second) & (capacity_ - 1)]);
    }
    std::size_t size() const noexcept { return count_; }

private:
    struct Slot {
        CardIdentity identity;
        std::int32_t number = kAbsent;
    };
    struct Release {
        void operator()(Slot* slots) const noexcept { std::free(slots); }
    };

    void allocate(std::size_t capacity);
    std::size_t find(const CardIdentity& identity) const {
        const std::size_t mask = capacity_ - 1;
        std::size_t index = (identity.first ^ identity.second) & mask;
        while (slots_[index].number != kAbsent && slots_[index].identity != identity)
            index = (index + 1) & mask;
        return index;
    }
    void grow();

    std::unique_ptr<Slot[], Release> slots_;
    std::size_t capacity_ = 0;
    std::size_t count_ = 0;
};

} // namespace review
