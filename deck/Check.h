#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace deck {

class Document;

// One fault of a deck.
struct Problem {
    // The file line it is on, counted from 1.
    std::int64_t line = 0;
    // The card it concerns (row from 0), if any: for a last card cut short the card filled up,
    // for a NUL byte the card it stands in or the last card before it.
    std::optional<std::int32_t> row;
    // What is wrong, in Japanese.
    std::string message;
};

// The faults of a deck file's bytes, in line order: a count line that is not a number or counts
// more cards than there are, a font-size line that is not a number from 9 to 28, a last card
// cut short, bytes that do not decode in the file's encoding, NUL bytes, empty questions.
std::vector<Problem> checkDeckBytes(std::string_view bytes);

// The same check on a document: the faults an edit can leave (empty questions, bytes that do not
// decode, a font size out of range), with the line each would have in the saved file.
std::vector<Problem> checkDocument(const Document& document);

} // namespace deck
