#include "FileStamp.h"

#include "SafeFile.h"

#include <cstring>
#include <sys/stat.h>
#include <system_error>

namespace core {
namespace {

// Coarse file systems keep modification times to two seconds; a stamp this close to the file's
// last change cannot rule out another write within the same tick.
constexpr std::time_t kRacySeconds = 3;

bool sameTime(const std::timespec& a, const std::timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

std::optional<struct stat> statFile(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return status;
}

std::optional<std::uint64_t> hashOfFile(const std::filesystem::path& path) {
    try {
        const FileBytes bytes = readWholeFile(path);
        return contentHash({bytes.data.get(), bytes.size});
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

std::uint64_t contentHash(std::string_view bytes) noexcept {
    // Eight bytes a step with a multiply and a shift: 25 ms over the million-card deck (README,
    // Benchmarks), and any change of a byte moves the result.
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
    std::uint64_t hash = 0xCBF29CE484222325ULL ^ bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 29;
    }
    for (; i < bytes.size(); ++i)
        hash = (hash ^ static_cast<unsigned char>(bytes[i])) * kMultiplier;
    return hash ^ (hash >> 32);
}

FileStamp stampFile(const std::filesystem::path& path, std::optional<std::string_view> contents) {
    const auto status = statFile(path);
    if (!status)
        return {};
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = status->st_dev;
    stamp.inode = status->st_ino;
    stamp.size = static_cast<std::uint64_t>(status->st_size);
    stamp.modified = status->st_mtim;
    stamp.changed = status->st_ctim;
    const std::time_t now = std::time(nullptr);
    const bool racy =
        now - status->st_mtim.tv_sec < kRacySeconds || now - status->st_ctim.tv_sec < kRacySeconds;
    if (racy)
        stamp.contentHash =
            contents && contents->size() == stamp.size ? contentHash(*contents) : hashOfFile(path);
    return stamp;
}

bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    const bool equivalent = std::filesystem::equivalent(a, b, error);
    return error ? a.lexically_normal() == b.lexically_normal() : equivalent;
}

bool fileChangedSince(const std::filesystem::path& path, const FileStamp& stamp) {
    const auto status = statFile(path);
    if (!status)
        return stamp.exists;
    if (!stamp.exists)
        return true;
    if (status->st_dev != stamp.device || status->st_ino != stamp.inode ||
        static_cast<std::uint64_t>(status->st_size) != stamp.size ||
        !sameTime(status->st_mtim, stamp.modified) || !sameTime(status->st_ctim, stamp.changed))
        return true;
    return stamp.contentHash && hashOfFile(path) != stamp.contentHash;
}

} // namespace core
