#pragma once

#include "HistoryLine.h"
#include "HistoryRecording.h"

#include <filesystem>
#include <string>

namespace review {

// A review recorded: its line goes to this computer's history file beside the deck, or where
// that cannot take it to the learner's own folder (recordInHistory). The one way every review is
// written, whoever gives it: a grade in the review window, the drill's 記憶完了, pelnaro-deck
// review. Raises the write error only where neither place can take the line.
HistoryRecord recordReview(const std::filesystem::path& deck, const std::string& computer,
                           const Review& review);

} // namespace review
