#pragma once

#include "deck/Document.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace ui {

// The deck editor's way to the drill of the main window: where its deck comes from and where a
// deck it saved goes.
class DrillLink {
public:
    virtual ~DrillLink() = default;

    // The drill's deck as it is in memory, unsaved changes included; nothing without one.
    virtual std::optional<deck::Document> drillDeck() const = 0;
    // Rises with every change of the drill's deck, so the editor can tell whether the deck it
    // took is still the drill's.
    virtual std::uint64_t drillRevision() const = 0;
    // The drill's deck holds changes (memorised cards, a swap) that no load or save matched.
    virtual bool drillChangedSinceFile() const = 0;
    // The drill loads the file as its Load command would, without the open dialog.
    virtual void loadIntoDrill(const std::filesystem::path& file) = 0;
};

} // namespace ui
