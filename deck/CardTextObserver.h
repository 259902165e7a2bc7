#pragma once

#include "core/Text.h"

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

// Hears which cards' question or answer the editor changed, once a command has changed them: an
// edit of a cell, its undo or redo, a replacement of characters across the deck, each command in
// one call. Whoever keeps something by a card's text (the review's history) follows the card with
// it. Raises core::Exception when it cannot keep up; the edit stands all the same.
class CardTextObserver {
public:
    virtual ~CardTextObserver() = default;
    virtual void cardTextsChanged(std::span<const CardTextChange> changes) = 0;
};

} // namespace deck
