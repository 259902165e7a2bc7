#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace review {

// What the 記憶の個人設定 dialog shows, all decided: the window copies it onto its widgets. Texts
// are UTF-8.
struct ParameterView {
    // Which parameters the schedule uses now.
    std::string inForce;
    // While the fit runs, what it is doing; once it is done, its verdict.
    std::string status;
    // The share of the fit done, while it runs.
    std::optional<double> progress;
    // The two figures of the held-out reviews, fitted against the defaults; empty without a fit.
    std::string logLoss;
    std::string rmseBins;
    // One row a parameter: its name, the default, the value in use, the value found (empty
    // until the fit has found one).
    std::vector<std::array<std::string, 4>> rows;
    bool canCancel = false;
    bool canUse = false;
    bool canRevert = false;

    bool operator==(const ParameterView&) const = default;
};

} // namespace review
