#include "deck/Find.h"

#include "DeckText.h"
#include "LineListBytes.h"
#include "deck/Document.h"

#include <gtest/gtest.h>

namespace {

using deck::Cell;
using deck::Column;
using deck::Document;
using deck::FindDirection;
using deck_testing::deckBytes;

Document shiftJisDeck() {
    core::LineList lines;
    // 表 is 0x95 0x5C, ア is 0x83 0x41: second bytes that look like '\' and 'A'.
    testing_support::assignBytes(lines, deckBytes({"T", "3", "12", "Apple", "\x95\x5C", "", "x\\y",
                                                   "\x83\x41", "apple pie", "q", "a", "e"}));
    return Document::fromLines(std::move(lines), {}, core::TextEncoding::ShiftJis);
}

TEST(Find, FindsTheNextOrPreviousCellOnTheDecksBytes) {
    Document document = shiftJisDeck();
    document.setCell({2, Column::Explanation}, "😀 APPLE"); // held as typed, not in Shift-JIS
    const struct {
        Cell from;
        std::string needle;
        FindDirection direction;
        std::optional<Cell> found;
    } cases[] = {
        {{0, Column::Question}, "apple", FindDirection::Forward, Cell{1, Column::Explanation}},
        {{1, Column::Explanation}, "apple", FindDirection::Forward, Cell{2, Column::Explanation}},
        {{2, Column::Explanation}, "apple", FindDirection::Forward, Cell{0, Column::Question}},
        {{0, Column::Question}, "apple", FindDirection::Backward, Cell{2, Column::Explanation}},
        {{0, Column::Question}, "😀", FindDirection::Forward, Cell{2, Column::Explanation}},
        // Only itself holds it: found after a whole round.
        {{1, Column::Answer}, "ア", FindDirection::Forward, Cell{1, Column::Answer}},
        // A second byte never starts a match, nor folds as a letter.
        {{0, Column::Question}, "\\", FindDirection::Forward, Cell{1, Column::Question}},
        {{0, Column::Question}, "a", FindDirection::Forward, Cell{1, Column::Explanation}},
        {{0, Column::Question}, "表", FindDirection::Backward, Cell{0, Column::Answer}},
        {{0, Column::Question}, "pear", FindDirection::Forward, std::nullopt},
        {{0, Column::Question}, "", FindDirection::Forward, std::nullopt},
        {{0, Column::Question}, "표", FindDirection::Forward, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.needle);
        EXPECT_EQ(deck::findCell(document, c.from, c.needle, c.direction), c.found);
    }
    EXPECT_EQ(deck::findCell(Document(), {0, Column::Question}, "a", FindDirection::Forward),
              std::nullopt);
}

TEST(Find, MatchesLatinLettersInEitherCaseInAUtf8Deck) {
    core::LineList lines;
    testing_support::assignBytes(lines, deckBytes({"T", "1", "12", "Ünïcode", "TOKYO 東京", ""}));
    const Document document = Document::fromLines(std::move(lines), {}, core::TextEncoding::Utf8);
    EXPECT_EQ(deck::findCell(document, {0, Column::Question}, "tokyo 東", FindDirection::Forward),
              (Cell{0, Column::Answer}));
    EXPECT_EQ(deck::findCell(document, {0, Column::Answer}, "NÏC", FindDirection::Forward),
              std::nullopt); // only A to Z fold
    EXPECT_EQ(deck::findCell(document, {0, Column::Answer}, "nïc", FindDirection::Forward),
              (Cell{0, Column::Question}));
}

} // namespace
