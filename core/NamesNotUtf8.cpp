#include "NamesNotUtf8.h"

#include "TextCodec.h"

#include <algorithm>
#include <system_error>

namespace core {

std::vector<std::string> fileNamesNotUtf8(const std::filesystem::path& folder, std::size_t most) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::string name = entries->path().filename().native();
        if (isValidUtf8(name))
            continue;
        std::error_code statusError;
        if (entries->is_directory(statusError) || statusError)
            continue;
        names.push_back(std::move(name));
        if (names.size() == most)
            break;
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace core
