#include "CardMoves.h"

#include "Document.h"
#include "core/DeckLayout.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace deck {

namespace {

namespace layout = core::deck_layout;

// Where each card of the deck stands while the steps run: the row it had before the command
// (0 up), or -1 - k for the k-th card the steps brought in.
class CardTrail {
public:
    CardTrail(std::int32_t cardsBefore, std::int32_t unlearnedBefore)
        : from_(static_cast<std::size_t>(cardsBefore))
        , unlearnedBefore_(unlearnedBefore) {
        std::iota(from_.begin(), from_.end(), 0);
    }

    // False where the step does not move whole cards of the deck as it stands.
    bool follow(const Edit::Step& step) {
        if (const auto* insert = std::get_if<Edit::Insert>(&step))
            return bringIn(*insert);
        if (const auto* remove = std::get_if<Edit::Remove>(&step))
            return takeOut(*remove);
        if (const auto* move = std::get_if<Edit::Move>(&step))
            return shift(*move);
        if (const auto* reorder = std::get_if<Edit::Reorder>(&step))
            return rearrange(*reorder);
        return true; // a text put, or the count line: no card changes its place
    }

    // What the steps did, told against the deck as it is after them.
    std::vector<CardMove> moves(const Document& document) {
        if (static_cast<std::int32_t>(from_.size()) != document.cardCount())
            return {};
        const core::LineList& lines = document.lines();
        const std::int32_t unlearned = document.unlearnedCount();
        for (std::size_t row = 0; row < from_.size(); ++row) {
            const auto card = static_cast<std::int32_t>(row);
            const bool learned = card >= unlearned;
            const std::int32_t from = from_[row];
            if (from >= 0 && (from >= unlearnedBefore_) == learned)
                continue;
            tell(lines.get(layout::lineOfCell(card, 0)), lines.get(layout::lineOfCell(card, 1)),
                 learned ? CardMove::To::Learned : CardMove::To::Unlearned);
        }
        return std::move(moves_);
    }

private:
    // The row of a step's first line, where it starts a card and its count of lines is whole
    // cards that end at most at row end.
    std::optional<std::int32_t> rowOf(std::int32_t line, std::size_t lineCount,
                                      std::size_t end) const {
        if (line < layout::kHeaderLines || layout::columnOfLine(line) != 0 ||
            lineCount % layout::kLinesPerCard != 0)
            return std::nullopt;
        const auto row = static_cast<std::size_t>(layout::cardOfLine(line));
        if (row + lineCount / layout::kLinesPerCard > end)
            return std::nullopt;
        return layout::cardOfLine(line);
    }

    bool bringIn(const Edit::Insert& insert) {
        const std::size_t cards = insert.lines.size() / layout::kLinesPerCard;
        const auto row = rowOf(insert.line, insert.lines.size(), from_.size() + cards);
        if (!row)
            return false;
        std::vector<std::int32_t> brought;
        for (std::size_t line = 0; line < insert.lines.size(); line += layout::kLinesPerCard)
            brought.push_back(-1 - broughtIn_++);
        from_.insert(from_.begin() + *row, brought.begin(), brought.end());
        return true;
    }

    bool takeOut(const Edit::Remove& remove) {
        const auto row = rowOf(remove.line, remove.lines.size(), from_.size());
        if (!row)
            return false;
        const auto first = from_.begin() + *row;
        const auto cards = static_cast<std::ptrdiff_t>(remove.lines.size() / layout::kLinesPerCard);
        for (std::ptrdiff_t card = 0; card < cards; ++card) {
            // A card the steps brought in and took out again was never in the deck.
            if (first[card] >= 0)
                tell(remove.lines[static_cast<std::size_t>(card) * layout::kLinesPerCard],
                     remove.lines[static_cast<std::size_t>(card) * layout::kLinesPerCard + 1],
                     CardMove::To::OutOfDeck);
        }
        from_.erase(first, first + cards);
        return true;
    }

    bool shift(const Edit::Move& move) {
        const auto count = static_cast<std::size_t>(std::max(move.count, 0));
        const auto row = rowOf(move.line, count, from_.size());
        const auto destination = rowOf(move.destination, count, from_.size());
        if (!row || !destination)
            return false;
        const auto cards = static_cast<std::int32_t>(count / layout::kLinesPerCard);
        const auto at = [&](std::int32_t place) { return from_.begin() + place; };
        if (*destination < *row)
            std::rotate(at(*destination), at(*row), at(*row + cards));
        else
            std::rotate(at(*row), at(*row + cards), at(*destination + cards));
        return true;
    }

    bool rearrange(const Edit::Reorder& reorder) {
        const std::size_t blocks = reorder.order.size();
        const auto row = rowOf(reorder.line, blocks * layout::kLinesPerCard, from_.size());
        if (reorder.blockLength != layout::kLinesPerCard || !row)
            return false;
        std::vector<std::int32_t> before(
            from_.begin() + *row, from_.begin() + *row + static_cast<std::ptrdiff_t>(blocks));
        for (std::size_t block = 0; block < blocks; ++block) {
            const std::int32_t source = reorder.order[block];
            if (source < 0 || static_cast<std::size_t>(source) >= blocks)
                return false;
            from_[static_cast<std::size_t>(*row) + block] =
                before[static_cast<std::size_t>(source)];
        }
        return true;
    }

    void tell(const core::Text& question, const core::Text& answer, CardMove::To to) {
        if (!question.view().empty() || !answer.view().empty())
            moves_.push_back({question, answer, to});
    }

    std::vector<std::int32_t> from_;
    std::int32_t unlearnedBefore_;
    std::int32_t broughtIn_ = 0;
    std::vector<CardMove> moves_;
};

// The steps in the order they ran: the inverses, last first, for an undo.
std::vector<Edit::Step> stepsAsRun(const Edit& edit, bool undone) {
    if (!undone)
        return edit.steps();
    std::vector<Edit::Step> steps;
    for (auto step = edit.steps().rbegin(); step != edit.steps().rend(); ++step)
        steps.push_back(Edit::inverse(*step));
    return steps;
}

} // namespace

std::vector<CardMove> cardMovesOf(const Edit& edit, bool undone, const Document& document) {
    const bool onlyText =
        std::all_of(edit.steps().begin(), edit.steps().end(),
                    [](const auto& step) { return std::holds_alternative<Edit::Put>(step); });
    if (onlyText)
        return {};
    const std::vector<Edit::Step> steps = stepsAsRun(edit, undone);
    // The deck as it was: as many cards as are now, less those brought in, with those taken
    // out; the count the first change of the count line started from.
    std::int32_t cardsBefore = document.cardCount();
    std::optional<std::int32_t> unlearnedBefore;
    for (const Edit::Step& step : steps) {
        if (const auto* insert = std::get_if<Edit::Insert>(&step))
            cardsBefore -= static_cast<std::int32_t>(insert->lines.size()) / layout::kLinesPerCard;
        else if (const auto* remove = std::get_if<Edit::Remove>(&step))
            cardsBefore += static_cast<std::int32_t>(remove->lines.size()) / layout::kLinesPerCard;
        else if (const auto* boundary = std::get_if<Edit::Boundary>(&step);
                 boundary && !unlearnedBefore)
            unlearnedBefore = boundary->before;
    }
    if (cardsBefore < 0)
        return {};
    CardTrail trail(cardsBefore, unlearnedBefore.value_or(document.unlearnedCount()));
    for (const Edit::Step& step : steps) {
        if (!trail.follow(step))
            return {};
    }
    return trail.moves(document);
}

} // namespace deck
