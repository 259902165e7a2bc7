#pragma once

#include "Session.h"
#include "deck/CardTextObserver.h"

#include <span>

namespace app {

// The deck editor changed cards' questions or answers: their review history is carried to the
// new text in this computer's history file beside the deck (review/EditCarries.h), so an edit
// never loses a card's schedule. Cards it moved across the unlearned count or deleted are recorded
// there too (review/EditorEvents.h), so a merge with a conflict copy can tell what the editor did.
// Raises the file's write errors, which the editor reports in its status.
class EditedCards final : public deck::CardTextObserver {
public:
    explicit EditedCards(const Session& session)
        : session_(session) {}

    void cardTextsChanged(std::span<const deck::CardTextChange> changes) override;
    void cardsMoved(std::span<const deck::CardMove> moves) override;

private:
    const Session& session_;
};

} // namespace app
