#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace core {

// The names of the files in a folder that are not valid UTF-8, such as Shift-JIS names from an
// archive made on Windows, which Qt's folder listings leave out. At most `most` of them, in byte
// order; folders and unreadable entries are skipped, and a folder that cannot be read has none.
std::vector<std::string> fileNamesNotUtf8(const std::filesystem::path& folder, std::size_t most);

} // namespace core
