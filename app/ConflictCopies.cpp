#include "ConflictCopies.h"

#include "DeckFile.h"
#include "DeckMerge.h"

#include <algorithm>

namespace app {

bool readsAsCopyOf(const std::filesystem::path& path, const core::LineList& deckLines) {
    try {
        return shareCards(deckLines, readDeckFile(path).lines);
    } catch (const core::Exception&) {
        return false;
    }
}

std::vector<ConflictCopy> conflictCopyCandidates(const std::filesystem::path& deck) {
    const std::filesystem::path folder = deck.has_parent_path() ? deck.parent_path() : ".";
    const std::string deckName = deck.filename().string();
    std::vector<ConflictCopy> copies;
    std::error_code error;
    std::filesystem::directory_iterator entry(folder, error);
    for (std::size_t looked = 0; !error && entry != std::filesystem::directory_iterator() &&
                                 looked < kMostFolderEntriesLooked;
         entry.increment(error), ++looked) {
        const std::filesystem::path& path = entry->path();
        const auto tool = conflictCopyTool(deckName, path.filename().string());
        std::error_code statusError;
        if (tool && entry->is_regular_file(statusError))
            copies.push_back({path, *tool});
    }
    std::sort(copies.begin(), copies.end(),
              [](const ConflictCopy& a, const ConflictCopy& b) { return a.path < b.path; });
    return copies;
}

std::vector<ConflictCopy> findConflictCopies(const std::filesystem::path& deck,
                                             const core::LineList& deckLines) {
    std::vector<ConflictCopy> copies = conflictCopyCandidates(deck);
    std::erase_if(copies, [&](const ConflictCopy& copy) {
        return !nameAloneTells(copy.tool) && !readsAsCopyOf(copy.path, deckLines);
    });
    return copies;
}

} // namespace app
