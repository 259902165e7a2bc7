#pragma once

#include "core/Errors.h"

#include <filesystem>
#include <string_view>

namespace review {

// A history file that is a link, or not a regular file at all (a pipe, a device, a folder), or a
// history folder that is a link: what a sync tool delivered in their place is left alone.
class ERefusedHistoryFile : public core::Exception {
public:
    explicit ERefusedHistoryFile(const std::filesystem::path& path);
};

// Adds one line to a history file so that a crash or a power cut loses at most that line: the
// file is opened for appending, the whole line goes in one write, and the data is flushed to the
// disk before this returns (the folder too, when the file is new). A new file starts with the
// format's header line; a file whose last line was cut short gets a line end first, so the new
// line never joins a torn one. The folder is created when missing. No link is followed, neither
// the file nor its folder: a link synced in from another computer could lead the write out of the
// deck's folder. Raises ERefusedHistoryFile for a link or a file that is not a regular file (a
// pipe cannot make this wait), EFCreateError when the file cannot be opened or made, EWriteError
// when the line cannot be written and flushed.
void appendHistoryLine(const std::filesystem::path& file, std::string_view line);

} // namespace review
