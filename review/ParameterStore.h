#pragma once

#include "Days.h"
#include "FsrsParameters.h"
#include "History.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace review {

// The memory model's parameters the learner chose for the cards of one history folder: they
// describe the learner on those cards, so they live beside the reviews they were fitted to, one
// small file a computer (parameters-<computer>.conf), and travel with the folder. Each choice
// carries the time it was made; of all the computers' files the latest choice is in force, so two
// computers that share the folder agree without ever writing the same file. Going back to the
// defaults is a choice too (a record of the defaults), so it wins over an older fit elsewhere.
struct ChosenParameters {
    FsrsParameters parameters = kDefaultParameters;
    // When the choice was made; 0 where none was ever made.
    Seconds chosenAt = 0;
    // What the choice was judged on: the predicted reviews of the history, and the log loss of
    // the fitted parameters and of the defaults on the held-out ones (0 for a return to the
    // defaults).
    std::int64_t reviews = 0;
    double fittedLogLoss = 0;
    double defaultLogLoss = 0;

    bool fitted() const noexcept { return parameters != kDefaultParameters; }
};

struct ParametersInForce {
    ChosenParameters chosen;
    // Files that could not be taken, one Japanese sentence each naming the file and why.
    std::vector<std::string> problems;
};

// Reads every parameters-*.conf of the folder as a small regular file (SmallFile.h). A file that
// is not one, that lacks the time or the 21 numbers, has a line it does not know or a number
// outside the range the fit holds it to is not taken, with a problem; so is a choice made more
// than kFutureAllowance after now (History.h), as reviews are: a computer with a wrong clock
// would otherwise keep its choice in force over every later one. With none taken the defaults
// are in force. A missing folder is the defaults, quietly.
ParametersInForce loadParameters(const std::filesystem::path& historyFolder,
                                 Seconds now = computerClock());

// Writes this computer's file with the project's safe save (a crash leaves the old choice or the
// new). Raises core's file errors where it cannot be written.
void saveParameters(const std::filesystem::path& historyFolder, const std::string& computer,
                    const ChosenParameters& chosen);

// This computer's file in the folder.
std::filesystem::path parametersFileOf(const std::filesystem::path& historyFolder,
                                       const std::string& computer);

} // namespace review
