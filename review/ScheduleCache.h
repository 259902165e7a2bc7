#pragma once

#include "DayReviews.h"
#include "Fsrs.h"
#include "Schedule.h"
#include "core/LineList.h"

#include <filesystem>

namespace review {

// Builds a deck's schedule the quick way where it can, always as a fresh replay of the whole
// history at now would build it. The history replayed card identity by card identity is kept in
// cacheFolder, one file a history folder, with the stamp of every history file it was read from
// and the hash of the bytes counted (HistoryFileState.h), the time zone it was counted in, and
// the times that say whether a reading at another now counts the same reviews (a review more
// than a day ahead of now is left out while it is). Opening again with the same files takes it
// as it is; files that only grew at their end (new reviews, later than the ones kept) add their
// new lines to it; anything else, or a cache that cannot be read or whose checksum does not
// match, reads and replays the whole history again and keeps the result. The cache is derived
// only: deleting it loses nothing.
// Where days is given, it gets what the statistics count of each day of the whole history.
Schedule openSchedule(const core::LineList& lines, const std::filesystem::path& deck,
                      const Fsrs& fsrs, const std::filesystem::path& cacheFolder,
                      ReviewDays* days = nullptr, Seconds now = computerClock());

// $XDG_CACHE_HOME/pelnaro, or ~/.cache/pelnaro.
std::filesystem::path defaultCacheFolder();

} // namespace review
