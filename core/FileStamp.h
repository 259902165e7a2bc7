#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>

namespace core {

// What a deck file looked like when it was last read or written, so that a later save can tell
// whether somebody else (another program, a file-sync tool) changed it in between.
//
// The file's identity (device and inode: a sync tool or an editor that replaces the file gives
// it a new one), its size, and its modification and change times say almost always. They cannot
// tell a write of the same size within the clock tick of the stamp: for a file stamped within a
// few seconds of its last change, a hash of its contents is kept as well.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::timespec modified{};
    std::timespec changed{};
    std::optional<std::uint64_t> contentHash;
};

// The stamp of the file at path now; contents are the bytes just read or written (the hash is
// taken from them when it is needed, without a second read), or nullopt to read the file for it.
FileStamp stampFile(const std::filesystem::path& path,
                    std::optional<std::string_view> contents = std::nullopt);

// True when the file at path is no longer the one stamped: gone, replaced, or written since.
bool fileChangedSince(const std::filesystem::path& path, const FileStamp& stamp);

// True when both name the same file (through links, or the same path when either is missing).
bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// A fast 64-bit hash of bytes, for telling two versions of a file apart.
std::uint64_t contentHash(std::string_view bytes) noexcept;

} // namespace core
