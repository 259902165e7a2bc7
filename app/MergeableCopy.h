#pragma once

#include "DeckFile.h"

#include <cstdint>

namespace app {

// Why a copy, read as a deck, is not merged into the deck.
enum class CopyRefusal : std::uint8_t {
    None,
    // No card in common: another deck altogether.
    SharesNoCard,
    // Held in the other encoding: converted first, it can be merged.
    OtherEncoding,
};

// Whether the copy can be merged into the deck. A deck of ASCII alone reads the same in either
// encoding, so it takes the other's encoding here.
CopyRefusal checkMergeable(DeckFile& copy, DeckFile& deck);

} // namespace app
