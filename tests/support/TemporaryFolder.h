#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace testing_support {

// A fresh folder for one test, removed with everything in it when the test ends, locked
// subfolders included. It is open to every user for reading and searching, so that a child that
// dropped root can reach the files the test prepares.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const noexcept { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Writes the bytes to the file with exactly the given permission bits and returns its path.
std::filesystem::path writeFile(const std::filesystem::path& path, std::string_view bytes,
                                mode_t mode = 0644);
// The file's bytes, or "<missing>" when it cannot be read, so a comparison shows what happened.
std::string readFile(const std::filesystem::path& path);
// The names in a folder, sorted; a temporary file left behind shows up here.
std::vector<std::string> folderEntries(const std::filesystem::path& folder);
mode_t permissionBits(const std::filesystem::path& path);

} // namespace testing_support
