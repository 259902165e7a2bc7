#pragma once

#include "core/SharedDeck.h"
#include "review/Days.h"

#include <string>

namespace ui {

// The drill's 記憶完了 is a card's first successful recall: the card it has just moved to the end
// of the deck gets a "good" review in this computer's history file, so the review schedules it
// from then on. A deck without a file has no history, and nothing is written. Where the deck's
// folder cannot take the line, the learner's own folder keeps it (review/HistoryRecording.h); the
// command never raises the history's errors, so the drill shows no box it was not made with.
// True once the review is written.
bool recordFirstRecall(const core::SharedDeck& deck, review::Seconds time,
                       const std::string& computer);

} // namespace ui
