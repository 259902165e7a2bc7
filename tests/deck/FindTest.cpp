#include "deck/Find.h"

#include "DeckText.h"
#include "LineListBytes.h"
#include "deck/Document.h"
#include "import/Import.h"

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

// Lines still where the file put them are searched as one text: a match never reaches over a
// line end or a separator, and the order found is the deck's, after moves and edits too.
TEST(Find, FollowsTheDeckOrderWhereverItsLinesStand) {
    core::LineList lines;
    testing_support::assignBytes(lines,
                                 deckBytes({"T", "4", "12", "xa", "bx", "one", "two", "zz", "",
                                            "three", "four", "zz", "five", "six", "zz"}));
    Document document = Document::fromLines(std::move(lines), {}, core::TextEncoding::ShiftJis);
    document.moveToLearned({0}); // two, three, five, then xa last
    document.setCell({1, Column::Answer}, "ZZ typed");
    document.setCell({2, Column::Explanation}, "");
    const Document imported = Document::fromImport(
        imports::ImportPreview::parse("xa\tbx\nq\tZZ tab\tzz\nzz\tlast\n"), "T");
    const struct {
        const Document* document;
        Cell from;
        std::string needle;
        FindDirection direction;
        std::optional<Cell> found;
    } cases[] = {
        {&document, {0, Column::Question}, "ab", FindDirection::Forward, std::nullopt},
        {&document, {0, Column::Question}, "a\r\nb", FindDirection::Forward, std::nullopt},
        {&document, {0, Column::Question}, "xa", FindDirection::Forward, Cell{3, Column::Question}},
        {&document, {0, Column::Question}, "zz", FindDirection::Forward, Cell{0, Column::Answer}},
        {&document, {0, Column::Answer}, "zz", FindDirection::Forward, Cell{1, Column::Answer}},
        {&document,
         {1, Column::Answer},
         "zz",
         FindDirection::Forward,
         Cell{1, Column::Explanation}},
        // The cell emptied since the load holds it no more.
        {&document,
         {1, Column::Explanation},
         "zz",
         FindDirection::Forward,
         Cell{0, Column::Answer}},
        {&document,
         {0, Column::Question},
         "zz",
         FindDirection::Backward,
         Cell{1, Column::Explanation}},
        {&document,
         {1, Column::Explanation},
         "zz",
         FindDirection::Backward,
         Cell{1, Column::Answer}},
        {&imported, {0, Column::Question}, "a\tb", FindDirection::Forward, std::nullopt},
        {&imported, {0, Column::Question}, "ZZ", FindDirection::Forward, Cell{1, Column::Answer}},
        {&imported,
         {1, Column::Answer},
         "zz",
         FindDirection::Forward,
         Cell{1, Column::Explanation}},
        {&imported,
         {1, Column::Explanation},
         "ZZ",
         FindDirection::Forward,
         Cell{2, Column::Question}},
        {&imported, {0, Column::Question}, "x", FindDirection::Backward, Cell{0, Column::Answer}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.needle);
        EXPECT_EQ(deck::findCell(*c.document, c.from, c.needle, c.direction), c.found);
    }
}

// A needle found on most lines is found from any place at once, either way, and far from the
// place as well.
TEST(Find, FindsTheNearestOfManyMatchesEitherWay) {
    std::vector<std::string> deckLines{"T", "3000", "12"};
    for (int card = 0; card < 3000; ++card) {
        deckLines.push_back("question " + std::to_string(card));
        deckLines.push_back("answer");
        deckLines.push_back(card == 2500 ? "rare" : "");
    }
    core::LineList lines;
    testing_support::assignBytes(lines, deckBytes(deckLines));
    const Document document = Document::fromLines(std::move(lines), {}, core::TextEncoding::Utf8);
    EXPECT_EQ(deck::findCell(document, {100, Column::Answer}, "QUESTION", FindDirection::Forward),
              (Cell{101, Column::Question}));
    EXPECT_EQ(deck::findCell(document, {100, Column::Answer}, "question", FindDirection::Backward),
              (Cell{100, Column::Question}));
    EXPECT_EQ(deck::findCell(document, {0, Column::Question}, "answer", FindDirection::Backward),
              (Cell{2999, Column::Answer}));
    EXPECT_EQ(deck::findCell(document, {2600, Column::Question}, "rare", FindDirection::Forward),
              (Cell{2500, Column::Explanation}));
    EXPECT_EQ(deck::findCell(document, {2400, Column::Question}, "rare", FindDirection::Backward),
              (Cell{2500, Column::Explanation}));
}

} // namespace
