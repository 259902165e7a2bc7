#pragma once

#include "Options.h"
#include "ReviewCommands.h"

#include <ostream>

namespace deckcli {

// stats: the study's figures for the deck at the time (--at, else now), as the statistics window
// shows them: plain text with Japanese labels, or with --json one object for scripts whose keys
// name the figures (reviews, due, learned, unlearned, retention). The history's problems go to
// report; returns 0.
int stats(const Options& options, const ReviewOptions& review, std::ostream& out,
          std::ostream& report);

} // namespace deckcli
