#pragma once

#include <filesystem>

namespace review {

// Whether a deck has its folder, and so the folder's history, to itself. Every deck of a folder
// reads and writes the same history, so a review whose card is gone can be told to be an edited
// card's only where no other deck could have written it.
enum class DeckFolder {
    DeckAlone,
    // Another deck beside it (a conflict copy of it too), or no folder to look in at all (a deck
    // never saved, a folder that cannot be listed).
    Shared,
};

// Lists the deck's folder: any other regular file or link whose name ends in .dat or .txt (in any
// case) could be a deck. Links are not followed, so one to a FIFO or a device cannot hang it.
DeckFolder deckFolderOf(const std::filesystem::path& deck);

} // namespace review
