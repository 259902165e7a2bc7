#pragma once

#include <filesystem>

namespace review {

// The learner's choices for the review, kept between runs in one small file of key=value lines
// (review.conf in the configuration folder), so the review window, the statistics and the
// command line all schedule with the same desired retention.
struct ReviewSettings {
    double desiredRetention = 0.90;
    // The review asks for the answer to be typed, then compares it word by word.
    bool typedAnswers = false;
    // Whether case, the spacing of punctuation and full-width against half-width forms count as
    // errors in a typed answer.
    bool strictComparison = false;
};

// $XDG_CONFIG_HOME/pelnaro, else ~/.config/pelnaro.
std::filesystem::path configFolder();

// A missing or unreadable file, an unknown key and a value out of range give the default for
// that value: a setting can never stop the review from opening.
ReviewSettings loadReviewSettings(const std::filesystem::path& folder = configFolder());
// Replaces the file whole (a crash leaves the old settings or the new). Raises core's file
// errors where it cannot be written.
void saveReviewSettings(const ReviewSettings& settings,
                        const std::filesystem::path& folder = configFolder());

} // namespace review
