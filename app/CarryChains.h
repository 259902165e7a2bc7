#pragma once

#include "review/CardIdentity.h"

#include <span>
#include <vector>

namespace app {

// The history's carries (edits made in the editor, each from a card's old text to its new one)
// by the text they lead to, for walking back from a card to its earlier texts.
class CarryChains {
public:
    explicit CarryChains(std::span<const review::IdentityCarry> carries);

    // The earlier texts of the card, nearest first, without the card's own: as far back as the
    // schedule follows a chain (64 steps; an edit undone and redone makes a ring), and at most
    // 1024 of them however tangled the carries. A history made to be tangled (millions of carry
    // lines into the deck's cards) cannot hold a merge up: the walks of one CarryChains together
    // take a bounded number of steps, a fraction of a second, and past them find nothing more,
    // so the cards they would have joined stay apart, each kept.
    std::vector<review::CardIdentity> ancestorsOf(const review::CardIdentity& card) const;

    // When a carry last led to the identity (0 when none did).
    review::Seconds lastCarryInto(const review::CardIdentity& identity) const;

private:
    std::vector<review::IdentityCarry>::const_iterator
    first(const review::CardIdentity& identity) const;

    std::vector<review::IdentityCarry> carries_;
    mutable std::size_t stepsLeft_;
};

} // namespace app
