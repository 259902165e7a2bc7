#pragma once

#include "CacheFile.h"
#include "History.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace review {

// A history file as a kept replay last saw it, and how far it had read it.
struct FileState {
    std::string name;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::uint64_t inode = 0;
    std::uint64_t device = 0;
    FileExtent extent;

    bool sameFile(const FileState& other) const {
        return name == other.name && inode == other.inode && device == other.device;
    }
    bool unchanged(const FileState& other) const {
        return sameFile(other) && size == other.size && modifiedSeconds == other.modifiedSeconds &&
               modifiedNanoseconds == other.modifiedNanoseconds;
    }
};

// Every history file of the folder as it is now, without the extents.
std::vector<FileState> currentFiles(const std::filesystem::path& folder);

// The days a history is counted in depend on the time zone: what was counted holds only for the
// same.
std::string timeZoneSignature();

// True when the files are those kept, each the same or grown at its end past lines all read.
bool onlyGrewAtTheirEnd(const std::vector<FileState>& kept, const std::vector<FileState>& now);
bool allUnchanged(const std::vector<FileState>& kept, const std::vector<FileState>& now);

void putFiles(CacheWriter& writer, const std::vector<FileState>& files);
std::vector<FileState> getFiles(CacheReader& reader);

} // namespace review
