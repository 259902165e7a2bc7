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

// Sees the buffer a whole-file read fills, shared, before its first byte is read, and the size
// the file had when it was opened: work on another thread that follows the pieces as they
// arrive keeps the buffer for as long as it needs, whatever becomes of the read.
using ReadStarter = std::function<void(std::shared_ptr<const char[]> buffer, std::size_t fileSize)>;

// The same read in pieces, with onStart handed the buffer first.
FileBytes readWholeFile(const std::filesystem::path& path, const ReadStarter& onStart,
                        const PieceReader& onPiece);

enum class FlushToDisk { Yes, No };

// Writes the new contents into the file descriptor it is handed; false when a write failed.
using ContentsWriter = std::function<bool(int fileDescriptor)>;
// How many bytes the writer will write. Asked only when the file is written in place, where the
// space is reserved before the first byte changes.
using ContentsSize = std::function<std::size_t()>;

// Replaces the file's contents. As a rule the bytes go to a new file in the same folder (unnamed
// until it is complete, where the file system allows that), are flushed to the disk, and the new
// file then takes the old one's place, so a failure at any point leaves the old file whole. A link
// is written through to the file it names. The new file gets the old one's owner, extended
// attributes (access lists among them) and permission bits. Where it cannot have them all, where
// the old file has a second name, or where the folder takes no new file, the old file is written
// in place instead (see writeInPlace). Hidden files earlier saves of the same file left behind
// when they were cut short are removed. A target that cannot be created or is read-only raises
// EFCreateError, bytes that cannot all be written EWriteError. A writer that fails (or throws)
// leaves the old file as it was, except in place, where the file may be part written.
void replaceFileContents(const std::filesystem::path& path, const ContentsSize& contentsSize,
                         const ContentsWriter& writeContents, FlushToDisk flush);

// The same replacement, for contents held in one buffer.
void replaceFileContents(const std::filesystem::path& path, const char* data, std::size_t size,
                         FlushToDisk flush);

} // namespace core
