#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace reliability {

// A fresh folder for one test, removed with everything in it when the test ends. It is open to
// every user for reading and searching, so that a child that dropped root can reach the files
// the test prepares.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const noexcept { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Writes the bytes to a new file with exactly the given permission bits.
void writeFile(const std::filesystem::path& path, std::string_view bytes, mode_t mode = 0644);
std::string readFile(const std::filesystem::path& path);
// The names in a folder, sorted; a temporary file left behind shows up here.
std::vector<std::string> folderEntries(const std::filesystem::path& folder);
mode_t permissionBits(const std::filesystem::path& path);

} // namespace reliability
