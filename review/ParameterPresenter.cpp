#include "ParameterPresenter.h"

#include "CardMatching.h"
#include "DeckFolder.h"
#include "History.h"
#include "ReviewSequences.h"
#include "StatisticsText.h"

#include <cstdio>

namespace review {

namespace {

std::string fixed(double value, const char* format = "%.4f") {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The fit's verdict in the dialog's words, which call the defaults 標準の値.
std::string verdictOf(const ParameterFit& fit) {
    switch (fit.outcome) {
    case ParameterFit::Outcome::TooFewReviews:
        return "日をおいた復習が " + std::to_string(fit.reviews) + " 回で、合わせるのに要る " +
               std::to_string(kMinimumFitReviews) +
               " 回に満たないため、まだ合わせられません。標準の値のままにします。";
    case ParameterFit::Outcome::Cancelled:
        return "合わせるのを取りやめました。使う値は変わりません。";
    case ParameterFit::Outcome::NoBetter:
        return "求めた値は、取っておいた新しい復習 " + std::to_string(fit.fittedFigures->reviews) +
               " 回の予測で標準の値に勝たないため、使えません。";
    case ParameterFit::Outcome::Better:
        break;
    }
    return "求めた値は、取っておいた新しい復習 " + std::to_string(fit.fittedFigures->reviews) +
           " 回を標準の値よりよく予測します。";
}

} // namespace

ParameterPresenter::ParameterPresenter(const core::LineList& lines, std::filesystem::path deck,
                                       std::string computer, ChosenParameters inForce, Clock clock)
    : lines_(lines)
    , deck_(std::move(deck))
    , computer_(std::move(computer))
    , inForce_(inForce)
    , clock_(std::move(clock)) {
    render();
}

void ParameterPresenter::fit() {
    cancel();
    fit_.reset();
    ++serial_;
    if (deck_.empty()) {
        status_ =
            "このデッキはまだファイルに保存されていないので、合わせる復習の記録がありません。";
        render();
        return;
    }
    control_ = std::make_shared<Control>();
    status_ = "復習の記録を読んで、記憶のモデルを合わせています…";
    job_ = FitJob{serial_, [lines = lines_, deck = deck_, control = control_] {
                      FitResult result;
                      try {
                          // The merged history is let go once the sequences are gathered.
                          const ReviewSequences sequences = [&] {
                              const MergedHistory history = readHistory(historyFolderOf(deck));
                              return reviewSequences(
                                  history, matchCards(lines, history, deckFolderOf(deck)));
                          }();
                          FitSettings settings;
                          settings.progress = [control](double share) {
                              control->progress = share;
                              return !control->cancelled;
                          };
                          result.fit = fitParameters(sequences, settings);
                      } catch (...) {
                          result.error = std::current_exception();
                      }
                      return result;
                  }};
    render();
}

bool ParameterPresenter::fitted(std::uint64_t serial, FitResult result) {
    if (serial != serial_ || !control_)
        return false;
    const bool cancelled = control_->cancelled;
    control_.reset();
    if (result.error) {
        status_ = "復習の記録を読めなかったため、記憶のモデルを合わせられませんでした。";
        render();
        std::rethrow_exception(result.error);
    }
    // A fit stopped while the history was still read ran to its end: it is dropped all the same.
    if (cancelled || result.fit->outcome == ParameterFit::Outcome::Cancelled) {
        ParameterFit cancelledFit;
        cancelledFit.outcome = ParameterFit::Outcome::Cancelled;
        status_ = verdictOf(cancelledFit);
    } else {
        fit_ = std::move(result.fit);
        status_ = verdictOf(*fit_);
    }
    render();
    return true;
}

void ParameterPresenter::cancel() {
    job_.reset();
    if (!control_)
        return;
    control_->cancelled = true;
    status_ = "取りやめています…";
    render();
}

void ParameterPresenter::showProgress() {
    render();
}

void ParameterPresenter::use() {
    if (!view_.canUse)
        return;
    ChosenParameters chosen;
    chosen.parameters = fit_->fitted;
    chosen.chosenAt = clock_();
    chosen.reviews = fit_->reviews;
    chosen.fittedLogLoss = fit_->fittedFigures->logLoss;
    chosen.defaultLogLoss = fit_->defaultFigures->logLoss;
    choose(chosen, "求めた値を使います。これからの復習の期日は、この値で決まります。");
}

void ParameterPresenter::revert() {
    if (!view_.canRevert)
        return;
    ChosenParameters chosen;
    chosen.chosenAt = clock_();
    choose(chosen, "標準の値に戻しました。これからの復習の期日は、標準の値で決まります。");
}

void ParameterPresenter::choose(const ChosenParameters& chosen, const char* said) {
    saveParameters(historyFolderOf(deck_), computer_, chosen);
    inForce_ = chosen;
    changed_ = true;
    status_ = said;
    render();
}

void ParameterPresenter::render() {
    const bool running = control_ != nullptr;
    const bool better = fit_ && fit_->outcome == ParameterFit::Outcome::Better;
    view_.inForce = modelText(inForce_);
    view_.status = status_;
    view_.progress.reset();
    if (running && !control_->cancelled) {
        view_.progress = control_->progress.load();
        if (*view_.progress > 0)
            view_.status =
                "記憶のモデルを合わせています… " + fixed(*view_.progress * 100, "%.0f") + "%";
    }
    view_.logLoss.clear();
    view_.rmseBins.clear();
    if (fit_ && fit_->fittedFigures && fit_->defaultFigures) {
        const FitFigures& fitted = *fit_->fittedFigures;
        const FitFigures& defaults = *fit_->defaultFigures;
        view_.logLoss = "対数損失（新しい " + std::to_string(fitted.reviews) +
                        " 回の復習の予測。小さいほどよい）: 求めた値 " + fixed(fitted.logLoss) +
                        "、標準の値 " + fixed(defaults.logLoss);
        view_.rmseBins = "RMSE（ビンごと。小さいほどよい）: 求めた値 " +
                         percentText(fitted.rmseBins) + "、標準の値 " +
                         percentText(defaults.rmseBins);
    }
    view_.rows.clear();
    for (std::size_t i = 0; i < kDefaultParameters.size(); ++i)
        view_.rows.push_back({"w" + std::to_string(i), fixed(kDefaultParameters[i]),
                              fixed(inForce_.parameters[i]),
                              better ? fixed(fit_->fitted[i]) : std::string()});
    view_.canCancel = running && !control_->cancelled;
    view_.canUse = !running && better && fit_->fitted != inForce_.parameters;
    view_.canRevert = !running && inForce_.fitted();
}

} // namespace review
