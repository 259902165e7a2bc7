#include "Drill.h"
#include "Wrapping.h"
#include "core/Decimal.h"
#include "core/DeckLayout.h"

namespace drill {

using namespace core::deck_layout;
namespace {

// Clears the flag however the question ends, an error from the dialog included.
class QuestionOpenFlag {
public:
    explicit QuestionOpenFlag(bool& flag)
        : flag_(flag) {
        flag_ = true;
    }
    ~QuestionOpenFlag() { flag_ = false; }
    QuestionOpenFlag(const QuestionOpenFlag&) = delete;
    QuestionOpenFlag& operator=(const QuestionOpenFlag&) = delete;

private:
    bool& flag_;
};

} // namespace

bool Drill::unlearnedCardOnShow() const {
    // A card is unlearned and on show when the view shows it (LastPos) and the count line counts
    // it (Remaining), both as the last refresh read them: every command that writes the count
    // line refreshes after it. Only such a card with its whole triple in the deck may move, so
    // the header triple stays in lines 0 to 2 and the count line never falls below 0.
    const std::int64_t pos = state_.Pos;
    return pos % kLinesPerCard == 0 && pos >= kHeaderLines && pos <= state_.LastPos &&
           pos <= 3 * std::int64_t{state_.Remaining} && pos + 2 < state_.Deck.count();
}

void Drill::moveTripleToEnd(core::LineList& lines) const {
    for (int line = 0; line < kLinesPerCard; ++line) {
        lines.append(lines.get(state_.Pos));
        lines.remove(state_.Pos);
    }
}

void Drill::SakujoClick() {
    if (!unlearnedCardOnShow())
        return;

    const ScreenText question = deckText("", state_.Deck.get(state_.Pos), " を末尾に移動します。");
    int answer;
    {
        // Ticks are held while the question is open, so the card moved on Yes is the one named.
        const QuestionOpenFlag questionOpen(questionOpen_);
        answer = dialogs_.messageBox(question, "移動", MB_YESNOCANCEL);
    }

    if (answer == IDYES) {
        const std::string unlearned =
            core::formatDecimal(wrapSubtract(state_.LastPos, kLinesPerCard) / kLinesPerCard);
        deck_->edit(this, [&](core::LineList& lines) {
            moveTripleToEnd(lines);
            lines.put(kCountLine, core::Text(unlearned));
        });
        setCardNo(state_.CardNo);
        state_.LastPos = wrapSubtract(state_.LastPos, kLinesPerCard);
        view_.nmon = ScreenText::ownText(unlearned);
        // Equality wraps as well: the last unlearned card moved up into Pos is not shown.
        if (state_.Pos >= state_.LastPos) {
            state_.Pos = kHeaderLines;
            setCardNo(1);
        }
    }
    RefreshCard();
}

} // namespace drill
