// Where the review's lines go when the deck's folder holds something other than this computer's
// file, or cannot be written at all, and how they come back beside the deck.
#include "review/HistoryRecording.h"

#include "EnvironmentVariable.h"
#include "TemporaryFolder.h"
#include "TimeZone.h"
#include "review/History.h"
#include "review/HistoryAppend.h"
#include "review/HistoryLine.h"
#include "review/IsoTime.h"
#include "review/ScheduleCache.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace review;
using testing_support::EnvironmentVariable;
using testing_support::folderEntries;
using testing_support::readFile;
using testing_support::TemporaryFolder;
using testing_support::writeFile;

const CardIdentity kCat = identityOf("猫", "cat");

std::string lineOf(Seconds time, std::uint64_t id) {
    Review review;
    review.time = time;
    review.card = kCat;
    review.grade = Grade::Good;
    review.id = id;
    return formatLine(review);
}

bool mentions(const std::vector<std::string>& texts, const std::string& words) {
    for (const std::string& text : texts) {
        if (text.find(words) != std::string::npos)
            return true;
    }
    return false;
}

class HistoryRecording : public ::testing::Test {
protected:
    std::filesystem::path deck() const { return scratch / "deck.dat"; }
    std::filesystem::path folder() const { return historyFolderOf(deck()); }
    std::filesystem::path own() const { return historyFileOf(deck(), "here"); }
    std::filesystem::path userFolder() const { return userHistoryFolderOf(folder()); }

    TemporaryFolder scratch;
    review_testing::TimeZone zone{"Asia/Tokyo"};
    // The learner's own folder in the test's, never the real one.
    EnvironmentVariable dataHome{"XDG_DATA_HOME", (scratch / "data").string()};
};

// What a sync tool may deliver in this computer's name: never written through, never waited on,
// left as it is; the review goes to a file of this computer's own beside it, the same on every
// run, and is read with the rest.
TEST_F(HistoryRecording, WhatIsNotARegularFileInThisComputersNameIsLeftAlone) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path& own, const std::filesystem::path& out)> put;
    };
    const Case cases[] = {
        {"a link to a file outside",
         [](const auto& own, const auto& out) { std::filesystem::create_symlink(out, own); }},
        {"a dangling link",
         [](const auto& own, const auto& out) {
             std::filesystem::create_symlink(out.parent_path() / "gone.tsv", own);
         }},
        {"a link to a folder outside",
         [](const auto& own, const auto& out) {
             std::filesystem::create_directory_symlink(out.parent_path(), own);
         }},
        {"a pipe", [](const auto& own, const auto&) { ASSERT_EQ(::mkfifo(own.c_str(), 0644), 0); }},
        {"a link to /dev/zero",
         [](const auto& own, const auto&) { std::filesystem::create_symlink("/dev/zero", own); }},
        {"a folder", [](const auto& own, const auto&) { std::filesystem::create_directory(own); }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        TemporaryFolder outside;
        const std::filesystem::path out = writeFile(outside / "outside.tsv", "kept as it is\n");
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder());
        row.put(own(), out);

        EXPECT_THROW(appendHistoryLine(own(), lineOf(1767225600, 1)), ERefusedHistoryFile);
        const HistoryRecord first = recordInHistory(deck(), "here", lineOf(1767225600, 1));
        const HistoryRecord second = recordInHistory(deck(), "here", lineOf(1767312000, 2));

        EXPECT_EQ(first.file, folder() / "reviews-here-2.tsv");
        EXPECT_EQ(second.file, first.file);
        EXPECT_TRUE(mentions(first.notes, "書かずにそのまま残します"));
        EXPECT_EQ(readFile(out), "kept as it is\n");
        EXPECT_EQ(folderEntries(outside.path()), std::vector<std::string>{"outside.tsv"});
        EXPECT_EQ(readHistory(folder()).reviews.size(), 2u);
    }
}

TEST_F(HistoryRecording, AHistoryFolderThatIsALinkIsNotWrittenThrough) {
    TemporaryFolder outside;
    std::filesystem::create_directory_symlink(outside.path(), folder());

    EXPECT_THROW(appendHistoryLine(own(), lineOf(1767225600, 1)), ERefusedHistoryFile);
    const HistoryRecord record = recordInHistory(deck(), "here", lineOf(1767225600, 1));

    EXPECT_EQ(record.file.parent_path(), userFolder());
    EXPECT_TRUE(folderEntries(outside.path()).empty());
}

// A deck folder that cannot take the history (here a file where its history folder goes, which
// even root cannot write in; the reliability tests hold the same for a read-only folder).
TEST_F(HistoryRecording, TheLearnersFolderKeepsWhatTheDecksCannotTakeUntilItCan) {
    core::LineList lines;
    for (const char* line : {"動物", "0", "12", "猫", "cat", ""})
        lines.append(line);
    const auto lastReview = [&] {
        return openSchedule(lines, deck(), Fsrs(), scratch / "cache").memory(0).lastReview;
    };
    appendHistoryLine(historyFileOf(deck(), "other"), lineOf(1767225600, 1));
    EXPECT_EQ(lastReview(), 1767225600);
    const std::filesystem::path aside = scratch / "history aside";
    std::filesystem::rename(folder(), aside);
    writeFile(folder(), "");

    // Read with the deck folder's own history, through the cache too, however it grows.
    HistoryRecord record = recordInHistory(deck(), "here", lineOf(1767312000, 2));
    EXPECT_EQ(record.file, userFolder() / "reviews-here.tsv");
    EXPECT_TRUE(mentions(record.notes, "書けるようになればデッキのフォルダに移します"));
    std::filesystem::remove(folder());
    std::filesystem::rename(aside, folder());
    EXPECT_EQ(lastReview(), 1767312000);
    std::filesystem::rename(folder(), aside);
    writeFile(folder(), "");
    recordInHistory(deck(), "here", lineOf(1767398400, 3));
    std::filesystem::remove(folder());
    std::filesystem::rename(aside, folder());
    EXPECT_EQ(lastReview(), 1767398400);
    const MergedHistory both = readHistory(folder());
    EXPECT_EQ(both.reviews.size(), 3u);
    EXPECT_TRUE(mentions(both.problems, "書けるようになればデッキのフォルダに移します"));

    // Once the deck's folder takes a line, the kept ones follow it there and leave the
    // learner's folder.
    record = recordInHistory(deck(), "here", lineOf(1767484800, 4));
    EXPECT_EQ(record.file, own());
    EXPECT_TRUE(mentions(record.notes, "移しました"));
    EXPECT_FALSE(std::filesystem::exists(userFolder()));
    EXPECT_EQ(readFile(own()), std::string(kHistoryHeader) + '\n' + lineOf(1767484800, 4) + '\n' +
                                   lineOf(1767312000, 2) + '\n' + lineOf(1767398400, 3) + '\n');
    const MergedHistory moved = readHistory(folder());
    EXPECT_EQ(moved.reviews.size(), 4u);
    EXPECT_TRUE(moved.problems.empty());
    EXPECT_EQ(lastReview(), 1767484800);
}

// Only this program's lines are moved: a newer program's file stays for it, and a torn last line
// (a write cut short) is not completed into a line it never was.
TEST_F(HistoryRecording, OnlyWholeLinesOfThisVersionAreMoved) {
    std::filesystem::create_directories(userFolder());
    writeFile(userFolder() / "reviews-newer.tsv", "pelnaro-review-history\t9\nwhatever\n");
    writeFile(userFolder() / "reviews-here.tsv",
              std::string(kHistoryHeader) + '\n' + lineOf(1767225600, 1) + "\n2026-01-0");

    recordInHistory(deck(), "here", lineOf(1767312000, 2));

    EXPECT_EQ(readFile(own()), std::string(kHistoryHeader) + '\n' + lineOf(1767312000, 2) + '\n' +
                                   lineOf(1767225600, 1) + '\n');
    EXPECT_EQ(folderEntries(userFolder()), std::vector<std::string>{"reviews-newer.tsv"});
}

// Each deck folder has a place of its own, the same however its path is written.
TEST_F(HistoryRecording, TheLearnersFolderIsOneForEachDeckFolder) {
    std::filesystem::create_directories(scratch / "a");
    std::filesystem::create_directories(scratch / "b");
    std::filesystem::create_directory_symlink(scratch / "a", scratch / "link to a");
    const auto of = [](const std::filesystem::path& deckFolder) {
        return userHistoryFolderOf(historyFolderOf(deckFolder / "deck.dat"));
    };
    EXPECT_EQ(of(scratch / "a").parent_path(), scratch / "data" / "pelnaro" / "history");
    EXPECT_NE(of(scratch / "a"), of(scratch / "b"));
    EXPECT_EQ(of(scratch / "a"), of(scratch / "b" / ".." / "a"));
    EXPECT_EQ(of(scratch / "a"), of(scratch / "link to a"));
}

// Neither place can take the lines: the error beside the deck, and nothing written anywhere.
TEST_F(HistoryRecording, NowhereToWriteRaisesTheDecksError) {
    writeFile(folder(), "");
    writeFile(scratch / "data", "");
    EXPECT_THROW(recordInHistory(deck(), "here", lineOf(1767225600, 1)), core::EFCreateError);
    EXPECT_EQ(readFile(scratch / "data"), "");
}

} // namespace
