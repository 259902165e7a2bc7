#pragma once

#include "Days.h"
#include "core/LineList.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace review {

// A card the deck editor changed the question or answer of: its sides before and after, the
// bytes as the deck holds them.
struct EditedCard {
    std::string_view questionBefore;
    std::string_view answerBefore;
    std::string_view questionAfter;
    std::string_view answerAfter;
};

// Takes the history of cards edited in the deck editor to their new text: a carry line from each
// card's old identity to its new one, all of one command in one append (one flush however many
// cards it changed) to this computer's history file (recordInHistory: beside the deck, or in the
// learner's own folder where the deck's cannot take it). lines are the deck's as they are after
// the edit. Nothing is written for a deck without a file or without any history file (no card
// of it was ever reviewed, so there is nothing to carry), nor for a card whose identity did not
// change. A card is left without a carry where another card of the deck has its old identity (that
// history is the other card's) or its new one (two identical cards: no later carry could tell
// them apart); its history then stays under the old identity, kept and reported as a card not
// in the deck, and is found again once the text comes back. Raises the history file's write
// errors where neither place can take the lines.
void carryEditedCards(const std::filesystem::path& deck, const core::LineList& lines,
                      std::span<const EditedCard> edited, Seconds time,
                      const std::string& computer);

} // namespace review
