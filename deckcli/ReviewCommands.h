#pragma once

#include "Options.h"
#include "review/Days.h"
#include "review/FsrsParameters.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace deckcli {

// The options only the review commands take, kept apart from the others' so each command's
// options stay where that command is.
struct ReviewOptions {
    std::optional<std::string> at;
    std::optional<std::string> card;
    std::optional<std::string> grade;
    // The memory model's 21 parameters in place of the defaults, separated by commas.
    std::optional<std::string> parameters;
    bool json = false;
    // due's questions as the deck's bytes, not in the terminal's encoding.
    bool raw = false;

    bool any() const { return at || card || grade || parameters || json || raw; }
};

// Takes --at, --card, --grade and --parameters with their values, and --json and --raw, out of the
// arguments, wherever they stand before a "--".
ReviewOptions takeReviewOptions(std::vector<std::string>& arguments);

bool isReviewCommand(const std::string& command);

// Raises UsageError unless the command names one deck.
void expectOneDeck(const Options& options);
// The time of --at, else now; raises UsageError for a time that cannot be read.
review::Seconds timeOf(const ReviewOptions& review);
// The parameters of --parameters, else the ones chosen for the history beside the deck
// (ParameterStore.h, its problems reported), else the defaults; raises UsageError for
// --parameters that cannot be used.
review::FsrsParameters parametersOf(const ReviewOptions& review, const std::filesystem::path& deck,
                                    std::ostream& report);

// due: the learned cards with a history, due ones first, one a line, the question in the
// terminal's encoding (TerminalText.h) unless --raw asks for the deck's bytes. review: records one
// review in this computer's history file beside the deck. Both report the history's problems on
// report and return 0; a review before the card's last one raises core::Exception.
int due(const Options& options, const ReviewOptions& review, std::ostream& out,
        std::ostream& report);
int reviewCard(const Options& options, const ReviewOptions& review, std::ostream& out,
               std::ostream& report);

} // namespace deckcli
