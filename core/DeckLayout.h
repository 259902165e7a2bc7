#pragma once

#include <cstdint>
#include <string>

namespace core::deck_layout {

// How a deck's lines are laid out: a header of three lines (the title, the count of unlearned
// cards, the question's font size), then three lines a card (question, answer, explanation), the
// unlearned cards first. The drill and the deck editor both read the deck through these.
inline constexpr std::int32_t kHeaderLines = 3;
inline constexpr std::int32_t kTitleLine = 0;
inline constexpr std::int32_t kCountLine = 1;
inline constexpr std::int32_t kFontSizeLine = 2;
inline constexpr std::int32_t kLinesPerCard = 3;

// The font sizes the header may ask for, in points.
inline constexpr std::int32_t kMinFontSize = 9;
inline constexpr std::int32_t kMaxFontSize = 28;

constexpr bool isFontSize(std::int32_t size) noexcept {
    return size >= kMinFontSize && size <= kMaxFontSize;
}

// "9 から 28" for messages.
inline std::string fontSizeRangeText() {
    return std::to_string(kMinFontSize) + " から " + std::to_string(kMaxFontSize);
}

// The first line of a card (counted from 0), and the line of one of its three.
constexpr std::int32_t firstLineOfCard(std::int32_t card) noexcept {
    return kHeaderLines + card * kLinesPerCard;
}
constexpr std::int32_t lineOfCell(std::int32_t card, std::int32_t column) noexcept {
    return firstLineOfCard(card) + column;
}
constexpr std::int32_t questionLine(std::int32_t card) noexcept {
    return lineOfCell(card, 0);
}
constexpr std::int32_t answerLine(std::int32_t card) noexcept {
    return lineOfCell(card, 1);
}
// The card a line belongs to (negative for the header), and which of its lines it is.
constexpr std::int32_t cardOfLine(std::int32_t line) noexcept {
    return line / kLinesPerCard - 1;
}
constexpr std::int32_t columnOfLine(std::int32_t line) noexcept {
    return line % kLinesPerCard;
}
// The whole cards in a deck of lineCount lines.
constexpr std::int32_t cardCount(std::int32_t lineCount) noexcept {
    return lineCount / kLinesPerCard - 1;
}

} // namespace core::deck_layout
