#pragma once

#include "Cell.h"

#include <optional>
#include <string_view>

namespace deck {

class Document;

enum class FindDirection { Forward, Backward };

// The next cell after from (or before it, backward) whose text contains needle, going on from
// the other end of the deck and ending with from itself; nullopt when no cell holds it or
// needle is empty. Latin letters A to Z match either case. The match runs on the deck's bytes,
// with the needle encoded once, so no cell is decoded on the way.
std::optional<Cell> findCell(const Document& document, Cell from, std::string_view needleUtf8,
                             FindDirection direction);

} // namespace deck
