#pragma once

#include "ConflictCopyName.h"
#include "core/LineList.h"

#include <cstddef>
#include <filesystem>
#include <vector>

namespace app {

struct ConflictCopy {
    std::filesystem::path path;
    SyncTool tool;

    bool operator==(const ConflictCopy&) const = default;
};

// How many entries of the deck's folder are looked at, at most: a folder of millions of files
// (a sync tool's folder used as a dump) is listed in a bounded time, and copies past the bound
// go unnoticed until the folder is tidied.
inline constexpr std::size_t kMostFolderEntriesLooked = 20000;

// The files beside the deck whose names are a conflict copy's (ConflictCopyName.h), sorted by
// name, without reading any. Only regular files count (nothing is opened that could hang: a pipe
// or a device is left out). A folder that cannot be listed has none.
std::vector<ConflictCopy> conflictCopyCandidates(const std::filesystem::path& deck);

// Whether the file reads as a deck with a card in common with deckLines: what a OneDrive-style
// name needs before it counts as a copy (nameAloneTells()).
bool readsAsCopyOf(const std::filesystem::path& path, const core::LineList& deckLines);

// The conflict copies of the deck in its folder: the candidates above, a OneDrive-style name
// only where the file reads as a copy of the deck.
std::vector<ConflictCopy> findConflictCopies(const std::filesystem::path& deck,
                                             const core::LineList& deckLines);

} // namespace app
