#include "DrillFixture.h"

namespace drill::test {

std::string fileBytes(const Lines& lines) {
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

Lines deckOf(std::string_view countLine, int cards, std::string_view fontSizeLine) {
    Lines lines{"Title", std::string(countLine), std::string(fontSizeLine)};
    for (int card = 1; card <= cards; ++card) {
        const std::string name = "c" + std::to_string(card);
        lines.push_back(name + " q");
        lines.push_back(name + " a");
        lines.push_back(name + " e");
    }
    return lines;
}

std::string shown(const ScreenText& text) {
    return text.before + text.bytes.str() + text.after;
}

DrillFixture::DrillFixture()
    : drill(
          std::make_shared<core::SharedDeck>(), dialogs, random, [this] { return clockSeconds; },
          [this](int box1Points, int box2Points) {
              loadedFontSizes.push_back({box1Points, box2Points});
          }) {}

void DrillFixture::load(const Lines& lines, std::string_view fileName) {
    dialogs.openAnswers.push_back(writeFile(folder / fileName, fileBytes(lines)));
    drill.YomikomiClick();
}

Lines DrillFixture::deckLines() const {
    Lines lines;
    const core::LineList& deck = drill.state().Deck;
    for (std::int32_t index = 0; index < deck.count(); ++index)
        lines.emplace_back(deck.peek(index));
    return lines;
}

std::string DrillFixture::line(std::int32_t index) const {
    return std::string(drill.state().Deck.peek(index));
}

} // namespace drill::test
