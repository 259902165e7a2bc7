#pragma once

#include "CardIdentity.h"
#include "Fsrs.h"
#include "LargeAllocator.h"
#include "Xxh64.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace review {

// Where a deck's history lives: a folder beside the deck, so that copying or syncing the deck's
// folder carries it. Every deck in the folder shares it; since reviews are kept by card
// identity, each deck finds the reviews of its own cards. Each computer (and user) writes only
// its own file in it, so a file-sync tool never sees two computers write the same file; every
// *.tsv file in the folder is read, conflict copies and files copied in from elsewhere included.
std::filesystem::path historyFolderOf(const std::filesystem::path& deck);
std::filesystem::path historyFileOf(const std::filesystem::path& deck, const std::string& computer);

// A review dated more than this ahead of the computer's clock (another computer's clock set
// wrong, a mistyped time) is left out while it is, and reported: counted, it would put its card's
// due day past now on the account of a review not yet made.
inline constexpr Seconds kFutureAllowance = 86400;

// The computer's clock, the now a history is read at.
Seconds computerClock();

// What a reading of the history took from the clock: the latest review counted and the earliest
// left out for lying in the future. A reading at another time counts the same reviews while
// sameAt() holds, so what was kept of it can stand for a fresh reading.
struct ReviewTimes {
    Seconds latestTaken = 0;
    Seconds earliestLeftOut = kNoneLeftOut;

    static constexpr Seconds kNoneLeftOut = INT64_MAX;

    bool sameAt(Seconds now) const {
        return latestTaken <= now + kFutureAllowance && earliestLeftOut > now + kFutureAllowance;
    }
    void add(const ReviewTimes& other) {
        latestTaken = std::max(latestTaken, other.latestTaken);
        earliestLeftOut = std::min(earliestLeftOut, other.earliestLeftOut);
    }
};

// Every history file of a folder read and merged: each review once, however many copies of its
// file were read, in the order of time.
struct MergedHistory {
    // Packed small: ten million reviews are read for a deck of a million cards. The answer time,
    // which only the statistics' days need, makes it 24 bytes an entry instead of 16.
    struct Entry {
        std::uint32_t time; // seconds since 1970, UTC
        std::uint32_t identityAndGrade;
        std::uint64_t id;
        std::uint32_t milliseconds = 0; // the time taken to answer

        std::int32_t identity() const { return static_cast<std::int32_t>(identityAndGrade >> 3); }
        Grade grade() const { return static_cast<Grade>(identityAndGrade & 7); }
    };

    LargeVector<Entry> reviews;
    // The cards the reviews name, by the number an entry holds.
    LargeVector<CardIdentity> identities;
    std::vector<IdentityCarry> carries;
    // The deck editor's moves and deletions, in the order of time; a copy read twice is harmless.
    std::vector<CardEvent> events;
    // What could not be read, in Japanese, one sentence each naming the file, the lines where
    // there are any, and what to do: a file of a newer version, lines that are not history lines,
    // a last line cut short, reviews dated in the future. Nothing of the rest is lost.
    std::vector<std::string> problems;
    ReviewTimes times;
};

// How far a history file was read: its lines up to the last whole one, the bytes they end at, and
// the hash of those bytes, so that a later look can tell the part counted is still the same
// (a size and a time can be kept while the bytes change, as `rsync --inplace -t` does) and go on
// hashing from there.
struct FileExtent {
    std::int64_t lines = 0;
    std::uint64_t bytes = 0;
    Xxh64Stream counted;
};

// The *.tsv files of the folder, sorted, then those the learner's own folder keeps for it while
// it cannot be written (HistoryRecording.h).
std::vector<std::filesystem::path> historyFiles(const std::filesystem::path& folder);

// A missing folder is an empty history. A file that cannot be read is a problem, not an error.
// Where extents is given, it gets how far each of historyFiles() was read. Reviews more than
// kFutureAllowance after now are left out and reported.
MergedHistory readHistory(const std::filesystem::path& folder,
                          std::vector<FileExtent>* extents = nullptr,
                          Seconds now = computerClock());
// The lines a file has gained after extent, read the same way; extent moves past them.
MergedHistory readHistoryTail(const std::filesystem::path& file, FileExtent& extent,
                              Seconds now = computerClock());

} // namespace review
