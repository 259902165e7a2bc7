#pragma once

#include "review/Days.h"

#include <cstddef>
#include <filesystem>

namespace bench {

// When the reviews of the synthetic history fall: `count` rounds in each of which every card is
// reviewed once, in the deck's order, evenly over `length` seconds; a round begins every
// `spacing` seconds from `first`.
struct ReviewRounds {
    int count = 0;
    review::Seconds first = 0;
    review::Seconds spacing = 0;
    review::Seconds length = 0;
};

// A temporary folder, removed with the object, holding a synthetic deck with every card learned
// and the history of its reviews in one file: the grades mostly good, with some hard, easy and
// again among them, the same on every run.
class SyntheticHistory {
public:
    SyntheticHistory(const char* folderPrefix, int cards, ReviewRounds rounds);
    ~SyntheticHistory();
    SyntheticHistory(const SyntheticHistory&) = delete;
    SyntheticHistory& operator=(const SyntheticHistory&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path deck() const { return folder_ / "deck.dat"; }
    std::filesystem::path historyFolder() const;
    std::filesystem::path historyFile() const { return historyFolder() / "reviews-bench.tsv"; }
    std::filesystem::path cacheFolder() const { return folder_ / "cache"; }
    std::size_t historySize() const { return historySize_; }

private:
    void writeHistory(int cards, ReviewRounds rounds);

    std::filesystem::path folder_;
    std::size_t historySize_ = 0;
};

} // namespace bench
