#pragma once

#include <filesystem>
#include <string>
#include <vector>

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
    // What the file held that could not be taken, one Japanese sentence each naming the file,
    // the line and the value used instead, for whoever shows the learner problems.
    std::vector<std::string> problems;
};

// $XDG_CONFIG_HOME/pelnaro, else ~/.config/pelnaro.
std::filesystem::path configFolder();

// A setting can never stop the review from opening: a missing file gives the defaults quietly;
// a file that is not a regular file or is larger than a settings file can be, an unknown key, a
// line without "=" and a value out of range give the default for what they would have set, each
// reported in problems. Line ends of CR LF, blanks around "=" and a UTF-8 byte-order mark, as
// an editor on another system may leave them, are read as meant.
ReviewSettings loadReviewSettings(const std::filesystem::path& folder = configFolder());
// Replaces the file whole (a crash leaves the old settings or the new). Raises core's file
// errors where it cannot be written.
void saveReviewSettings(const ReviewSettings& settings,
                        const std::filesystem::path& folder = configFolder());

} // namespace review
