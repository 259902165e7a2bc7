#include "CurrentFolder.h"
#include "TemporaryFolder.h"
#include "TextPrinter.h"
#include "core/Decimal.h"
#include "core/LineList.h"
#include "core/TextCodec.h"
#include "core/UserFile.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> sourceLines(const char* path) {
    std::istringstream text(testing_support::readFile(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

// Checks a built file against its UTF-8 source: every line ended by CR LF, and every line
// decoding back to the source line.
void expectBuiltFrom(const char* built, const char* source) {
    const std::string bytes = testing_support::readFile(built);
    const std::vector<std::string> expected = sourceLines(source);
    std::size_t lineEnds = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || bytes[i] == '\r') {
            ASSERT_TRUE(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                << "a line end other than CR LF at byte " << i;
            ++lineEnds;
            ++i;
        }
    }
    ASSERT_TRUE(bytes.ends_with("\r\n"));
    EXPECT_EQ(lineEnds, expected.size());

    core::LineList list;
    list.load(built);
    ASSERT_EQ(list.count(), static_cast<std::int32_t>(expected.size()));
    EXPECT_EQ(core::detectEncoding(bytes), core::TextEncoding::ShiftJis);
    for (std::int32_t i = 0; i < list.count(); ++i) {
        EXPECT_EQ(core::decodeToUtf8(list.peek(i), core::TextEncoding::ShiftJis),
                  expected[static_cast<std::size_t>(i)])
            << "line " << i;
    }
}

TEST(SampleDeck, IsTheSourceInShiftJisWithCrLf) {
    expectBuiltFrom(PELNARO_SAMPLE_DECK, PELNARO_SAMPLE_DECK_SOURCE);
}

TEST(SampleDeck, CountsItsCardsAndAsksForTwelvePoints) {
    core::LineList deck;
    deck.load(PELNARO_SAMPLE_DECK);
    ASSERT_EQ(deck.count() % 3, 0);
    const std::int32_t cards = deck.count() / 3 - 1;
    EXPECT_GE(cards, 30);
    EXPECT_EQ(deck.get(1), core::formatDecimal(cards));
    EXPECT_EQ(core::parseDecimal(deck.peek(2)), 12);
    for (std::int32_t line = 3; line < deck.count(); ++line)
        EXPECT_FALSE(deck.get(line).empty()) << "line " << line;
}

TEST(SampleDeck, TheUserFileCarriesTheMarker) {
    expectBuiltFrom(PELNARO_SAMPLE_USER_FILE, PELNARO_SAMPLE_USER_FILE_SOURCE);

    core::LineList userLines;
    core::Text titleText;
    core::Text promptText;
    const core::UserTexts source = [&] {
        testing_support::CurrentFolder demoFolder(
            std::filesystem::path(PELNARO_SAMPLE_USER_FILE).parent_path());
        return core::chooseTitleAndPrompt(userLines, titleText, promptText);
    }();

    EXPECT_EQ(source, core::UserTexts::FromFile);
    EXPECT_EQ(core::decodeToUtf8(titleText.view(), core::TextEncoding::ShiftJis),
              sourceLines(PELNARO_SAMPLE_USER_FILE_SOURCE)[0]);
}

} // namespace
