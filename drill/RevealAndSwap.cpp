#include "Drill.h"
#include "core/DeckLayout.h"

namespace drill {

using namespace core::deck_layout;

void Drill::Button1Click() {
    if (state_.Deck.count() == 0)
        return;
    switch (state_.ViewMode) {
    case 100:
        state_.ViewMode = 50;
        break;
    case 50:
        state_.ViewMode = 30;
        break;
    case 30:
        state_.ViewMode = 100;
        break;
    default:
        break;
    }
    RefreshCard();
}

void Drill::K8Click() {
    Button1Click();
}

void Drill::MiruClick() {
    view_.label9Visible = true;
}

void Drill::Button2Click() {
    view_.label1Visible = true;
}

void Drill::Button6Click() {
    if (state_.Deck.count() == 0)
        return;
    // Every card whose answer line exists is swapped, the memorised ones and a last card of two
    // lines included; explanations and the header stay where they are.
    deck_->edit(this, [](core::LineList& lines) {
        for (std::int64_t question = kHeaderLines; question < std::int64_t{lines.count()} - 1;
             question += kLinesPerCard) {
            const auto questionIndex = static_cast<std::int32_t>(question);
            const core::Text questionLine = lines.get(questionIndex);
            const core::Text answerLine = lines.get(questionIndex + 1);
            lines.put(questionIndex, answerLine);
            lines.put(questionIndex + 1, questionLine);
        }
    });
    RefreshCard();
}

} // namespace drill
