#pragma once

#include "FileDescriptor.h"

#include <filesystem>
#include <string>

namespace core {

// The new file a save writes before it takes the old one's place. While it is unnamed, `name`
// is empty. It holds a lock for as long as it is open, so that another save never takes it for
// a leftover.
struct NewFile {
    FileDescriptor fd;
    std::string name;
};

// Creates the new file in the folder: unnamed where the file system allows it, so that a save
// cut short leaves nothing behind; else under a fresh hidden name beside the target (".NAME."
// and 16 hexadecimal digits). The file has the mode a new file of the target's name would get.
// On failure the descriptor is negative and errno says why.
NewFile createNewFile(const std::filesystem::path& folder, const std::filesystem::path& target);

// Gives an unnamed new file a name: the target's own when no file has it, else a fresh hidden one
// beside it. A named file keeps the name it has. False, with errno set, when it cannot be linked.
bool linkNewFile(NewFile& file, const std::filesystem::path& folder,
                 const std::filesystem::path& target);

// Removes the new file's name, if it has one, so that a save that gives up leaves nothing.
void discardNewFile(NewFile& file);

// Removes the hidden files that earlier saves of the target left behind when they were killed or
// the machine stopped. A file another save still has open stays. Failures are ignored: a
// leftover that cannot be removed now costs only space.
void removeLeftoverTemporaries(const std::filesystem::path& folder,
                               const std::filesystem::path& target);

} // namespace core
