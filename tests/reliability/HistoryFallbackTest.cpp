// A deck in a folder the learner may read but not write: the review's lines go to the learner's
// own folder, are read with the folder's history, and move beside the deck once it can take them.
// Run as the unprivileged user, since root writes in a read-only folder all the same.
#include "ChildProcess.h"
#include "EnvironmentVariable.h"
#include "TemporaryFolder.h"
#include "review/History.h"
#include "review/HistoryAppend.h"
#include "review/HistoryLine.h"
#include "review/HistoryRecording.h"

#include <gtest/gtest.h>

namespace {

using namespace reliability;
using testing_support::folderEntries;
using testing_support::TemporaryFolder;
using Names = std::vector<std::string>;

std::string lineOf(std::uint64_t id) {
    review::Review review;
    review.time = 1767225600 + static_cast<review::Seconds>(id) * 86400;
    review.card = review::identityOf("猫", "cat");
    review.grade = review::Grade::Good;
    review.id = id;
    return review::formatLine(review);
}

// Records one review as the unprivileged user: where it went, and how many reviews the deck
// folder's history then holds.
std::string recordAsNobody(const std::filesystem::path& deck, std::uint64_t id) {
    return runInChild(
               [&] {
                   const review::HistoryRecord record =
                       review::recordInHistory(deck, "here", lineOf(id));
                   return record.file.string() + " " +
                          std::to_string(
                              review::readHistory(review::historyFolderOf(deck)).reviews.size());
               },
               Privileges::DropRootToNobody)
        .report;
}

TEST(HistoryInAReadOnlyFolder, IsKeptInTheLearnersFolderUntilTheDecksTakesIt) {
    TemporaryFolder scratch;
    const std::filesystem::path data = scratch / "data";
    std::filesystem::create_directory(data);
    std::filesystem::permissions(data, std::filesystem::perms::all);
    const testing_support::EnvironmentVariable dataHome("XDG_DATA_HOME", data.string());
    const std::filesystem::path folder = scratch / "shared";
    const std::filesystem::path deck = folder / "deck.dat";
    const std::filesystem::path history = review::historyFolderOf(deck);
    review::appendHistoryLine(review::historyFileOf(deck, "other"), lineOf(1));
    std::filesystem::permissions(history, std::filesystem::perms(0555));
    std::filesystem::permissions(folder, std::filesystem::perms(0555));
    const std::filesystem::path kept = review::userHistoryFolderOf(history);

    EXPECT_EQ(recordAsNobody(deck, 2), (kept / "reviews-here.tsv").string() + " 2");
    EXPECT_EQ(recordAsNobody(deck, 3), (kept / "reviews-here.tsv").string() + " 3");
    EXPECT_EQ(folderEntries(history), Names{"reviews-other.tsv"});

    std::filesystem::permissions(history, std::filesystem::perms::all);
    EXPECT_EQ(recordAsNobody(deck, 4), (history / "reviews-here.tsv").string() + " 4");
    EXPECT_EQ(folderEntries(history), (Names{"reviews-here.tsv", "reviews-other.tsv"}));
    EXPECT_FALSE(std::filesystem::exists(kept));
}

} // namespace
