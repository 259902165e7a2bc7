#pragma once

#include "review/CardIdentity.h"
#include "review/LargeAllocator.h"

#include <cstdint>
#include <span>
#include <vector>

namespace app {

// How a card of one deck stands to its partner in the other.
enum class Kinship : std::uint8_t {
    // No partner: the card is in one deck only.
    Alone,
    // The same identity in both.
    Same,
    // One card, edited in the editor on this side: carries lead from the other side's text to
    // this side's.
    EditedHere,
    // One card, edited on the other side.
    EditedThere,
    // Edited differently on both sides: carries lead from one earlier text to each, so neither is
    // the newer. They stay two cards; the partner is the other version.
    EditedOnBoth,
};

// The cards of this deck ("here") and of a copy of it ("there") paired up, by index from 0.
struct CardPairs {
    static constexpr std::int32_t kNoCard = -1;

    review::LargeVector<std::int32_t> partnerOfHere;
    review::LargeVector<std::int32_t> partnerOfThere;
    review::LargeVector<Kinship> kinshipOfHere;
    review::LargeVector<Kinship> kinshipOfThere;
};

// A card is one card in both decks when its identity is (the first of several identical cards
// with the first of the other side's, and so on), else when the history's carries (edits made in
// the editor, oldest text to newest, followed back at most 64 steps) lead from the one's text to
// the other's. Where they lead from one earlier text to a card of each deck, neither being the
// other's ancestor, the two are paired as edited on both sides.
CardPairs pairCards(std::span<const review::CardIdentity> here,
                    std::span<const review::CardIdentity> there,
                    std::span<const review::IdentityCarry> carries);

} // namespace app
