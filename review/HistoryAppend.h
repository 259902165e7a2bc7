#pragma once

#include <filesystem>
#include <string_view>

namespace review {

// Adds one line to a history file so that a crash or a power cut loses at most that line: the
// file is opened for appending, the whole line goes in one write, and the data is flushed to the
// disk before this returns (the folder too, when the file is new). A new file starts with the
// format's header line; a file whose last line was cut short gets a line end first, so the new
// line never joins a torn one. The folder is created when missing. Raises EFCreateError when the
// file cannot be opened or made, EWriteError when the line cannot be written and flushed.
void appendHistoryLine(const std::filesystem::path& file, std::string_view line);

} // namespace review
