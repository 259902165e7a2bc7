#pragma once

#include "Options.h"
#include "ReviewCommands.h"

#include <ostream>

namespace deckcli {

// fit: the memory model's parameters fitted to the history beside the deck, judged on its
// newest reviews against the defaults, and what each desired retention would cost over the
// next year with the parameters in force (--parameters, else the defaults) from the time of
// --at (else now). Plain text with Japanese labels, or with --json one object for scripts
// (keys: reviews, parameters, log_loss and rmse_bins each with fitted and default, and more;
// see the help). The history's problems go to report; returns 0.
int fit(const Options& options, const ReviewOptions& review, std::ostream& out,
        std::ostream& report);

} // namespace deckcli
