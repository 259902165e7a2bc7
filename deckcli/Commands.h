#pragma once

#include "Options.h"

#include <ostream>

namespace deckcli {

// Each command reads its files, writes through the program's safe save, and returns the exit
// status: 0 when it did its work, 1 when the deck check found faults. Errors are raised as
// core::Exception (files, encodings, imports) or UsageError (arguments).
int check(const Options& options, std::ostream& out);
int importDeck(const Options& options, std::ostream& report);
int exportDeck(const Options& options, std::ostream& out, std::ostream& report);
int convert(const Options& options);

} // namespace deckcli
