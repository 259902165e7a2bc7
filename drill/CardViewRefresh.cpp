#include "Drill.h"
#include "Wrapping.h"
#include "core/Decimal.h"
#include "core/DeckLayout.h"

namespace drill {

using namespace core::deck_layout;

void Drill::RefreshCard() {
    const core::LineList& lines = state_.Deck;
    view_.label4 = cardNumberCaption();

    // The counter shows the count line as written; the number read from it drives the pass.
    const core::Text countLine = lines.get(kCountLine);
    view_.nmon = deckText("未修 ", countLine);
    state_.Remaining = core::parseDecimal(countLine.view());
    state_.LastPos = wrapMultiply(kLinesPerCard, state_.Remaining);

    const std::int32_t cards = cardCount(lines.count());
    view_.zmon = ScreenText::ownText("総数 " + core::formatDecimal(cards));
    view_.kmon =
        ScreenText::ownText("完了 " + core::formatDecimal(wrapSubtract(cards, state_.Remaining)));

    view_.susumeruEnabled = true;

    switch (state_.ViewMode) {
    case 100:
        view_.label6Visible = view_.label9Visible = view_.label1Visible = true;
        view_.miruEnabled = view_.button2Enabled = false;
        break;
    case 50:
        view_.label6Visible = true;
        view_.label9Visible = view_.label1Visible = false;
        view_.miruEnabled = view_.button2Enabled = true;
        break;
    case 30:
        view_.label6Visible = view_.label1Visible = true;
        view_.label9Visible = false;
        view_.miruEnabled = true;
        view_.button2Enabled = false;
        break;
    default:
        // Before the first load has finished the boxes and buttons keep their state.
        break;
    }

    if (state_.LastPos <= 0) {
        view_.label6 = view_.label9 = view_.label1 = ScreenText::ownText("");
        view_.windowCaption = WindowCaption{state_.TitleText, std::nullopt};
        state_.FileName.clear();
        return;
    }
    // Each box gets its text before the next line is read, so a triple cut short by the end of
    // the deck leaves the boxes before the missing line filled.
    view_.label6 = deckText("", lines.get(state_.Pos));
    view_.label9 = deckText("", lines.get(wrapAdd(state_.Pos, 1)));
    view_.label1 = deckText("", lines.get(wrapAdd(state_.Pos, 2)));
}

} // namespace drill
