#pragma once

#include "Days.h"
#include "RetentionCost.h"
#include "core/LineList.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace review {

// What the 目標の記憶率 dialog's chart shows, all decided: a bar a retention for the reviews a day
// and a mark for the share remembered, or a sentence where there is nothing to cost. Texts are
// UTF-8.
struct RetentionChartView {
    std::vector<RetentionCost> costs;
    // Under each bar ("90%"), and what hovering it says.
    std::vector<std::string> labels;
    std::vector<std::string> tips;
    // The parameters the costs were worked out with.
    std::string model;
    // Shown instead of the chart.
    std::string message;

    bool operator==(const RetentionChartView&) const = default;
};

// What the chart says while the costs are worked out.
RetentionChartView retentionChartLoading();

// The costs of the deck at deck (empty for one never saved) over the next year from now, with
// the parameters in force in its history folder (ParameterStore.h), to be run off the window's
// thread: it holds its own copy of the lines. The schedule is opened with the learner's desired
// retention, so the kept schedule of the review window is the one read. An error is a sentence.
std::function<RetentionChartView()> retentionCostJob(const core::LineList& lines,
                                                     const std::filesystem::path& deck,
                                                     std::filesystem::path cacheFolder,
                                                     double desiredRetention, Seconds now);

} // namespace review
