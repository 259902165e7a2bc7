#pragma once

#include "CardIdentity.h"
#include "Days.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace review {

// A card the deck editor moved across the unlearned count (to learned or unlearned), brought
// into the deck, or deleted: its sides as the deck holds the bytes, and what became of it.
struct MovedCard {
    std::string_view question;
    std::string_view answer;
    CardEventKind kind = CardEventKind::Learned;
};

// Writes an editor event line for each card, all of one command in one append (one flush) to
// this computer's history file (recordInHistory: beside the deck, or in the learner's own folder
// where the deck's cannot take it), so that a merge of two copies of the deck can tell a card
// moved or deleted in the editor from one the other side has otherwise. Nothing is written for a
// deck without a file or without any history file yet, as for carries (EditCarries.h). Raises
// the history file's write errors where neither place can take the lines.
void recordEditorEvents(const std::filesystem::path& deck, std::span<const MovedCard> cards,
                        Seconds time, const std::string& computer);

} // namespace review
