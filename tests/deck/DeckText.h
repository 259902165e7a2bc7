#pragma once

#include "deck/Document.h"

#include <string>
#include <vector>

namespace deck_testing {

// A deck file's bytes from its lines, each ended by CR LF as a save writes them.
inline std::string deckBytes(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// The questions of the deck, top to bottom, with a "|" where the boundary stands.
inline std::string questions(const deck::Document& document) {
    std::string out;
    for (std::int32_t row = 0; row < document.cardCount(); ++row) {
        if (row == document.unlearnedCount())
            out += "|";
        out += document.cellText({row, deck::Column::Question});
    }
    if (document.unlearnedCount() == document.cardCount())
        out += "|";
    return out;
}

} // namespace deck_testing
