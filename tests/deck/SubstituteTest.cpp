#include "deck/Substitute.h"

#include "DeckText.h"
#include "LineListBytes.h"
#include "deck/Document.h"

#include <gtest/gtest.h>

namespace {

using core::TextEncoding;
using deck::Column;

TEST(Substitute, OffersTheUsualFormOnlyWhereTheTargetHoldsIt) {
    const struct {
        std::string character;
        std::string codePoint;
        std::optional<std::string> substitute;
    } cases[] = {
        {"\U00020B9F", "U+20B9F", "叱"},
        {"\uF900", "U+F900", "\u8C48"},     // a compatibility ideograph to its unified form
        {"\uFFE8", "U+FFE8", "\u2502"},     // a half-width form to its ordinary one
        {"\uFFE6", "U+FFE6", std::nullopt}, // ₩, its ordinary form, is no more Shift-JIS
        {"😀", "U+1F600", std::nullopt},
        {"é", "U+00E9", std::nullopt},
        {"\xFF", "U+FFFD", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePoint);
        EXPECT_EQ(deck::codePointText(c.character), c.codePoint);
        EXPECT_EQ(deck::usualSubstitute(c.character, TextEncoding::ShiftJis), c.substitute);
    }
    EXPECT_EQ(deck::withSubstitutes("\U00020B9Fる\uF900😀\uFF5E", TextEncoding::ShiftJis),
              "叱る\u8C48😀\uFF5E");
    EXPECT_EQ(deck::withSubstitutes("\U00020B9Fる", TextEncoding::Utf8), "\U00020B9Fる");
}

TEST(Substitute, TheDocumentTakesEverySubstituteAsOneEditAndMarksTheCellsLeft) {
    core::LineList lines;
    testing_support::assignBytes(
        lines, deck_testing::deckBytes({"T", "2", "12", "a", "1", "", "b", "2", ""}));
    deck::Document document =
        deck::Document::fromLines(std::move(lines), "two.dat", TextEncoding::ShiftJis);
    document.setCell({0, Column::Question}, "\U00020B9Fる");
    document.setCell({1, Column::Explanation}, "笑顔 😀 \uF900");
    document.setTitle("〜");
    EXPECT_FALSE(document.cellFits({0, Column::Question}, TextEncoding::ShiftJis));
    EXPECT_TRUE(document.cellFits({0, Column::Question}, TextEncoding::Utf8));
    EXPECT_TRUE(document.cellFits({0, Column::Answer}, TextEncoding::ShiftJis));

    EXPECT_EQ(document.substituteUnencodable(TextEncoding::ShiftJis), 2);
    EXPECT_EQ(document.undoText(), "文字の置き換え");
    EXPECT_EQ(document.cellText({0, Column::Question}), "叱る");
    EXPECT_TRUE(document.cellFits({0, Column::Question}, TextEncoding::ShiftJis));
    EXPECT_EQ(document.cellText({1, Column::Explanation}), "笑顔 😀 \u8C48");
    EXPECT_FALSE(document.cellFits({1, Column::Explanation}, TextEncoding::ShiftJis));
    const auto left = document.unencodable(TextEncoding::ShiftJis);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].character, "😀");
    // The wave dash is Shift-JIS: it was stored as 0x8160 when typed, and reads back as such.
    EXPECT_EQ(document.title(), "\uFF5E");
    EXPECT_EQ(document.substituteUnencodable(TextEncoding::ShiftJis), 0);

    document.undo();
    EXPECT_EQ(document.cellText({0, Column::Question}), "\U00020B9Fる");
    EXPECT_EQ(document.cellText({1, Column::Explanation}), "笑顔 😀 \uF900");
    EXPECT_EQ(document.undoText(), "タイトルの変更");
}

} // namespace
