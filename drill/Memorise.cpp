#include "Drill.h"
#include "Wrapping.h"
#include "core/Decimal.h"

namespace drill {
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

bool Drill::unlearnedCardOnShow() {
    // The header triple must stay in lines 0 to 2 and the count line must never fall below 0,
    // so only a complete card among the unlearned ones may be moved.
    const std::int32_t pos = state_.Pos;
    const std::int32_t lineCount = deck().count();
    if (pos % 3 != 0 || pos < 3 || pos > state_.LastPos)
        return false;
    if (static_cast<std::int64_t>(pos) + 2 >= lineCount)
        return false;
    const std::int64_t unlearnedNow = core::parseDecimal(deck().peek(1));
    return pos <= 3 * unlearnedNow;
}

void Drill::moveTripleToEnd() {
    core::LineList& lines = deck();
    for (int line = 0; line < 3; ++line) {
        lines.append(lines.get(state_.Pos));
        lines.remove(state_.Pos);
    }
}

void Drill::SakujoClick() {
    if (deck().count() == 0)
        return;
    if (!unlearnedCardOnShow())
        return;

    const ScreenText question = deckText("", deck().get(state_.Pos), " を末尾に移動します。");
    int answer;
    {
        // Ticks are held while the question is open, so the card moved on Yes is the one named.
        const QuestionOpenFlag questionOpen(questionOpen_);
        answer = dialogs_.messageBox(question, "移動", MB_YESNOCANCEL);
    }

    if (answer == IDYES) {
        ++deckRevision_;
        moveTripleToEnd();
        setCardNo(state_.CardNo);
        state_.LastPos = wrapSubtract(state_.LastPos, 3);
        const std::string unlearned = core::formatDecimal(state_.LastPos / 3);
        view_.nmon = ScreenText::ownText(unlearned);
        deck().put(1, core::Text(unlearned));
        // Equality wraps as well: the last unlearned card moved up into Pos is not shown.
        if (state_.Pos >= state_.LastPos) {
            state_.Pos = 3;
            setCardNo(1);
        }
    }
    RefreshCard();
}

} // namespace drill
