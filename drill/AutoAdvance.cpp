#include "Drill.h"
#include "Wrapping.h"
#include "core/Decimal.h"

namespace drill {

void Drill::Timer1Timer(std::string_view periodText) {
    state_.TimerSeconds = core::parseDecimal(periodText);
    if (questionOpen_)
        return;
    if (state_.TimerOn != 1)
        return;
    state_.Ticks = wrapAdd(state_.Ticks, 1);
    // Only equality advances: a period set at or below the ticks already counted never fires.
    if (state_.Ticks != state_.TimerSeconds)
        return;

    if (advancePosition()) {
        prepareNextCard();
        state_.Ticks = 0;
        RefreshCard();
        return;
    }
    // Unlike the manual advance, the end of a pass shows the header triple for one period.
    view_.sakujoEnabled = false;
    setCardNo(0);
    view_.label4 = cardNumberCaption();
    state_.Pos = 0;
    state_.Ticks = 0;
    RefreshCard();
}

void Drill::N2Click() {
    state_.TimerOn = 1;
    state_.Ticks = 0;
}

void Drill::N3Click() {
    state_.TimerOn = 0;
}

void Drill::BitBtn2Click() {
    state_.Ticks = 0;
    if (state_.TimerOn != 0) {
        state_.TimerOn = 0;
        view_.bitBtn2Caption = "TimerStart";
    } else {
        state_.TimerOn = 1;
        view_.bitBtn2Caption = "TimerStop";
    }
}

} // namespace drill
