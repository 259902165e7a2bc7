#pragma once

#include <filesystem>
#include <string_view>

namespace deck {

// The file a deck without one is offered to be saved as: its title made a safe file name, with
// ".dat", in folder. A title is the user's text, not a path: folder separators, characters other
// systems refuse in names and control characters become "_", blanks and dots at either end go
// (no hidden file, no "..") and the name keeps at most 200 bytes, cut between characters; an
// empty result is "無題".
std::filesystem::path proposedDeckPath(std::string_view titleUtf8,
                                       const std::filesystem::path& folder);

} // namespace deck
