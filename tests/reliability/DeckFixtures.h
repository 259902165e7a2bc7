#pragma once

#include "core/LineList.h"

#include <filesystem>
#include <string>

namespace reliability {

// A small deck in its saved form: header triple and two cards, every line ended by CR LF.
inline const std::string kOldDeckBytes =
    "Old deck\r\n2\r\n12\r\nquestion 1\r\nanswer 1\r\n\r\nquestion 2\r\nanswer 2\r\nnote\r\n";

// A deck whose saved text is larger than any of the small write limits the tests impose.
core::LineList deckOfLines(int lines);

std::string createErrorFor(const std::filesystem::path& path);
std::string openMessageFor(const std::filesystem::path& path);
std::string openErrorFor(const std::filesystem::path& path);
inline const std::string kWriteError = "EWriteError: ｽﾄﾘｰﾑへの書き込みｴﾗｰ";

} // namespace reliability
