#pragma once

#include "core/DeckLayout.h"

#include <cstdint>
#include <string_view>

namespace deck {

// The three lines of a card, in the order the deck file gives them.
enum class Column { Question = 0, Answer = 1, Explanation = 2 };

inline constexpr int kColumnCount = core::deck_layout::kLinesPerCard;

// The column's name as every window and message calls it, with the drill's word for the answer.
constexpr std::string_view columnName(Column column) {
    constexpr std::string_view kNames[] = {"問題", "解答", "解説"};
    return kNames[static_cast<int>(column)];
}

// One cell of the card table: a card (row, from 0) and one of its lines.
struct Cell {
    std::int32_t row = 0;
    Column column = Column::Question;

    friend bool operator==(const Cell&, const Cell&) = default;
};

} // namespace deck
