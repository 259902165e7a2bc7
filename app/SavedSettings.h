#pragma once

#include "core/LineList.h"
#include "review/Fsrs.h"
#include "review/FsrsParameters.h"
#include "review/ReviewSettings.h"
#include "review/Schedule.h"
#include "review/Statistics.h"

#include <filesystem>
#include <vector>

namespace app {

// The learner's saved settings (review/ReviewSettings.h) in the folder given, the user's
// configuration folder where it is empty. Their problems are in the settings, for whoever shows
// them.
review::ReviewSettings savedSettings(const std::filesystem::path& folder);

// Keeps the settings in the folder given (the user's configuration folder where it is empty).
// Raises core's file errors where it cannot be written.
void keepSettings(const review::ReviewSettings& settings, const std::filesystem::path& folder);

// The scheduler the saved settings ask for, so the review window, the statistics and
// pelnaro-deck schedule alike: their desired retention, with the model's parameters given.
review::Fsrs schedulerOf(const review::ReviewSettings& settings,
                         const review::FsrsParameters& parameters = review::kDefaultParameters);

// The deck's schedule from its history, as the saved settings ask (through the cache in
// cacheFolder, review/ScheduleCache.h).
review::Schedule
openSchedule(const core::LineList& lines, const std::filesystem::path& deck,
             const review::ReviewSettings& settings, const std::filesystem::path& cacheFolder,
             const review::FsrsParameters& parameters = review::kDefaultParameters);

// The statistics of the deck at now, as the saved settings ask; the settings' problems come first
// in problems, then the history's.
review::Statistics readStatistics(const core::LineList& lines, const std::filesystem::path& deck,
                                  review::Seconds now, const std::filesystem::path& cacheFolder,
                                  const review::ReviewSettings& settings,
                                  std::vector<std::string>& problems);

} // namespace app
