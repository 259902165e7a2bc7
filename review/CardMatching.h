#pragma once

#include "CardIdentity.h"
#include "DeckFolder.h"
#include "History.h"
#include "IdentityReplay.h"
#include "LargeAllocator.h"
#include "core/LineList.h"

#include <cstdint>
#include <span>

namespace review {

// For every identity of the history, the deck card it belongs to (-1 where none): the card with
// that identity; else the card a chain of carries leads to. Of identical cards, the first takes
// the history. A card edited outside the program has neither, so where the deck is alone in its
// folder (no other deck could have written the history), an identity that found no card is given
// the card with one of its two sides, when
//   - no other card of the deck has that side (and the side is not empty),
//   - no other such identity claims the same card (which of them it was cannot be told), and
//   - the card's own history (its identities found exactly or through carries) began after this
//     identity's last review: the card's old text, then its new one, never two cards side by side.
LargeVector<std::int32_t> matchCards(const core::LineList& lines, const MergedHistory& history,
                                     DeckFolder folder);
// The same for a history replayed identity by identity, with the identities of the deck's cards
// already worked out (cardIdentities). Only the time of an identity's last review is kept there,
// so a card's own history is taken to begin as late as that: where it began earlier, the card is
// given both histories and the schedule made from the merged history instead
// (Schedule::needsFullReplay), which this match never contradicts.
LargeVector<std::int32_t> matchCards(const core::LineList& lines,
                                     std::span<const CardIdentity> cardIdentities,
                                     const ReplayedHistory& replayed, DeckFolder folder);

// The identity of every card of the deck, in the deck's order.
LargeVector<CardIdentity> cardIdentitiesOf(const core::LineList& lines, std::int32_t cardCount);

} // namespace review
