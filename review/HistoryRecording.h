#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace review {

// The learner's own folder that keeps a deck folder's reviews while they cannot be written beside
// the deck (a read-only or full disk, a history folder that is a link):
// $XDG_DATA_HOME/pelnaro/history/<16 hexadecimal digits of a hash of the deck folder's path>
// (else ~/.local/share/pelnaro/...), one folder for each deck folder, so decks elsewhere never
// read it; empty for a user without a home. historyFolder is the deck's (historyFolderOf).
std::filesystem::path userHistoryFolderOf(const std::filesystem::path& historyFolder);

// Where recordInHistory put the lines, and what to tell the learner about it once, in Japanese.
struct HistoryRecord {
    std::filesystem::path file;
    std::vector<std::string> notes;
};

// Appends lines (one or more history lines, without the last line end) to this computer's history
// file beside the deck, flushed (appendHistoryLine). Where this computer's file is a link or not a
// regular file, it is left alone and the lines go to a file of this computer's own beside it,
// under the same name with "-2" (the same one on every run). Where the deck's folder cannot take
// them, they go to the learner's own folder (userHistoryFolderOf) instead, which every reading
// of the history reads too. After a write beside the deck succeeds, the lines kept in the
// learner's folder are moved beside it: appended, flushed, and only then removed (a review read
// twice counts once, by its id). Raises the write error beside the deck only where neither place
// can take the lines.
HistoryRecord recordInHistory(const std::filesystem::path& deck, const std::string& computer,
                              std::string_view lines);

} // namespace review
