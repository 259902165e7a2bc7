#pragma once

#include "ConflictCopyName.h"
#include "core/LineList.h"

#include <filesystem>
#include <vector>

namespace app {

struct ConflictCopy {
    std::filesystem::path path;
    SyncTool tool;
};

// The conflict copies of the deck in its folder, by name (ConflictCopyName.h), sorted by name.
// Only regular files count (nothing is opened that could hang: a pipe or a device is left out);
// a OneDrive-style name is offered only where the file reads as a deck with a card in common
// with deckLines. A folder that cannot be listed has none.
std::vector<ConflictCopy> findConflictCopies(const std::filesystem::path& deck,
                                             const core::LineList& deckLines);

} // namespace app
