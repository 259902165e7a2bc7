#include "HistoryFileState.h"

#include "IsoTime.h"
#include "core/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace review {

namespace {

// The file systems whose change time is the kernel's own, renewed at each write.
bool keepsChangeTimes(const std::filesystem::path& folder) {
    struct statfs system {};
    if (::statfs(folder.c_str(), &system) != 0)
        return false;
    constexpr long kKnown[] = {
        0xEF53,     // ext2, ext3, ext4
        0x58465342, // xfs
        0x9123683E, // btrfs
        0x01021994, // tmpfs
        0xF2F52010, // f2fs
        0x2FC12FC1, // zfs
        0xCA451A4E, // bcachefs
        0x794C7630, // overlayfs
    };
    return std::find(std::begin(kKnown), std::end(kKnown), static_cast<long>(system.f_type)) !=
           std::end(kKnown);
}

// True where the file's bytes up to the extent are those counted.
bool countedBytesMatch(const std::filesystem::path& path, const FileExtent& extent) {
    const core::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    // Pieces small enough to be hashed from the processor's cache.
    constexpr std::size_t kPiece = 256 * 1024;
    std::string piece(kPiece, '\0');
    Xxh64Stream hash;
    std::uint64_t done = 0;
    while (done < extent.bytes) {
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, extent.bytes - done));
        const ssize_t got = ::pread(file.get(), piece.data(), wanted, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        hash.add({piece.data(), static_cast<std::size_t>(got)});
        done += static_cast<std::uint64_t>(got);
    }
    return hash.digest() == extent.counted.digest();
}

FilesChange changeOf(const FileState& kept, const FileState& now,
                     const std::filesystem::path& folder) {
    if (kept.name != now.name)
        return FilesChange::Other;
    if (kept.stampVouches && kept.sameStamp(now))
        return FilesChange::None;
    if (kept.extent.bytes != kept.size || now.size < kept.size ||
        !countedBytesMatch(folder / now.name, kept.extent))
        return FilesChange::Other;
    return now.size == kept.size ? FilesChange::None : FilesChange::Grown;
}

} // namespace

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
    const bool changeTimesKept = keepsChangeTimes(folder);
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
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
            file.changedSeconds = status.st_ctim.tv_sec;
            file.changedNanoseconds = status.st_ctim.tv_nsec;
            file.inode = status.st_ino;
            file.device = status.st_dev;
            // Two seconds cover the coarse clock file times are taken from many times over.
            file.stampVouches = changeTimesKept && status.st_ctim.tv_sec + 2 < now.tv_sec;
        }
        files.push_back(std::move(file));
    }
    return files;
}

FilesChange compareFiles(const std::vector<FileState>& kept, const std::vector<FileState>& now,
                         const std::filesystem::path& folder) {
    if (kept.size() != now.size())
        return FilesChange::Other;
    FilesChange change = FilesChange::None;
    for (std::size_t i = 0; i < now.size(); ++i) {
        switch (changeOf(kept[i], now[i], folder)) {
        case FilesChange::Other:
            return FilesChange::Other;
        case FilesChange::Grown:
            change = FilesChange::Grown;
            break;
        case FilesChange::None:
            break;
        }
    }
    return change;
}

bool nothingNew(const FileState& kept, const FileState& now) {
    return (kept.stampVouches && kept.sameStamp(now)) || now.size == kept.extent.bytes;
}

bool stampsNowVouch(const std::vector<FileState>& kept, const std::vector<FileState>& now) {
    for (std::size_t i = 0; i < kept.size() && i < now.size(); ++i) {
        if (!(kept[i].stampVouches && kept[i].sameStamp(now[i])) && now[i].stampVouches)
            return true;
    }
    return false;
}

void putFiles(CacheWriter& writer, const std::vector<FileState>& files) {
    writer.put(static_cast<std::uint32_t>(files.size()));
    for (const FileState& file : files) {
        writer.put(std::string_view(file.name));
        writer.put(file.size);
        writer.put(file.modifiedSeconds);
        writer.put(file.modifiedNanoseconds);
        writer.put(file.changedSeconds);
        writer.put(file.changedNanoseconds);
        writer.put(file.inode);
        writer.put(file.device);
        writer.put(static_cast<std::uint8_t>(file.stampVouches));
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
        file.changedSeconds = reader.get<std::int64_t>();
        file.changedNanoseconds = reader.get<std::int64_t>();
        file.inode = reader.get<std::uint64_t>();
        file.device = reader.get<std::uint64_t>();
        file.stampVouches = reader.get<std::uint8_t>() == 1;
        file.extent = reader.get<FileExtent>();
        if (!file.extent.counted.wellFormed())
            reader.fail();
        files.push_back(std::move(file));
    }
    return files;
}

} // namespace review
