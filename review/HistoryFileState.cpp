#include "HistoryFileState.h"

#include "IsoTime.h"

#include <cstdlib>
#include <sys/stat.h>

namespace review {

std::string timeZoneSignature() {
    std::string signature;
    if (const char* zone = std::getenv("TZ"))
        signature = zone;
    // Offsets in winter and summer of several years tell one zone's rules from another's.
    for (const Seconds probe : {946684800LL, 962409600LL, 1767225600LL, 1782864000LL})
        signature += ' ' + formatIsoTime(probe);
    return signature;
}

std::vector<FileState> currentFiles(const std::filesystem::path& folder) {
    std::vector<FileState> files;
    for (const auto& path : historyFiles(folder)) {
        struct stat status {};
        FileState file;
        // A file kept in the learner's own folder is named whole: its name alone is this
        // computer's file beside the deck, and folder / name must lead to it.
        file.name = path.parent_path() == folder ? path.filename().string() : path.string();
        if (::stat(path.c_str(), &status) == 0) {
            file.size = static_cast<std::uint64_t>(status.st_size);
            file.modifiedSeconds = status.st_mtim.tv_sec;
            file.modifiedNanoseconds = status.st_mtim.tv_nsec;
            file.inode = status.st_ino;
            file.device = status.st_dev;
        }
        files.push_back(std::move(file));
    }
    return files;
}

bool onlyGrewAtTheirEnd(const std::vector<FileState>& kept, const std::vector<FileState>& now) {
    if (kept.size() != now.size())
        return false;
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (!now[i].sameFile(kept[i]) || now[i].size < kept[i].size ||
            (now[i].size == kept[i].size && !now[i].unchanged(kept[i])) ||
            (now[i].size > kept[i].size && kept[i].extent.bytes != kept[i].size))
            return false;
    }
    return true;
}

bool allUnchanged(const std::vector<FileState>& kept, const std::vector<FileState>& now) {
    if (kept.size() != now.size())
        return false;
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (!now[i].unchanged(kept[i]))
            return false;
    }
    return true;
}

void putFiles(CacheWriter& writer, const std::vector<FileState>& files) {
    writer.put(static_cast<std::uint32_t>(files.size()));
    for (const FileState& file : files) {
        writer.put(std::string_view(file.name));
        writer.put(file.size);
        writer.put(file.modifiedSeconds);
        writer.put(file.modifiedNanoseconds);
        writer.put(file.inode);
        writer.put(file.device);
        writer.put(file.extent);
    }
}

std::vector<FileState> getFiles(CacheReader& reader) {
    const auto count = reader.get<std::uint32_t>();
    std::vector<FileState> files;
    for (std::uint32_t i = 0; i < count && !reader.failed(); ++i) {
        FileState file;
        file.name = reader.getText();
        file.size = reader.get<std::uint64_t>();
        file.modifiedSeconds = reader.get<std::int64_t>();
        file.modifiedNanoseconds = reader.get<std::int64_t>();
        file.inode = reader.get<std::uint64_t>();
        file.device = reader.get<std::uint64_t>();
        file.extent = reader.get<FileExtent>();
        files.push_back(std::move(file));
    }
    return files;
}

} // namespace review
