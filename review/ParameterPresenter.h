#pragma once

#include "Days.h"
#include "ParameterFit.h"
#include "ParameterStore.h"
#include "ParameterView.h"
#include "core/LineList.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace review {

// A fit's result, or the error that stopped it: what a fitting job hands back.
struct FitResult {
    std::optional<ParameterFit> fit;
    std::exception_ptr error;
};

// The fit of the deck's history, which may take seconds, to be run off the window's thread: it
// holds its own copy of the deck's lines. It stops soon after cancel() is asked.
struct FitJob {
    std::uint64_t serial = 0;
    std::function<FitResult()> run;
};

// The 記憶の個人設定 dialog's decisions without a widget: it fits the memory model's parameters
// to the deck's history, shows how the fitted parameters and the defaults predict the newest
// reviews, and offers the fitted ones only where they predict those better. 使う and 元に戻す
// write the choice (ParameterStore.h) beside the history; the review window then opens the
// schedule afresh.
class ParameterPresenter {
public:
    using Clock = std::function<Seconds()>;

    ParameterPresenter(const core::LineList& lines, std::filesystem::path deck,
                       std::string computer, ChosenParameters inForce, Clock clock);

    // Starts a fit: the view says so until fitted() takes the result of the job takeJob() gives.
    void fit();
    std::optional<FitJob> takeJob() { return std::exchange(job_, std::nullopt); }
    // A job's result; one for a fit since replaced is thrown away (false). The history's errors
    // are raised, the view saying the fit could not run.
    bool fitted(std::uint64_t serial, FitResult result);
    // Stops the fit running: its result says so.
    void cancel();
    // Takes the running fit's progress into the view, for the window to call now and then.
    void showProgress();

    // Writes the fitted parameters, or the defaults, as the choice of this computer now. Raise
    // core's file errors where the file cannot be written, nothing changed.
    void use();
    void revert();
    // Whether use() or revert() changed the parameters in force.
    bool changed() const noexcept { return changed_; }

    const ParameterView& view() const noexcept { return view_; }

private:
    // What the fit and the window share: the fit's progress, and whether it is to stop.
    struct Control {
        std::atomic<double> progress{0};
        std::atomic<bool> cancelled{false};
    };

    void choose(const ChosenParameters& chosen, const char* said);
    void render();

    core::LineList lines_;
    std::filesystem::path deck_;
    std::string computer_;
    ChosenParameters inForce_;
    Clock clock_;
    std::uint64_t serial_ = 0;
    std::optional<FitJob> job_;
    std::shared_ptr<Control> control_;
    std::optional<ParameterFit> fit_;
    bool changed_ = false;
    std::string status_;
    ParameterView view_;
};

} // namespace review
