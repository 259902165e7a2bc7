#pragma once

#include "core/Errors.h"
#include "core/LineList.h"
#include "core/TextCodec.h"

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// A file handed over as a deck (a conflict copy a sync tool left, a name typed on the command
// line) that does not read as one.
class NotADeckError : public core::Exception {
public:
    NotADeckError(const std::filesystem::path& path, const std::string& why);
};

// A deck read whole for a merge, with the encoding its bytes read in.
struct DeckFile {
    core::LineList lines;
    core::TextEncoding encoding = core::TextEncoding::ShiftJis;
};

// Why lines (with hasNul for a NUL byte in the file) are no deck, in Japanese; nothing for a deck:
// one whose header is whole, whose count line is a plain count of at most its cards, whose
// font-size line is a number, and whose last card is whole. A deck the drill would open with
// lines filled up or a count mended is left out on purpose: a merge takes in only what reads
// the same in both.
std::optional<std::string> whyNotADeck(const core::LineList& lines, bool hasNul);

// Reads the file as the drill loads it; raises core's errors for a file that cannot be read, and
// NotADeckError, naming it, for one that is no deck.
DeckFile readDeckFile(const std::filesystem::path& path);

} // namespace app
