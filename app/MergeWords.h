#pragma once

#include "DeckMerge.h"

#include <string_view>

namespace app {

// What a difference between the deck and its copy is, in the words the merge window and
// pelnaro-deck merge both list it under ("相手で覚えた", "両方で書き換えた", ...).
std::string_view differenceName(MergeDifference::Kind kind);

} // namespace app
