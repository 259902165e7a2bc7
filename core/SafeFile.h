#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

namespace core {

struct FileBytes {
    std::shared_ptr<const char[]> data;
    std::size_t size = 0;
};

// Reads a whole regular file (following links) into one buffer. Folders, pipes and devices raise
// EFOpenError: they are not deck files, and a pipe or an endless device would never end a read.
// A device error during the read raises EReadError.
FileBytes readWholeFile(const std::filesystem::path& path);

// Sees each piece of a file as soon as it has been read, while it is still in the cache, and
// the size the whole file had when it was opened.
using PieceReader = std::function<void(std::string_view piece, std::size_t fileSize)>;

// The same whole-file read, in pieces of a few hundred kilobytes that follow one another in
// the buffer, each handed to onPiece as it arrives.
FileBytes readWholeFile(const std::filesystem::path& path, const PieceReader& onPiece);

enum class FlushToDisk { Yes, No };

// Replaces the file's contents so that a failure at any point leaves the old file whole: the
// bytes go to a new file in the same folder, are flushed to the disk, and the new file is then
// renamed over the old. A link is written through to the file it names, and an existing file
// keeps its permission bits. A target that cannot be created or is read-only raises
// EFCreateError, bytes that cannot all be written EWriteError; no temporary file is left behind.
void replaceFileContents(const std::filesystem::path& path, const char* data, std::size_t size,
                         FlushToDisk flush);

// Writes the new contents into the file descriptor it is handed; false when a write failed.
using ContentsWriter = std::function<bool(int fileDescriptor)>;

// The same replacement, for contents that are written piece by piece rather than from one
// buffer. A writer that fails (or throws) leaves the old file as it was.
void replaceFileContents(const std::filesystem::path& path, const ContentsWriter& writeContents,
                         FlushToDisk flush);

} // namespace core
