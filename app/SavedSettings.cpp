#include "SavedSettings.h"

#include "review/ScheduleCache.h"

namespace app {

review::ReviewSettings savedSettings(const std::filesystem::path& folder) {
    return folder.empty() ? review::loadReviewSettings() : review::loadReviewSettings(folder);
}

void keepSettings(const review::ReviewSettings& settings, const std::filesystem::path& folder) {
    if (folder.empty())
        review::saveReviewSettings(settings);
    else
        review::saveReviewSettings(settings, folder);
}

review::Fsrs schedulerOf(const review::ReviewSettings& settings,
                         const review::FsrsParameters& parameters) {
    return review::Fsrs(settings.desiredRetention, parameters);
}

review::Schedule openSchedule(const core::LineList& lines, const std::filesystem::path& deck,
                              const review::ReviewSettings& settings,
                              const std::filesystem::path& cacheFolder,
                              const review::FsrsParameters& parameters) {
    return review::openSchedule(lines, deck, schedulerOf(settings, parameters), cacheFolder);
}

review::Statistics readStatistics(const core::LineList& lines, const std::filesystem::path& deck,
                                  review::Seconds now, const std::filesystem::path& cacheFolder,
                                  const review::ReviewSettings& settings,
                                  std::vector<std::string>& problems) {
    problems.insert(problems.end(), settings.problems.begin(), settings.problems.end());
    return review::readStatistics(lines, deck, now, cacheFolder, settings.desiredRetention,
                                  problems);
}

} // namespace app
