#include "Drill.h"
#include "Wrapping.h"
#include "core/DeckLayout.h"

namespace drill {

using namespace core::deck_layout;

void Drill::drawRandomCard() {
    const std::int32_t lineCount = state_.Deck.count();
    state_.TripleCount = lineCount / kLinesPerCard;
    if (state_.TripleCount == 0) {
        state_.RandomDraw = 0;
    } else {
        // The generator's values lie from 0 to 2^31 - 1; the mask keeps a draw from any source
        // inside the triples.
        const std::uint32_t value = static_cast<std::uint32_t>(random_.next()) & 0x7FFFFFFFu;
        state_.RandomDraw =
            static_cast<std::int32_t>(value % static_cast<std::uint32_t>(state_.TripleCount));
    }
    // The move on adds 3 again, so a draw of k lands on card k, and a draw of 0 on card 2.
    state_.Pos = wrapSubtract(wrapMultiply(kLinesPerCard, state_.RandomDraw), kLinesPerCard);
    if (state_.Pos < 0)
        state_.Pos = kHeaderLines;
    state_.LastPos = wrapSubtract(lineCount, kLinesPerCard);
}

bool Drill::advancePosition() {
    if (state_.RandomOn == 1)
        drawRandomCard();
    state_.Pos = wrapAdd(state_.Pos, kLinesPerCard);
    if (state_.Pos > 1 && state_.RandomOn != 1)
        view_.sakujoEnabled = true;
    return state_.Pos < wrapAdd(state_.LastPos, kLinesPerCard);
}

void Drill::prepareNextCard() {
    setCardNo(wrapAdd(state_.CardNo, 1));
    view_.label9Visible = false;
    view_.label1Visible = false;
}

void Drill::SusumeruClick() {
    state_.TimerOn = 0;
    if (advancePosition()) {
        prepareNextCard();
        RefreshCard();
        return;
    }
    // The end of the pass is shown without a refresh: counters and visibility stay as they were.
    view_.label6 = ScreenText::ownText("終了");
    view_.label9 = view_.label1 = ScreenText::ownText("");
    view_.sakujoEnabled = false;
    setCardNo(0);
    view_.label4 = cardNumberCaption();
    state_.Pos = 0;
}

void Drill::ModoruClick() {
    state_.Pos = wrapSubtract(state_.Pos, kLinesPerCard);
    state_.CardNo = wrapSubtract(state_.CardNo, 1);
    if (state_.Pos < 0) {
        state_.Pos = state_.LastPos;
        state_.CardNo = state_.LastPos / kLinesPerCard;
    }
    setCardNo(state_.CardNo);
    RefreshCard();
}

void Drill::K5Click() {
    if (state_.Deck.count() == 0)
        return;
    state_.Pos = kHeaderLines;
    setCardNo(1);
    RefreshCard();
}

void Drill::N4Click() {
    if (state_.RandomOn != 0) {
        state_.RandomOn = 0;
        view_.sakujoEnabled = true;
        state_.Pos = 0;
        setCardNo(0);
        view_.n4Checked = false;
    } else {
        state_.RandomOn = 1;
        view_.sakujoEnabled = false;
        view_.n4Checked = true;
    }
}

} // namespace drill
