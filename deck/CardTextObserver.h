#pragma once

#include "core/Text.h"

#include <cstdint>
#include <span>

namespace deck {

// A card whose question or answer a command of the editor changed: both sides as the deck held
// their bytes before the command and holds them after it.
struct CardTextChange {
    core::Text questionBefore;
    core::Text answerBefore;
    core::Text questionAfter;
    core::Text answerAfter;
};

// A card a command took across the line between the unlearned and the learned cards, or out of
// the deck, or brought into it (an import, an undone deletion: told where it now stands), with
// its sides as the deck holds their bytes. Cards with both sides empty are not told.
struct CardMove {
    enum class To : std::uint8_t { Learned, Unlearned, OutOfDeck };
    core::Text question;
    core::Text answer;
    To to = To::Learned;
};

// Hears which cards' question or answer the editor changed, once a command has changed them: an
// edit of a cell, its undo or redo, a replacement of characters across the deck, each command in
// one call; and which cards a command moved across the unlearned count or deleted. Whoever keeps
// something by a card's text (the review's history) follows the card with it. Raises
// core::Exception when it cannot keep up; the edit stands all the same.
class CardTextObserver {
public:
    virtual ~CardTextObserver() = default;
    virtual void cardTextsChanged(std::span<const CardTextChange> changes) = 0;
    virtual void cardsMoved(std::span<const CardMove> moves) = 0;
};

} // namespace deck
