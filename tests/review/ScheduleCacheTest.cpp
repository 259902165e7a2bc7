#include "review/ScheduleCache.h"

#include "TemporaryFolder.h"
#include "TimeZone.h"
#include "core/DeckLayout.h"
#include "core/FileDescriptor.h"
#include "review/HistoryAppend.h"
#include "review/HistoryLine.h"
#include "review/IsoTime.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace review;
using testing_support::TemporaryFolder;

class ScheduleCacheTest : public ::testing::Test {
protected:
    ScheduleCacheTest() {
        deck.append("動物");
        deck.append("0");
        deck.append("12");
        for (const char* word : {"cat", "dog", "fox", "owl"}) {
            deck.append(core::Text(std::string("「") + word + "」"));
            deck.append(word);
            deck.append("");
        }
        review("own", 0, "2026-01-01T20:00:00+09:00", Grade::Good);
        review("own", 1, "2026-01-01T20:01:00+09:00", Grade::Easy);
        review("own", 0, "2026-01-04T20:00:00+09:00", Grade::Hard);
    }

    void review(const char* computer, std::int32_t card, const char* time, Grade grade) {
        Review line;
        line.time = parseIsoTime(time).value();
        line.card = identityOf(deck.peek(core::deck_layout::questionLine(card)),
                               deck.peek(core::deck_layout::answerLine(card)));
        line.grade = grade;
        line.id = ++lastId;
        appendHistoryLine(historyFileOf(deckPath(), computer), formatLine(line));
    }
    std::filesystem::path deckPath() const { return folder / "deck.dat"; }
    Schedule opened(Seconds now = computerClock()) const {
        return openSchedule(deck, deckPath(), Fsrs(), folder / "cache", nullptr, now);
    }
    Schedule fromScratch(Seconds now = computerClock()) const {
        return Schedule(deck, readHistory(historyFolderOf(deckPath()), nullptr, now), Fsrs(),
                        deckFolderOf(deckPath()));
    }
    std::vector<std::filesystem::path> keptFiles() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder / "cache"))
            files.push_back(entry.path());
        return files;
    }

    // The cached way gives what reading the whole history gives.
    void expectAsFromScratch(const std::string& when, Seconds now = computerClock()) const {
        Schedule cached = opened(now);
        Schedule scratch = fromScratch(now);
        for (std::int32_t card = 0; card < scratch.cardCount(); ++card) {
            EXPECT_EQ(cached.memory(card).stability, scratch.memory(card).stability) << when;
            EXPECT_EQ(cached.memory(card).difficulty, scratch.memory(card).difficulty) << when;
            EXPECT_EQ(cached.memory(card).lastReview, scratch.memory(card).lastReview) << when;
            EXPECT_EQ(cached.memory(card).dueDay, scratch.memory(card).dueDay) << when;
        }
        EXPECT_EQ(cached.problems(), scratch.problems()) << when;
        for (const char* day : {"2026-01-01T21:00:00+09:00", "2026-01-04T21:00:00+09:00",
                                "2026-01-09T21:00:00+09:00"}) {
            const Seconds time = parseIsoTime(day).value();
            EXPECT_EQ(cached.reviewsOnDayOf(time), scratch.reviewsOnDayOf(time)) << when << day;
        }
    }

    review_testing::TimeZone zone{"Asia/Tokyo"};
    TemporaryFolder folder;
    core::LineList deck;
    std::uint64_t lastId = 0;
};

TEST_F(ScheduleCacheTest, GivesWhatTheWholeHistoryGivesAsFilesChange) {
    expectAsFromScratch("made");
    expectAsFromScratch("kept");
    review("own", 2, "2026-01-09T20:00:00+09:00", Grade::Again);
    expectAsFromScratch("a file grew");
    review("other", 0, "2026-01-02T20:00:00+09:00", Grade::Again);
    expectAsFromScratch("another computer's earlier review came in");
    review("other", 3, "2026-01-10T20:00:00+09:00", Grade::Good);
    review("own", 3, "2026-01-10T20:00:00+09:00", Grade::Hard);
    expectAsFromScratch("two files grew");
    std::filesystem::copy_file(historyFileOf(deckPath(), "own"),
                               historyFolderOf(deckPath()) / "copy.tsv");
    expectAsFromScratch("a copy came in");
    std::filesystem::remove(historyFolderOf(deckPath()) / "copy.tsv");
    testing_support::writeFile(historyFolderOf(deckPath()) / "bad.tsv", "binary\x01");
    expectAsFromScratch("a bad file came in");
    {
        const review_testing::TimeZone elsewhere("America/New_York");
        expectAsFromScratch("in another time zone");
    }
    expectAsFromScratch("back home");
    deck.move(3, 3, 9); // the cat card behind the others, as the review's もう一度 moves it
    expectAsFromScratch("a card moved");
    review("own", 3, "2026-01-11T20:00:00+09:00", Grade::Good);
    expectAsFromScratch("a grade after the move");
    for (const auto& entry : std::filesystem::directory_iterator(folder / "cache")) {
        const std::string bytes = testing_support::readFile(entry.path());
        testing_support::writeFile(entry.path(), bytes.substr(0, bytes.size() / 2));
    }
    expectAsFromScratch("kept files cut short");
    for (const auto& entry : std::filesystem::directory_iterator(folder / "cache"))
        testing_support::writeFile(entry.path(), "pelnaro-review-cache 1\ncut");
    expectAsFromScratch("a broken cache");
}

TEST_F(ScheduleCacheTest, ANewReviewOfACardFoundByOneSideIsReplayedWithItsOldOnes) {
    deck.put(4, "a cat"); // edited outside the program: found by its unchanged question
    expectAsFromScratch("first");
    review("own", 0, "2026-01-06T20:00:00+09:00", Grade::Again);
    expectAsFromScratch("after a review of the new text");
    EXPECT_GT(opened().memory(0).stability, 1.0F);
}

TEST_F(ScheduleCacheTest, AnEditedCardIsReplayedWhole) {
    // Cat's answer edited: its old reviews and its new ones must be replayed in order together.
    deck.put(4, "a cat");
    review("own", 0, "2026-01-06T20:00:00+09:00", Grade::Again);
    expectAsFromScratch("first");
    expectAsFromScratch("again");
    // Alone, the lapse would be a first review (stability 0.212); after the old ones it is more.
    EXPECT_GT(opened().memory(0).stability, 1.0F);
}

// Rewrites a history file in place, as `rsync --inplace -t` does: the same inode, the times put
// back as they were.
void rewriteInPlace(const std::filesystem::path& file, const std::string& bytes) {
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    const core::FileDescriptor descriptor(::open(file.c_str(), O_WRONLY | O_TRUNC));
    ASSERT_EQ(::write(descriptor.get(), bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::futimens(descriptor.get(), times), 0);
}

TEST_F(ScheduleCacheTest, AHistoryFileChangedInPlaceIsReplayedAgain) {
    const auto file = historyFileOf(deckPath(), "own");
    const std::string original = testing_support::readFile(file);
    review("own", 0, "2026-01-20T20:00:00+09:00", Grade::Again);
    const std::string grown = testing_support::readFile(file);
    std::string sameSize = original;
    for (const char* grade : {"\tgood\t", "\thard\t"})
        for (auto at = sameSize.find(grade); at != std::string::npos; at = sameSize.find(grade))
            sameSize.replace(at, 6, "\teasy\t");
    ASSERT_EQ(sameSize.size(), original.size());
    // Longer, with a line of its own at the end, but an earlier grade changed too: no growth.
    std::string longer = original;
    longer.replace(longer.find("\tgood\t"), 6, "\tagain\t");
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {{"the same size and times", sameSize},
                 {"longer, its counted part changed", longer},
                 {"replaced by a longer copy", grown}};
    for (const auto& change : cases) {
        rewriteInPlace(file, original);
        const Schedule before = opened();
        rewriteInPlace(file, change.bytes);
        expectAsFromScratch(change.what);
        EXPECT_NE(fromScratch().memory(0).stability, before.memory(0).stability) << change.what;
    }
}

TEST_F(ScheduleCacheTest, TheKeptScheduleIsTakenWhileTheHistoryIsTheSameOrGrew) {
    // A kept file not taken is made again, as a new file in its place.
    const auto keptIdentity = [this] {
        std::string identities;
        for (const auto& path : keptFiles()) {
            struct stat status {};
            EXPECT_EQ(::stat(path.c_str(), &status), 0);
            identities += std::to_string(status.st_ino) + ' ';
        }
        return identities;
    };
    expectAsFromScratch("made");
    const std::string made = keptIdentity();
    expectAsFromScratch("the same");
    review("own", 2, "2026-01-09T20:00:00+09:00", Grade::Again);
    expectAsFromScratch("grown");
    EXPECT_EQ(keptIdentity(), made);
}

TEST_F(ScheduleCacheTest, AKeptFileDamagedAnywhereIsNotTaken) {
    review("own", 2, "2026-01-09T20:00:00+09:00", Grade::Again);
    review("other", 3, "2026-01-10T20:00:00+09:00", Grade::Good);
    expectAsFromScratch("made");
    const std::vector<std::filesystem::path> kept = keptFiles();
    ASSERT_EQ(kept.size(), 3u); // the replay, the match and the schedule
    for (const auto& path : kept) {
        const std::string bytes = testing_support::readFile(path);
        // A page zeroed, as a power cut leaves one, and single bits flipped along the file.
        std::string zeroed = bytes;
        std::fill(zeroed.begin() + static_cast<std::ptrdiff_t>(zeroed.size() / 2),
                  zeroed.begin() + static_cast<std::ptrdiff_t>(
                                       std::min(zeroed.size(), zeroed.size() / 2 + 4096)),
                  '\0');
        testing_support::writeFile(path, zeroed);
        expectAsFromScratch(path.filename().string() + " zeroed");
        for (std::size_t at = 0; at < bytes.size(); at += 9) {
            std::string flipped = bytes;
            flipped[at] = static_cast<char>(flipped[at] ^ (1 << (at % 8)));
            testing_support::writeFile(path, flipped);
            expectAsFromScratch(path.filename().string() + " bit " + std::to_string(at));
        }
        testing_support::writeFile(path, bytes);
    }
}

TEST_F(ScheduleCacheTest, AReviewAheadOfTheClockCountsOnlyOnceItsTimeHasCome) {
    const Seconds now = parseIsoTime("2026-01-12T12:00:00+09:00").value();
    review("other", 1, "2026-01-20T20:00:00+09:00", Grade::Again); // another computer's clock
    expectAsFromScratch("made while the review lies ahead", now);
    expectAsFromScratch("kept while it lies ahead", now);
    EXPECT_EQ(opened(now).memory(1).lastReview, parseIsoTime("2026-01-01T20:01:00+09:00").value());
    ASSERT_EQ(opened(now).problems().size(), 1u);
    EXPECT_NE(opened(now).problems()[0].find("reviews-other.tsv の 1 件の復習 (2 行目"),
              std::string::npos);
    review("own", 2, "2026-01-12T20:00:00+09:00", Grade::Good);
    expectAsFromScratch("a file grew", now);
    const Seconds later = parseIsoTime("2026-01-21T12:00:00+09:00").value();
    expectAsFromScratch("its time has come", later);
    EXPECT_TRUE(opened(later).problems().empty());
    expectAsFromScratch("the clock set back", now);
}

} // namespace
