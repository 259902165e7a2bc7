#pragma once

#include "CacheFile.h"
#include "History.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace review {

// A history file as a kept replay last saw it, and how far it had read it (with the hash of the
// bytes counted).
struct FileState {
    std::string name;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    // The kernel's change time, renewed by every write and every setting of the times, which no
    // program can set back.
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;
    std::uint64_t inode = 0;
    std::uint64_t device = 0;
    // The change time can vouch for the bytes: it lay well before the file was looked at (a
    // write in the same tick of the system's coarse clock would keep it) on a file system known
    // to keep it (a FAT stick keeps none, and gives the modification time in its place).
    bool stampVouches = false;
    FileExtent extent;

    bool sameStamp(const FileState& other) const {
        return name == other.name && inode == other.inode && device == other.device &&
               size == other.size && modifiedSeconds == other.modifiedSeconds &&
               modifiedNanoseconds == other.modifiedNanoseconds &&
               changedSeconds == other.changedSeconds &&
               changedNanoseconds == other.changedNanoseconds;
    }
};

// Every history file of the folder as it is now, without the extents.
std::vector<FileState> currentFiles(const std::filesystem::path& folder);

// The days a history is counted in depend on the time zone: what was counted holds only for the
// same.
std::string timeZoneSignature();

// How the history files differ from those a replay was kept for. A file is the same where its
// stamp is the one kept and vouches for it; otherwise its bytes up to the extent counted are
// hashed again (861 MB of history took 0.14 s of processor time) and must hash as they did: the
// same bytes and no more is the same file, more after them is grown (a file replaced by a longer
// copy of it included), anything else changed. A file cut short where it was counted (its last
// line torn, or not read) can only be the same by its stamp.
enum class FilesChange { None, Grown, Other };
FilesChange compareFiles(const std::vector<FileState>& kept, const std::vector<FileState>& now,
                         const std::filesystem::path& folder);
// True for a file with no bytes past the extent counted, as a compareFiles() that gave None or
// Grown found it.
bool nothingNew(const FileState& kept, const FileState& now);

// True where a file had to be hashed to be known and its stamp now vouches for it: keeping the
// stamps now spares the next open the hashing.
bool stampsNowVouch(const std::vector<FileState>& kept, const std::vector<FileState>& now);

void putFiles(CacheWriter& writer, const std::vector<FileState>& files);
std::vector<FileState> getFiles(CacheReader& reader);

} // namespace review
