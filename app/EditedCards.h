#pragma once

#include "Session.h"
#include "deck/CardTextObserver.h"

#include <span>

namespace app {

// The deck editor changed cards' questions or answers: their review history is carried to the
// new text in this computer's history file beside the deck (review/EditCarries.h), so an edit
// never loses a card's schedule. Raises the file's write errors, which the editor reports in its
// status.
class EditedCards final : public deck::CardTextObserver {
public:
    explicit EditedCards(const Session& session)
        : session_(session) {}

    void cardTextsChanged(std::span<const deck::CardTextChange> changes) override;

private:
    const Session& session_;
};

} // namespace app
