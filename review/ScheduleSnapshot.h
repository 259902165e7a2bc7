#pragma once

#include "HistoryFileState.h"
#include "Schedule.h"
#include "core/LineList.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace review {

// What a deck's schedule was made from: the deck's lines (linesFingerprint) and whether it was
// alone in its folder, the history files (with how far each was read) and the time zone, the
// desired retention the due days were worked out with, and the times of the reviews counted and
// left out.
struct ScheduleSource {
    std::uint64_t deckFingerprint = 0;
    std::string timeZone;
    std::vector<FileState> files;
    double desiredRetention = 0;
    ReviewTimes times;
};

// A deck's schedule kept card by card in path for the next open. Made for the same lines and the
// same history files, the kept schedule is the schedule: a cached open then reads 20 bytes a card
// instead of the replayed history's 40, and matches nothing (on the million-card deck, 1.3 to 1.6
// times the drill's load instead of 2.2, and as little after a grade). Where the history files only
// grew at their end, their new reviews are added card by card, each where it belongs exactly to a
// card (the identities of the deck's cards come from the kept match, matchPath) and is later than
// every review counted: the full replay would put it last among the card's reviews too,
// whichever identities those were of, and it can be no copy of one counted. Anything else in the
// new lines (a carry, a problem, a review of a card not in the deck or an earlier one) gives
// nothing, and the schedule is made the long way. A snapshot whose checksum does not match, or made
// at a time when other reviews lay in the future than at now, gives nothing too.
std::optional<Schedule> keptSchedule(const std::filesystem::path& path, const core::LineList& lines,
                                     const ScheduleSource& current,
                                     const std::filesystem::path& folder,
                                     const std::filesystem::path& matchPath, const Fsrs& fsrs,
                                     Seconds now);

void keepSchedule(const std::filesystem::path& path, const Schedule& schedule,
                  const ScheduleSource& source);

} // namespace review
