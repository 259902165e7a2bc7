#pragma once

#include <filesystem>

namespace app {

// Where conflict copies go once merged: pelnaro-history/merged/ beside the deck, so they travel
// with the deck's folder and its history, and the sync tool shows no copy beside the deck again.
std::filesystem::path mergedCopiesFolderOf(const std::filesystem::path& deck);

// Moves a merged copy into mergedCopiesFolderOf(deck), never over a file there: a name taken
// already gets " (2)", " (3)", ... before its extension. A copy on another file system is copied
// and flushed first, then removed. Returns where it went; raises core::EFCreateError where it
// cannot go, leaving the copy where it was.
std::filesystem::path moveCopyAside(const std::filesystem::path& deck,
                                    const std::filesystem::path& copy);

} // namespace app
