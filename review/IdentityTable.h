#pragma once

#include "CardIdentity.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace review {

// Numbers from 0 up for identities, open addressing with linear probing. The identities are
// hashes already, so their own bits pick the slot. Against std::unordered_map this keeps one
// flat array and no node a key: on a million cards and ten million reviews it is the difference
// between one cache miss a lookup and several.
class IdentityTable {
public:
    static constexpr std::int32_t kAbsent = -1;

    explicit IdentityTable(std::size_t expected = 1024)
        : slots_(std::bit_ceil(expected * 2 + 16)) {}

    // The number of the identity, the next free one when it is new.
    std::int32_t number(const CardIdentity& identity) {
        if ((count_ + 1) * 2 > slots_.size())
            grow();
        Slot& slot = slots_[find(identity)];
        if (slot.number == kAbsent) {
            slot.identity = identity;
            slot.number = static_cast<std::int32_t>(count_++);
        }
        return slot.number;
    }
    // The value kept for the identity, which is given initial when it is new.
    std::int32_t& valueFor(const CardIdentity& identity, std::int32_t initial) {
        if ((count_ + 1) * 2 > slots_.size())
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
    std::size_t size() const noexcept { return count_; }

private:
    struct Slot {
        CardIdentity identity;
        std::int32_t number = kAbsent;
    };

    std::size_t find(const CardIdentity& identity) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t index = (identity.first ^ identity.second) & mask;
        while (slots_[index].number != kAbsent && slots_[index].identity != identity)
            index = (index + 1) & mask;
        return index;
    }
    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& slot : old) {
            if (slot.number != kAbsent)
                slots_[find(slot.identity)] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

} // namespace review
