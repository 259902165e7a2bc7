#pragma once

#include "SafeFile.h"

#include <filesystem>
#include <sys/stat.h>

namespace core {

// Writes new contents over an existing file itself, for a save that must keep the file (a second
// name, another owner, attributes a new file would lose, a folder that takes no new file). The
// whole new size is reserved on the disk first, so a full disk fails the save before the first
// byte of the file changes; the writing, cutting to length and flush follow. The file must still
// be the one `expected` describes, else EFCreateError names `shownPath`; a reservation or write
// that fails raises EWriteError. A failure after the first byte was written, or a crash or power
// cut before the flush ends, can leave the file part new and part old.
void writeInPlace(const std::filesystem::path& shownPath, const std::filesystem::path& target,
                  const struct stat& expected, const ContentsSize& contentsSize,
                  const ContentsWriter& writeContents, FlushToDisk flush);

} // namespace core
