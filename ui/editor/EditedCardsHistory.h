#pragma once

#include "core/SharedDeck.h"
#include "deck/CardTextObserver.h"
#include "review/Days.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {

// Carries the review history of cards edited in the deck editor to their new text, and records the
// cards it moved across the unlearned count or deleted, in this computer's history file beside
// the deck (review/EditCarries.h, review/EditorEvents.h). Raises the file's write errors, which
// the editor reports in its status.
class EditedCardsHistory final : public deck::CardTextObserver {
public:
    EditedCardsHistory(std::shared_ptr<const core::SharedDeck> deck,
                       std::function<review::Seconds()> clock, std::string computer);

    void cardTextsChanged(std::span<const deck::CardTextChange> changes) override;
    void cardsMoved(std::span<const deck::CardMove> moves) override;

private:
    std::shared_ptr<const core::SharedDeck> deck_;
    std::function<review::Seconds()> clock_;
    std::string computer_;
};

} // namespace ui
