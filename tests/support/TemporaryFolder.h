#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

// A fresh folder under the system's temporary folder, removed with everything in it when the
// test ends. Files are written and read back as raw bytes.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(std::string_view name) const { return path_ / name; }

    std::filesystem::path write(std::string_view name, std::string_view bytes) const;
    // The names in the folder, so a test can see that nothing was left behind.
    std::string listing() const;

private:
    std::filesystem::path path_;
};

std::string readBytes(const std::filesystem::path& path);

} // namespace testing_support
