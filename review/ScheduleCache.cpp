#include "ScheduleCache.h"

#include "IdentityReplay.h"
#include "IsoTime.h"
#include "Xxh64.h"
#include "core/Errors.h"
#include "core/SafeFile.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

namespace review {

namespace {

constexpr std::string_view kCacheMagic = "pelnaro-review-cache 2\n";
constexpr std::size_t kReviewsWorthSaving = 10'000;

struct FileState {
    std::string name;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::uint64_t inode = 0;
    std::uint64_t device = 0;
    FileExtent extent;

    bool sameFile(const FileState& other) const {
        return name == other.name && inode == other.inode && device == other.device;
    }
    bool unchanged(const FileState& other) const {
        return sameFile(other) && size == other.size && modifiedSeconds == other.modifiedSeconds &&
               modifiedNanoseconds == other.modifiedNanoseconds;
    }
};

struct Cache {
    std::string timeZone;
    std::vector<FileState> files;
    ReplayedHistory replayed;
};

// The days a history is counted in depend on the time zone: the cache holds only for the same.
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
        file.name = path.filename().string();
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

class Writer {
public:
    template <typename T> void put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void put(std::string_view text) {
        put(static_cast<std::uint64_t>(text.size()));
        bytes_ += text;
    }
    template <typename Table> void putAll(const Table& values) {
        using T = typename Table::value_type;
        static_assert(std::is_trivially_copyable_v<T>);
        put(static_cast<std::uint64_t>(values.size()));
        if (!values.empty())
            bytes_.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
    }
    std::string& bytes() { return bytes_; }

private:
    std::string bytes_;
};

// Reads what Writer wrote; any read past the end leaves it failed, so a cut or foreign file
// is simply not taken.
class Reader {
public:
    explicit Reader(std::string_view bytes)
        : rest_(bytes) {}

    template <typename T> T get() {
        T value{};
        if (rest_.size() < sizeof value) {
            failed_ = true;
            return value;
        }
        std::memcpy(&value, rest_.data(), sizeof value);
        rest_.remove_prefix(sizeof value);
        return value;
    }
    std::string getText() {
        const auto size = get<std::uint64_t>();
        if (size > rest_.size()) {
            failed_ = true;
            return {};
        }
        std::string text(rest_.substr(0, size));
        rest_.remove_prefix(size);
        return text;
    }
    template <typename Table> Table getAll() {
        using T = typename Table::value_type;
        static_assert(std::is_trivially_copyable_v<T>);
        const auto count = get<std::uint64_t>();
        if (count > rest_.size() / sizeof(T)) {
            failed_ = true;
            return {};
        }
        Table values(count);
        if (count > 0)
            std::memcpy(values.data(), rest_.data(), count * sizeof(T));
        rest_.remove_prefix(count * sizeof(T));
        return values;
    }
    bool good() const { return !failed_ && rest_.empty(); }

private:
    std::string_view rest_;
    bool failed_ = false;
};

// The statistics' figures a day, after the rest of the replayed history.
void putReviewDays(Writer& writer, const ReviewDays& days) {
    writer.put(days.firstDay);
    writer.putAll(days.days);
}

ReviewDays getReviewDays(Reader& reader) {
    ReviewDays days;
    days.firstDay = reader.get<std::int32_t>();
    days.days = reader.getAll<std::vector<DayReviews>>();
    return days;
}

std::optional<Cache> loadCache(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    core::FileBytes bytes;
    try {
        bytes = core::readWholeFile(path);
    } catch (const core::Exception&) {
        return std::nullopt;
    }
    std::string_view text(bytes.data.get(), bytes.size);
    if (!text.starts_with(kCacheMagic))
        return std::nullopt;
    Reader reader(text.substr(kCacheMagic.size()));
    Cache cache;
    cache.timeZone = reader.getText();
    const auto fileCount = reader.get<std::uint32_t>();
    for (std::uint32_t i = 0; i < fileCount && i < 100000; ++i) {
        FileState file;
        file.name = reader.getText();
        file.size = reader.get<std::uint64_t>();
        file.modifiedSeconds = reader.get<std::int64_t>();
        file.modifiedNanoseconds = reader.get<std::int64_t>();
        file.inode = reader.get<std::uint64_t>();
        file.device = reader.get<std::uint64_t>();
        file.extent = reader.get<FileExtent>();
        cache.files.push_back(std::move(file));
    }
    ReplayedHistory& replayed = cache.replayed;
    replayed.identities = reader.getAll<LargeVector<CardIdentity>>();
    replayed.memories = reader.getAll<LargeVector<IdentityMemory>>();
    replayed.carries = reader.getAll<std::vector<IdentityCarry>>();
    replayed.firstDay = reader.get<std::int32_t>();
    replayed.reviewsPerDay = reader.getAll<std::vector<std::int32_t>>();
    const auto problemCount = reader.get<std::uint32_t>();
    for (std::uint32_t i = 0; i < problemCount && i < 100000; ++i)
        replayed.problems.push_back(reader.getText());
    replayed.days = getReviewDays(reader);
    if (!reader.good() || replayed.memories.size() != replayed.identities.size() ||
        cache.files.size() != fileCount || replayed.problems.size() != problemCount)
        return std::nullopt;
    return cache;
}

void saveCache(const std::filesystem::path& path, const Cache& cache) {
    Writer writer;
    writer.bytes() = kCacheMagic;
    writer.put(std::string_view(cache.timeZone));
    writer.put(static_cast<std::uint32_t>(cache.files.size()));
    for (const FileState& file : cache.files) {
        writer.put(std::string_view(file.name));
        writer.put(file.size);
        writer.put(file.modifiedSeconds);
        writer.put(file.modifiedNanoseconds);
        writer.put(file.inode);
        writer.put(file.device);
        writer.put(file.extent);
    }
    const ReplayedHistory& replayed = cache.replayed;
    writer.putAll(replayed.identities);
    writer.putAll(replayed.memories);
    writer.putAll(replayed.carries);
    writer.put(replayed.firstDay);
    writer.putAll(replayed.reviewsPerDay);
    writer.put(static_cast<std::uint32_t>(replayed.problems.size()));
    for (const std::string& problem : replayed.problems)
        writer.put(std::string_view(problem));
    putReviewDays(writer, replayed.days);
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    try {
        core::replaceFileContents(path, writer.bytes().data(), writer.bytes().size(),
                                  core::FlushToDisk::No);
    } catch (const core::Exception&) {
        // Only derived: the next open reads the history again.
    }
}

// The kept history brought up to date with files that only grew at their end, every one read
// whole before; nothing where anything else changed. newReviews gets how many the new lines held.
std::optional<ReplayedHistory> updated(Cache& cache, std::vector<FileState>& files,
                                       const std::filesystem::path& folder, const Fsrs& fsrs,
                                       std::size_t& newReviews) {
    if (cache.files.size() != files.size())
        return std::nullopt;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const FileState& kept = cache.files[i];
        if (!files[i].sameFile(kept) || files[i].size < kept.size ||
            (files[i].size == kept.size && !files[i].unchanged(kept)) ||
            (files[i].size > kept.size && kept.extent.bytes != kept.size))
            return std::nullopt;
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        files[i].extent = cache.files[i].extent;
        if (files[i].unchanged(cache.files[i]))
            continue;
        const MergedHistory later = readHistoryTail(folder / files[i].name, files[i].extent);
        newReviews += later.reviews.size();
        if (!addLaterReviews(cache.replayed, later, fsrs))
            return std::nullopt;
    }
    return std::move(cache.replayed);
}

} // namespace

std::filesystem::path defaultCacheFolder() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && *xdg == '/')
        return std::filesystem::path(xdg) / "pelnaro";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/')
        return std::filesystem::path(home) / ".cache" / "pelnaro";
    if (const passwd* account = ::getpwuid(::getuid()); account != nullptr)
        return std::filesystem::path(account->pw_dir) / ".cache" / "pelnaro";
    return {};
}

Schedule openSchedule(const core::LineList& lines, const std::filesystem::path& deck,
                      const Fsrs& fsrs, const std::filesystem::path& cacheFolder,
                      ReviewDays* days) {
    const std::filesystem::path folder = historyFolderOf(deck);
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    const std::filesystem::path cachePath =
        cacheFolder / ("review-" + toHex({xxh64(absolute.string()), 0}).substr(0, 16) + ".cache");
    Cache current{timeZoneSignature(), currentFiles(folder), {}};

    std::optional<ReplayedHistory> replayed;
    if (auto kept = loadCache(cachePath); kept && kept->timeZone == current.timeZone) {
        bool unchanged = kept->files.size() == current.files.size();
        for (std::size_t i = 0; unchanged && i < current.files.size(); ++i)
            unchanged = current.files[i].unchanged(kept->files[i]);
        if (unchanged) {
            replayed = std::move(kept->replayed);
        } else {
            std::size_t newReviews = 0;
            replayed = updated(*kept, current.files, folder, fsrs, newReviews);
            // The cache is written again only once the new lines are many: rewriting 40 MB for
            // a day's reviews would cost more than reading those lines again at each open.
            if (replayed && newReviews >= kReviewsWorthSaving) {
                current.replayed = std::move(*replayed);
                saveCache(cachePath, current);
                replayed = std::move(current.replayed);
            }
        }
    }
    std::optional<MergedHistory> merged;
    if (!replayed) {
        std::vector<FileExtent> extents;
        merged = readHistory(folder, &extents);
        // A file made or removed between the listing and the reading: keep nothing this time.
        if (extents.size() == current.files.size()) {
            for (std::size_t i = 0; i < extents.size(); ++i)
                current.files[i].extent = extents[i];
            current.replayed = replayByIdentity(*merged, fsrs);
            saveCache(cachePath, current);
            replayed = std::move(current.replayed);
        } else {
            replayed = replayByIdentity(*merged, fsrs);
        }
    }
    if (days != nullptr)
        *days = replayed->days;
    Schedule schedule(lines, *replayed, fsrs);
    if (!schedule.needsFullReplay())
        return schedule;
    if (!merged)
        merged = readHistory(folder);
    return Schedule(lines, *merged, fsrs);
}

} // namespace review
