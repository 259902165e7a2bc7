#pragma once

#include "Options.h"

#include <ostream>
#include <string>
#include <vector>

namespace deckcli {

// The option only merge takes.
struct MergeOptions {
    // Show what the merge would do, write nothing and move nothing.
    bool dryRun = false;
};

// Takes --dry-run out of the arguments, wherever it stands before a "--".
MergeOptions takeMergeOptions(std::vector<std::string>& arguments);

// merge DECK COPY...: merges each conflict copy into the deck, card by card (app/DeckMerge.h),
// one after another. Writes a line for every way a copy differs (tab-separated: what, the card's
// number in the deck and in the copy, "-" where one lacks it, its question in the terminal's
// encoding, and the copy's text where an edit or a header line differs) and a summary per copy.
// Without --dry-run, saves the deck with the safe save and then moves each copy into
// pelnaro-history/merged/; a deck that another program wrote meanwhile is not written over
// (core::Exception). Every copy is read and checked before anything is written: one that
// is no deck, holds no card of the deck, or is in another encoding is refused with its name
// (core::Exception), and nothing is written. Returns 0.
int merge(const Options& options, const MergeOptions& merge, std::ostream& out,
          std::ostream& report);

} // namespace deckcli
