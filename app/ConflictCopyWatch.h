#pragma once

#include "ConflictCopies.h"
#include "core/LineList.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the drill's status line says of the conflict copies beside the deck, looked for when a
// deck opens and whenever the program gets the focus back. A look lists the deck's folder once
// (bounded, ConflictCopies.h) and reads a OneDrive-style candidate only when it is new or changed
// since the last look, so a look at every focus costs next to nothing. The line changes only when
// the copies found do: a look that finds what the last one found says nothing again.
class ConflictCopyWatch {
public:
    // The line to show when it differs from the last one (empty to clear it); nothing when the
    // line stays as it is.
    std::optional<std::string> look(const std::filesystem::path& deck,
                                    const core::LineList& deckLines);

    // The next look says its line even if the copies found are the same: the line was used for
    // something else meanwhile.
    void sayAgain() noexcept { looked_ = false; }

    // The copies the last look found, sorted by name.
    const std::vector<ConflictCopy>& copies() const noexcept { return copies_; }

private:
    // Whether a OneDrive-style candidate read as a copy, and the file as it was when it was read.
    struct Verdict {
        std::filesystem::path path;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified;
        bool isCopy = false;
    };

    bool isCopy(const ConflictCopy& candidate, const core::LineList& deckLines,
                std::vector<Verdict>& verdicts) const;

    bool looked_ = false;
    std::filesystem::path deck_;
    std::vector<ConflictCopy> copies_;
    std::vector<Verdict> verdicts_;
};

// The status line for the copies found: the first one's name and how many more, and where the
// merge is ("" for none).
std::string conflictCopyNotice(const std::vector<ConflictCopy>& copies);

// What the line says when the merge is asked for and the deck has no copy to merge.
std::string noConflictCopyNotice(const std::filesystem::path& deck);

} // namespace app
