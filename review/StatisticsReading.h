#pragma once

#include "DayReviews.h"
#include "Days.h"
#include "ParameterStore.h"
#include "ReviewSession.h"
#include "Schedule.h"
#include "StatisticsView.h"
#include "core/LineList.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace review {

// What the statistics are worked out from: the deck's schedule and the days of its history, read
// once and then kept up to date.
struct StatisticsBasis {
    ParametersInForce parameters;
    std::optional<Schedule> schedule;
    ReviewDays days;
    std::exception_ptr error;
};

// The reading of the history for the statistics, to be run off the window's thread: it holds its
// own copy of the deck's lines. Its serial names the reading it belongs to.
struct StatisticsJob {
    std::uint64_t serial = 0;
    std::function<StatisticsBasis()> run;
};

// The statistics window's decisions while its figures are read and kept: what shows before the
// history is read (the charts as they were, or a sentence the first time), which reading's result
// counts, and how a 記憶完了 changes the figures without reading the history again.
class StatisticsReading {
public:
    using Clock = std::function<Seconds()>;

    StatisticsReading(Clock clock, std::filesystem::path cacheFolder);

    // Reads the figures of the deck at deck (empty for one never saved) afresh: the view says so
    // until opened() takes the result of the job takeJob() gives. problems are the settings
    // file's, told with the history's.
    void open(const core::LineList& lines, const std::filesystem::path& deck,
              double desiredRetention, std::vector<std::string> problems);
    std::optional<StatisticsJob> takeJob() { return std::exchange(job_, std::nullopt); }
    // A job's result; one for a reading since replaced is thrown away (false). The history's
    // errors are raised, the view saying the figures could not be read.
    bool opened(std::uint64_t serial, StatisticsBasis result);
    // The drill's 記憶完了 moved the unlearned card at from to the end of the deck and wrote its
    // first "good" review at time. False where the figures cannot follow it (none read yet, or
    // the card not unlearned by them): the caller reads them afresh.
    bool firstRecall(std::int32_t from, Seconds time);
    // A grade in the review window (GradedCard, ReviewSession.h), already written: the same.
    bool graded(const GradedCard& graded);

    bool loading() const noexcept { return job_.has_value() || running_; }
    const StatisticsView& view() const noexcept { return view_; }

private:
    void present();

    Clock clock_;
    std::filesystem::path cacheFolder_;
    double desiredRetention_ = 0;
    std::vector<std::string> settingsProblems_;
    std::uint64_t serial_ = 0;
    std::optional<StatisticsJob> job_;
    bool running_ = false;
    std::optional<StatisticsBasis> basis_;
    StatisticsView view_;
};

} // namespace review
