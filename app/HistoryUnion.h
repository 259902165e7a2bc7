#pragma once

#include "review/History.h"

namespace app {

// Adds the reviews and carries of another history folder's (a copy of the deck kept in another
// folder, with a history of its own) to a history, for a merge to see what both sides did. A
// review read from both counts twice, which changes nothing a merge asks: which review of a card
// was the last. Problems are kept with the rest.
void addHistory(review::MergedHistory& into, const review::MergedHistory& other);

} // namespace app
