#pragma once

#include "ChildProcess.h"
#include "TemporaryFolder.h"
#include "core/LineList.h"

#include <filesystem>
#include <string>
#include <vector>

namespace reliability {

// The shared folder helpers, by the short names every test here uses.
using testing_support::folderEntries;
using testing_support::permissionBits;
using testing_support::readFile;
using testing_support::TemporaryFolder;
using testing_support::writeFile;
// A folder's names, sorted, as folderEntries lists them.
using Names = std::vector<std::string>;

// A small deck in its saved form: header triple and two cards, every line ended by CR LF.
inline const std::string kOldDeckBytes =
    "Old deck\r\n2\r\n12\r\nquestion 1\r\nanswer 1\r\n\r\nquestion 2\r\nanswer 2\r\nnote\r\n";

// A deck whose saved text is larger than any of the small write limits the tests impose.
core::LineList deckOfLines(int lines);

std::string createErrorFor(const std::filesystem::path& path);
std::string openMessageFor(const std::filesystem::path& path);
std::string openErrorFor(const std::filesystem::path& path);
// Saves the deck as the unprivileged user, in a child, reporting what the save raised.
ChildOutcome saveAsNobody(const core::LineList& deck, const std::filesystem::path& target);

inline const std::string kWriteError = "EWriteError: ｽﾄﾘｰﾑへの書き込みｴﾗｰ";

} // namespace reliability
