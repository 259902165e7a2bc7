#pragma once

#include "Statistics.h"
#include "StatisticsView.h"

#include <string>
#include <vector>

namespace review {

// Decides how the statistics window tells the figures: shades, tips, labels and sentences.
StatisticsView presentStatistics(const Statistics& statistics,
                                 const std::vector<std::string>& problems = {});

// Before any deck is read.
StatisticsView presentNoDeck();

// For a deck that has no file, so no history beside it.
StatisticsView presentUnsavedDeck();

// The grades as the review's buttons name them, again first.
inline constexpr std::array<const char*, 4> kGradeNames = {"もう一度", "難しい", "正解", "簡単"};

} // namespace review
