#include "FitCommand.h"

#include "core/LineList.h"
#include "review/CardMatching.h"
#include "review/DeckFolder.h"
#include "review/ParameterFit.h"
#include "review/RetentionCost.h"
#include "review/ReviewSequences.h"
#include "review/ReviewSettings.h"
#include "review/ScheduleCache.h"
#include "review/StatisticsText.h"

#include <charconv>
#include <optional>

namespace deckcli {

namespace {

using review::ParameterFit;

// The shortest digits that read back as the same number.
std::string number(double value) {
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

std::string fixed(double value, int decimals) {
    char digits[64];
    const auto result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    return std::string(digits, result.ptr);
}

const char* outcomeName(ParameterFit::Outcome outcome) {
    switch (outcome) {
    case ParameterFit::Outcome::TooFewReviews:
        return "too_few_reviews";
    case ParameterFit::Outcome::Cancelled:
        return "cancelled";
    case ParameterFit::Outcome::NoBetter:
        return "no_better";
    case ParameterFit::Outcome::Better:
        break;
    }
    return "better";
}

// The figures of the fitted parameters, the defaults and the parameters in force on the held-out
// reviews; null where no fit ran.
struct Judged {
    const ParameterFit& fit;
    std::optional<review::FitFigures> inForce;
};

std::string jsonFigures(const Judged& judged, double review::FitFigures::*figure) {
    const auto value = [&](const std::optional<review::FitFigures>& figures) {
        return figures ? number((*figures).*figure) : std::string("null");
    };
    return "{\"fitted\":" + value(judged.fit.fittedFigures) +
           ",\"default\":" + value(judged.fit.defaultFigures) +
           ",\"in_force\":" + value(judged.inForce) + '}';
}

void writeJson(const Judged& judged, const std::vector<review::RetentionCost>& costs,
               std::ostream& out) {
    const ParameterFit& fit = judged.fit;
    out << "{\"reviews\":" << fit.reviews << ",\"fitted_reviews\":" << fit.fittedReviews
        << ",\"held_out_reviews\":" << (fit.fittedFigures ? fit.fittedFigures->reviews : 0)
        << ",\n\"outcome\":\"" << outcomeName(fit.outcome) << "\",\"parameters\":[";
    for (std::size_t i = 0; i < fit.offered().size(); ++i)
        out << (i == 0 ? "" : ",") << number(fit.offered()[i]);
    out << "],\n\"log_loss\":" << jsonFigures(judged, &review::FitFigures::logLoss)
        << ",\"rmse_bins\":" << jsonFigures(judged, &review::FitFigures::rmseBins)
        << ",\n\"retention_costs\":[";
    for (std::size_t i = 0; i < costs.size(); ++i)
        out << (i == 0 ? "" : ",") << "{\"retention\":" << number(costs[i].retention)
            << ",\"reviews_per_day\":" << fixed(costs[i].reviewsPerDay, 2)
            << ",\"remembered\":" << fixed(costs[i].remembered, 4) << '}';
    out << "]}\n";
}

// inForce names the parameters in force where they are not the defaults ("--parameters の" or
// "選んだ"), nullptr where they are.
void writeText(const Judged& judged, const std::vector<review::RetentionCost>& costs,
               const char* inForce, std::ostream& out) {
    const std::string inForceName = inForce == nullptr ? "" : std::string(inForce) + "もの";
    const ParameterFit& fit = judged.fit;
    out << "日をおいた復習: " << fit.reviews << " 回";
    if (fit.fittedFigures)
        out << "（合わせるのに古い " << fit.fittedReviews << " 回、確かめるのに新しい "
            << fit.fittedFigures->reviews << " 回）";
    out << '\n';
    if (fit.fittedFigures && fit.defaultFigures) {
        out << "対数損失（新しい復習で）: 合わせたもの " << fixed(fit.fittedFigures->logLoss, 4)
            << "、既定 " << fixed(fit.defaultFigures->logLoss, 4);
        if (inForce != nullptr)
            out << "、" << inForceName << " " << fixed(judged.inForce->logLoss, 4);
        out << "\nRMSE（ビンごと）: 合わせたもの "
            << review::percentText(fit.fittedFigures->rmseBins) << "、既定 "
            << review::percentText(fit.defaultFigures->rmseBins);
        if (inForce != nullptr)
            out << "、" << inForceName << " " << review::percentText(judged.inForce->rmseBins);
        out << '\n';
    }
    out << fit.verdict() << '\n'
        << (fit.outcome == ParameterFit::Outcome::Better ? "合わせたパラメータ"
                                                         : "既定のパラメータ")
        << "（--parameters に渡せます）:\n"
        << review::parametersText(fit.offered()) << '\n';
    out << "\n目標の記憶率ごとの今後 1 年（" << (inForce == nullptr ? "既定の" : inForce)
        << "パラメータで）:\n";
    if (costs.empty()) {
        out << "履歴のある覚えたカードがないので見積もれません\n";
        return;
    }
    out << "目標の記憶率\t1 日の復習\t覚えている割合\n";
    for (const review::RetentionCost& cost : costs)
        out << review::percentText(cost.retention) << '\t' << fixed(cost.reviewsPerDay, 2)
            << " 回\t" << review::percentText(cost.remembered) << '\n';
}

} // namespace

int fit(const Options& options, const ReviewOptions& review, std::ostream& out,
        std::ostream& report) {
    expectOneDeck(options);
    if (review.card || review.grade || review.raw)
        throw UsageError("fit は --card、--grade、--raw を取りません");
    const review::Seconds now = timeOf(review);
    const review::FsrsParameters inForce = parametersOf(review, options.files[0], report);
    core::LineList lines;
    lines.load(options.files[0]);
    // The merged history is let go once its cards' sequences are gathered: the schedule below
    // may read it again, and ten million reviews take a quarter of a gigabyte.
    const review::ReviewSequences sequences = [&] {
        const review::MergedHistory history =
            review::readHistory(review::historyFolderOf(options.files[0]));
        for (const std::string& problem : history.problems)
            report << "pelnaro-deck: " << problem << '\n';
        return review::reviewSequences(
            history, review::matchCards(lines, history, review::deckFolderOf(options.files[0])));
    }();
    const ParameterFit fitted = review::fitParameters(sequences);
    Judged judged{fitted, std::nullopt};
    if (fitted.fittedFigures)
        judged.inForce = review::evaluateParameters(sequences, inForce, fitted.heldOutFrom);

    const review::Fsrs fsrs(review::loadReviewSettings().desiredRetention, inForce);
    review::Schedule schedule =
        review::openSchedule(lines, options.files[0], fsrs, review::defaultCacheFolder());
    const std::vector<review::RetentionCost> costs =
        review::retentionCosts(schedule, schedule.dayOf(now), inForce);
    if (review.json)
        writeJson(judged, costs, out);
    else
        writeText(judged, costs,
                  review.parameters                       ? "--parameters の"
                  : inForce != review::kDefaultParameters ? "選んだ"
                                                          : nullptr,
                  out);
    return 0;
}

} // namespace deckcli
