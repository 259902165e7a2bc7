#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>

namespace core {

struct FileBytes {
    std::shared_ptr<const char[]> data;
    std::size_t size = 0;
};

// Reads a whole regular file (following links) with one read. Folders, pipes and devices raise
// EFOpenError: they are not deck files, and a pipe or an endless device would never end a read.
// A device error during the read raises EReadError.
FileBytes readWholeFile(const std::filesystem::path& path);

enum class FlushToDisk { Yes, No };

// Replaces the file's contents so that a failure at any point leaves the old file whole: the
// bytes go to a new file in the same folder, are flushed to the disk, and the new file is then
// renamed over the old. A link is written through to the file it names, and an existing file
// keeps its permission bits. A target that cannot be created or is read-only raises
// EFCreateError, bytes that cannot all be written EWriteError; no temporary file is left behind.
void replaceFileContents(const std::filesystem::path& path, const char* data, std::size_t size,
                         FlushToDisk flush);

} // namespace core
