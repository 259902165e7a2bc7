#pragma once

#include <cstddef>
#include <filesystem>

namespace reliability {

// Devices that make the system behave as some machines do, for the rest of the calling process.
// Each one is meant for a child of runInChild and changes nothing outside it.

// Makes every request for an unnamed file (O_TMPFILE) fail as on a file system that has none.
// False where the system cannot be told to (no seccomp filters on this processor).
bool refuseUnnamedFiles();

// Mounts a fresh file system in memory of the given size over the folder, seen by this process
// only. False where the process may not mount (no root, or a container that forbids it).
bool mountSmallDisk(const std::filesystem::path& folder, std::size_t bytes);

} // namespace reliability
