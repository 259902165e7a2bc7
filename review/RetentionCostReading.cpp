#include "RetentionCostReading.h"

#include "ParameterStore.h"
#include "ScheduleCache.h"
#include "StatisticsText.h"

#include <cmath>
#include <cstdio>
#include <exception>

namespace review {

namespace {

RetentionChartView present(const std::vector<RetentionCost>& costs,
                           const ChosenParameters& parameters) {
    RetentionChartView view;
    view.model = modelText(parameters);
    if (costs.empty()) {
        view.message = "履歴のある覚えたカードがないので、目標の記憶率ごとの復習の量は"
                       "まだ見積もれません。";
        return view;
    }
    view.costs = costs;
    for (const RetentionCost& cost : costs) {
        char reviews[32];
        std::snprintf(reviews, sizeof reviews, "%.1f", cost.reviewsPerDay);
        view.labels.push_back(std::to_string(std::lround(cost.retention * 100)) + "%");
        view.tips.push_back("目標の記憶率 " + view.labels.back() + ": 1 日に平均 " + reviews +
                            " 回の復習、覚えている割合 " + percentText(cost.remembered));
    }
    return view;
}

} // namespace

RetentionChartView retentionChartLoading() {
    RetentionChartView view;
    view.message = "目標の記憶率ごとの今後 1 年の復習の量を見積もっています…";
    return view;
}

std::function<RetentionChartView()> retentionCostJob(const core::LineList& lines,
                                                     const std::filesystem::path& deck,
                                                     std::filesystem::path cacheFolder,
                                                     double desiredRetention, Seconds now) {
    return [lines, deck, cacheFolder = std::move(cacheFolder), desiredRetention, now] {
        RetentionChartView view;
        if (deck.empty()) {
            view.message = "デッキがファイルに保存されていないので、復習の記録がなく、"
                           "見積もれません。";
            return view;
        }
        try {
            const ParametersInForce inForce = loadParameters(historyFolderOf(deck));
            const FsrsParameters& parameters = inForce.chosen.parameters;
            Schedule schedule =
                openSchedule(lines, deck, Fsrs(desiredRetention, parameters), cacheFolder);
            return present(retentionCosts(schedule, schedule.dayOf(now), parameters),
                           inForce.chosen);
        } catch (const std::exception&) {
            view.message = "復習の記録を読めなかったので、見積もれません。";
        }
        return view;
    };
}

} // namespace review
