#include "Drill.h"

#include "core/Decimal.h"

#include <utility>

namespace drill {

Drill::Drill(std::shared_ptr<core::SharedDeck> deck, DrillDialogs& dialogs, RandomSource& random,
             Clock clock, FontSizesLoaded fontSizesLoaded)
    : dialogs_(dialogs)
    , random_(random)
    , clock_(std::move(clock))
    , fontSizesLoaded_(std::move(fontSizesLoaded))
    , deck_(std::move(deck))
    , state_(deck_->lines()) {}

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

WindowCaption Drill::captionNamingFile() const {
    return WindowCaption{state_.TitleText, state_.FileName};
}

} // namespace drill
