#pragma once

#include "CardIdentity.h"
#include "LargeAllocator.h"
#include "core/LineList.h"

#include <cstdint>
#include <span>
#include <vector>

namespace review {

// For every identity of the history, the deck card it belongs to (-1 where none): the card with
// that identity; else the card a chain of carries leads to; else the one card of the deck with
// one of its two sides, when no other card has that side (a card edited outside the program).
// Of identical cards, the first takes the history.
LargeVector<std::int32_t> matchCards(const core::LineList& lines, std::int32_t cardCount,
                                     std::span<const CardIdentity> identities,
                                     const std::vector<IdentityCarry>& carries);
// The same with the identities of the deck's cards already worked out (cardIdentities).
LargeVector<std::int32_t> matchCards(const core::LineList& lines,
                                     std::span<const CardIdentity> cardIdentities,
                                     std::span<const CardIdentity> identities,
                                     const std::vector<IdentityCarry>& carries);

// The identity of every card of the deck, in the deck's order.
LargeVector<CardIdentity> cardIdentitiesOf(const core::LineList& lines, std::int32_t cardCount);

} // namespace review
