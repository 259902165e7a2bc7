#include "ExtendedAttributes.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <sys/xattr.h>
#include <vector>

namespace core {
namespace {

// A list or value is read in two calls, one for its size and one for its bytes; it may grow in
// between (ERANGE), so the read is tried again a few times.
template <typename Read> std::optional<std::string> readSized(const Read& read) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        std::string value(static_cast<std::size_t>(size), '\0');
        const ssize_t got = read(value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return value;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
    return std::nullopt;
}

bool unsupported(int error) {
    return error == ENOTSUP || error == EOPNOTSUPP;
}

std::optional<std::vector<std::string>> splitNames(const std::optional<std::string>& list) {
    if (!list)
        return unsupported(errno) ? std::optional(std::vector<std::string>{}) : std::nullopt;
    std::vector<std::string> names;
    for (std::size_t start = 0; start < list->size();) {
        const std::size_t end = list->find('\0', start);
        names.push_back(list->substr(start, end - start));
        start = end == std::string::npos ? list->size() : end + 1;
    }
    return names;
}

std::optional<std::vector<std::string>> namesAt(const std::filesystem::path& path) {
    return splitNames(readSized(
        [&](char* out, std::size_t size) { return ::llistxattr(path.c_str(), out, size); }));
}

std::optional<std::vector<std::string>> namesOf(int fd) {
    return splitNames(
        readSized([&](char* out, std::size_t size) { return ::flistxattr(fd, out, size); }));
}

} // namespace

bool copyExtendedAttributes(const std::filesystem::path& from, int to) {
    const auto wanted = namesAt(from);
    const auto present = namesOf(to);
    if (!wanted || !present)
        return false;
    for (const std::string& name : *present) {
        if (std::find(wanted->begin(), wanted->end(), name) == wanted->end() &&
            ::fremovexattr(to, name.c_str()) != 0)
            return false;
    }
    for (const std::string& name : *wanted) {
        const auto value = readSized([&](char* out, std::size_t size) {
            return ::lgetxattr(from.c_str(), name.c_str(), out, size);
        });
        if (!value || ::fsetxattr(to, name.c_str(), value->data(), value->size(), 0) != 0)
            return false;
    }
    return true;
}

} // namespace core
