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

ScreenText Drill::titleOnScreen() const {
    return builtInTexts_ ? ScreenText::ownText(state_.TitleText.view())
                         : ScreenText::userFile(state_.TitleText);
}

ScreenText Drill::promptOnScreen() const {
    return builtInTexts_ ? ScreenText::ownText(state_.PromptText.view())
                         : ScreenText::userFile(state_.PromptText);
}

WindowCaption Drill::captionNamingFile() const {
    return WindowCaption{titleOnScreen(), state_.FileName};
}

} // namespace drill
