#include "Drill.h"

#include "core/Decimal.h"

#include <utility>

namespace drill {

Drill::Drill(DrillDialogs& dialogs, RandomSource& random, Clock clock)
    : dialogs_(dialogs)
    , random_(random)
    , clock_(std::move(clock)) {}

core::LineList& Drill::deck() {
    if (!state_.Deck)
        state_.Deck = std::make_unique<core::LineList>();
    return *state_.Deck;
}

void Drill::setCardNo(std::int32_t cardNo) {
    state_.CardNo = cardNo;
    state_.CardNoText = core::formatDecimal(cardNo);
}

ScreenText Drill::cardNumberCaption() const {
    return ScreenText::ownText("第 " + state_.CardNoText + " 問");
}

ScreenText Drill::deckText(std::string_view before, const core::Text& line,
                           std::string_view after) const {
    return ScreenText::fileText(before, line, view_.deckEncoding, after);
}

ScreenText Drill::userFileText(const core::Text& line) const {
    return ScreenText::fileText("", line, view_.userFileEncoding);
}

ScreenText Drill::titleOnScreen() const {
    return builtInTexts_ ? ScreenText::ownText(state_.TitleText.view())
                         : userFileText(state_.TitleText);
}

ScreenText Drill::promptOnScreen() const {
    return builtInTexts_ ? ScreenText::ownText(state_.PromptText.view())
                         : userFileText(state_.PromptText);
}

WindowCaption Drill::captionNamingFile() const {
    return WindowCaption{titleOnScreen(), state_.FileName};
}

} // namespace drill
