#include "ScheduleCache.h"

#include "CacheFile.h"
#include "CardMatchCache.h"
#include "DeckFolder.h"
#include "HistoryFileState.h"
#include "IdentityReplay.h"
#include "IsoTime.h"
#include "ScheduleSnapshot.h"
#include "Xxh64.h"
#include "core/Errors.h"
#include "core/FileDescriptor.h"
#include "core/SafeFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

namespace review {

namespace {

// Raised whenever the model's states change or the history's lines are read otherwise (a program
// before the editor's lines counted them as problems), so a cache an earlier program kept is
// replayed again instead of trusted.
constexpr std::string_view kCacheMagic = "pelnaro-review-cache 4\n";
constexpr std::size_t kReviewsWorthSaving = 10'000;

struct Cache {
    std::string timeZone;
    std::vector<FileState> files;
    ReplayedHistory replayed;
};

// The statistics' figures a day, after the rest of the replayed history.
void putReviewDays(CacheWriter& writer, const ReviewDays& days) {
    writer.put(days.firstDay);
    writer.putAll(days.days);
}

ReviewDays getReviewDays(CacheReader& reader) {
    ReviewDays days;
    days.firstDay = reader.get<std::int32_t>();
    days.days = reader.getAll<std::vector<DayReviews>>();
    return days;
}

std::optional<Cache> loadCache(const std::filesystem::path& path) {
    std::uint64_t size = 0;
    const core::FileDescriptor file = openCacheFile(path, size);
    if (file.get() < 0)
        return std::nullopt;
    CacheReader reader(file.get(), size);
    if (reader.getBytes(kCacheMagic.size()) != kCacheMagic)
        return std::nullopt;
    Cache cache;
    cache.timeZone = reader.getText();
    cache.files = getFiles(reader);
    ReplayedHistory& replayed = cache.replayed;
    replayed.identities = reader.getAll<LargeVector<CardIdentity>>();
    replayed.memories = reader.getAll<LargeVector<IdentityMemory>>();
    replayed.carries = reader.getAll<std::vector<IdentityCarry>>();
    replayed.firstDay = reader.get<std::int32_t>();
    replayed.reviewsPerDay = reader.getAll<std::vector<std::int32_t>>();
    replayed.problems = reader.getTexts();
    replayed.days = getReviewDays(reader);
    replayed.times = reader.get<ReviewTimes>();
    if (!reader.good() || replayed.memories.size() != replayed.identities.size())
        return std::nullopt;
    return cache;
}

void saveCache(const std::filesystem::path& path, const Cache& cache) {
    CacheWriter writer;
    writer.bytes() = kCacheMagic;
    writer.put(std::string_view(cache.timeZone));
    putFiles(writer, cache.files);
    const ReplayedHistory& replayed = cache.replayed;
    writer.putAll(replayed.identities);
    writer.putAll(replayed.memories);
    writer.putAll(replayed.carries);
    writer.put(replayed.firstDay);
    writer.putAll(replayed.reviewsPerDay);
    writer.putTexts(replayed.problems);
    putReviewDays(writer, replayed.days);
    writer.put(replayed.times);
    writeCacheFile(path, writer);
}

// The kept history brought up to date with files that only grew at their end (compareFiles()
// said so), every one read whole before; nothing where the new lines hold anything but reviews
// and carries, so the problems stay in the order a fresh reading gives them. newReviews gets how
// many the new lines held; files get the extents read to.
std::optional<ReplayedHistory> updated(Cache& cache, std::vector<FileState>& files,
                                       const std::filesystem::path& folder, const Fsrs& fsrs,
                                       Seconds now, std::size_t& newReviews) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        files[i].extent = cache.files[i].extent;
        if (nothingNew(cache.files[i], files[i]))
            continue;
        const MergedHistory later = readHistoryTail(folder / files[i].name, files[i].extent, now);
        newReviews += later.reviews.size();
        if (!later.problems.empty() || !addLaterReviews(cache.replayed, later, fsrs))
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
                      const Fsrs& fsrs, const std::filesystem::path& cacheFolder, ReviewDays* days,
                      Seconds now) {
    const std::filesystem::path folder = historyFolderOf(deck);
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    const std::filesystem::path cachePath =
        cacheFolder /
        ("review-" +
         toHex({xxh64(absolute.string() + cacheKeyOf(fsrs.parameters())), 0}).substr(0, 16) +
         ".cache");
    const std::filesystem::path matchPath =
        std::filesystem::path(cachePath).replace_extension(".match");
    const std::filesystem::path snapshotPath =
        std::filesystem::path(cachePath).replace_extension(".schedule");
    Cache current{timeZoneSignature(), currentFiles(folder), {}};
    // Whether a card can be found by one side depends on the other decks beside this one: the
    // kept schedule and match are for the deck's lines and that alike.
    const DeckFolder deckFolder = deckFolderOf(deck);
    const std::uint64_t deckKey[] = {linesFingerprint(lines),
                                     static_cast<std::uint64_t>(deckFolder)};
    ScheduleSource source{xxh64({reinterpret_cast<const char*>(deckKey), sizeof deckKey}),
                          current.timeZone,
                          current.files,
                          fsrs.desiredRetention(),
                          {}};
    // The schedule kept card by card holds no figures a day: the statistics take the replay.
    if (days == nullptr)
        if (std::optional<Schedule> kept =
                keptSchedule(snapshotPath, lines, source, folder, matchPath, fsrs, now))
            return std::move(*kept);

    std::optional<ReplayedHistory> replayed;
    // The files as far as they were replayed, where that is known.
    std::optional<std::vector<FileState>> replayedFiles;
    if (auto kept = loadCache(cachePath);
        kept && kept->timeZone == current.timeZone && kept->replayed.times.sameAt(now)) {
        const FilesChange change = compareFiles(kept->files, current.files, folder);
        std::size_t newReviews = 0;
        if (change != FilesChange::Other)
            replayed = updated(*kept, current.files, folder, fsrs, now, newReviews);
        // The cache is written again only once the new lines are many (rewriting 40 MB for a
        // day's reviews would cost more than reading those lines again at each open), or where
        // the files' stamps can now spare the next open hashing them.
        if (replayed &&
            (newReviews >= kReviewsWorthSaving || stampsNowVouch(kept->files, current.files))) {
            current.replayed = std::move(*replayed);
            saveCache(cachePath, current);
            replayed = std::move(current.replayed);
        }
        if (replayed)
            replayedFiles = current.files;
    }
    std::optional<MergedHistory> merged;
    if (!replayed) {
        std::vector<FileExtent> extents;
        merged = readHistory(folder, &extents, now);
        // A file made or removed between the listing and the reading: keep nothing this time.
        if (extents.size() == current.files.size()) {
            for (std::size_t i = 0; i < extents.size(); ++i)
                current.files[i].extent = extents[i];
            current.replayed = replayByIdentity(*merged, fsrs);
            saveCache(cachePath, current);
            replayed = std::move(current.replayed);
            replayedFiles = current.files;
        } else {
            replayed = replayByIdentity(*merged, fsrs);
        }
    }
    if (days != nullptr)
        *days = replayed->days;
    Schedule schedule(
        lines, *replayed,
        cardsOfReplayed(lines, source.deckFingerprint, deckFolder, *replayed, matchPath), fsrs);
    if (!schedule.needsFullReplay()) {
        if (replayedFiles) {
            source.files = std::move(*replayedFiles);
            source.times = replayed->times;
            keepSchedule(snapshotPath, schedule, source);
        }
        return schedule;
    }
    if (!merged)
        merged = readHistory(folder, nullptr, now);
    return Schedule(lines, *merged, fsrs, deckFolder);
}

} // namespace review
