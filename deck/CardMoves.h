#pragma once

#include "CardTextObserver.h"
#include "Edit.h"

#include <vector>

namespace deck {

// The cards the edit just done (or undone, as undone says) to document took across the unlearned
// count, out of the deck or into it, each card once, the deck as it is now. The edit's steps are
// followed card by card from the deck as it was, so a card shuffled through several steps is told
// by where it started and where it ended; a card that ends on the side it started on is not told.
// Nothing for an edit that only puts text (no card moved), and nothing where the steps do not
// account for the deck as it is (they always do for an edit of this document).
std::vector<CardMove> cardMovesOf(const Edit& edit, bool undone, const Document& document);

} // namespace deck
