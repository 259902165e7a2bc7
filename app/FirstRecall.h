#pragma once

#include "Session.h"

#include <optional>

namespace app {

// The drill's 記憶完了 is a card's first successful recall: once the drill has moved the card to
// its place among the learned ones, the card gets a "good" review in this computer's history, so
// the review schedules it from then on. A deck without a file has no history, and nothing is
// written. The command never raises the history's errors, so the drill shows no box it was not
// made with: where neither the deck's folder nor the learner's own can take the line, the card
// stays learned in the deck and is scheduled from its first review instead. The time written,
// once it is written, for the windows to follow.
std::optional<review::Seconds> recordFirstRecall(const Session& session);

} // namespace app
