#include "ScheduleSnapshot.h"

#include "CacheFile.h"
#include "CardMatchCache.h"

namespace review {

namespace {

// Raised whenever the model's states change or the history's lines are read otherwise (a program
// before the editor's lines counted them as problems), so a snapshot an earlier program kept is
// replayed again instead of trusted.
constexpr std::string_view kMagic = "pelnaro-schedule 3\n";
// A snapshot that lags the history files by more than this many reviews is kept again, so the
// lines read at each open stay few.
constexpr std::size_t kReviewsWorthKeeping = 10'000;

struct Snapshot {
    ScheduleSource source;
    Schedule::Kept kept;
};

// The snapshot's source, and the rest only where wanted says the source will do.
template <typename Wanted>
std::optional<Snapshot> loadSnapshot(const std::filesystem::path& path, Wanted wanted) {
    std::uint64_t size = 0;
    const core::FileDescriptor file = openCacheFile(path, size);
    if (file.get() < 0)
        return std::nullopt;
    CacheReader reader(file.get(), size);
    if (reader.getBytes(kMagic.size()) != kMagic)
        return std::nullopt;
    Snapshot snapshot;
    snapshot.source.deckFingerprint = reader.get<std::uint64_t>();
    snapshot.source.desiredRetention = reader.get<double>();
    snapshot.source.timeZone = reader.getText();
    snapshot.source.times = reader.get<ReviewTimes>();
    snapshot.source.files = getFiles(reader);
    if (reader.failed() || !wanted(snapshot.source))
        return std::nullopt;
    snapshot.kept.firstDay = reader.get<std::int32_t>();
    snapshot.kept.reviewsPerDay = reader.getAll<std::vector<std::int32_t>>();
    snapshot.kept.problems = reader.getTexts();
    snapshot.kept.cards = reader.getAll<LargeVector<CardMemory>>();
    if (!reader.good())
        return std::nullopt;
    return snapshot;
}

// The reviews the files gained since the snapshot, added to the schedule; false where one cannot
// be added card by card.
bool addLaterReviews(Schedule& schedule, ScheduleSource& source, const std::vector<FileState>& kept,
                     const std::filesystem::path& folder, const KeptCards& cards, Seconds now,
                     std::size_t& added) {
    std::vector<FileState>& files = source.files;
    for (std::size_t i = 0; i < files.size(); ++i) {
        files[i].extent = kept[i].extent;
        if (nothingNew(kept[i], files[i]))
            continue;
        const MergedHistory later = readHistoryTail(folder / files[i].name, files[i].extent, now);
        if (!later.carries.empty() || !later.problems.empty())
            return false;
        for (const MergedHistory::Entry& entry : later.reviews) {
            const std::int32_t card = cards.firstWith(later.identities[entry.identity()]);
            // One at the time of a review counted could be a copy of it (the same id), of this
            // card or another: the merge keeps one of them, which only the whole history says.
            if (card < 0 || entry.time <= source.times.latestTaken)
                return false;
            schedule.record(card, entry.time, entry.grade());
            ++added;
        }
        source.times.add(later.times);
    }
    return true;
}

} // namespace

std::optional<Schedule> keptSchedule(const std::filesystem::path& path, const core::LineList& lines,
                                     const ScheduleSource& current,
                                     const std::filesystem::path& folder,
                                     const std::filesystem::path& matchPath, const Fsrs& fsrs,
                                     Seconds now) {
    FilesChange change = FilesChange::Other;
    std::optional<Snapshot> snapshot = loadSnapshot(path, [&](const ScheduleSource& kept) {
        if (kept.deckFingerprint != current.deckFingerprint || kept.timeZone != current.timeZone ||
            kept.desiredRetention != current.desiredRetention || !kept.times.sameAt(now))
            return false;
        change = compareFiles(kept.files, current.files, folder);
        return change != FilesChange::Other;
    });
    if (!snapshot || snapshot->kept.cards.size() != static_cast<std::size_t>(cardCountOf(lines)))
        return std::nullopt;
    const std::vector<FileState> keptFiles = std::move(snapshot->source.files);
    ScheduleSource grown = current;
    grown.times = snapshot->source.times;
    Schedule schedule(lines, std::move(snapshot->kept), fsrs);
    std::size_t added = 0;
    if (change == FilesChange::Grown) {
        const std::optional<KeptCards> cards =
            KeptCards::open(matchPath, current.deckFingerprint, schedule.cardCount());
        if (!cards || !addLaterReviews(schedule, grown, keptFiles, folder, *cards, now, added))
            return std::nullopt;
    } else {
        for (std::size_t i = 0; i < keptFiles.size(); ++i)
            grown.files[i].extent = keptFiles[i].extent;
    }
    // Kept again once it lags by many reviews, or where the files' stamps can now spare the next
    // open hashing them.
    if (added >= kReviewsWorthKeeping || stampsNowVouch(keptFiles, current.files))
        keepSchedule(path, schedule, grown);
    return schedule;
}

void keepSchedule(const std::filesystem::path& path, const Schedule& schedule,
                  const ScheduleSource& source) {
    CacheWriter writer;
    writer.bytes() = kMagic;
    writer.put(source.deckFingerprint);
    writer.put(source.desiredRetention);
    writer.put(std::string_view(source.timeZone));
    writer.put(source.times);
    putFiles(writer, source.files);
    writer.put(schedule.firstCountedDay());
    writer.putAll(schedule.reviewsPerDay());
    writer.putTexts(schedule.problems());
    writer.putAll(schedule.cards());
    writeCacheFile(path, writer);
}

} // namespace review
