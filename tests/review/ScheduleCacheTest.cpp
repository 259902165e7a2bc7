#include "review/ScheduleCache.h"

#include "TemporaryFolder.h"
#include "TimeZone.h"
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
        line.card = identityOf(deck.peek(3 + 3 * card), deck.peek(4 + 3 * card));
        line.grade = grade;
        line.id = ++lastId;
        appendHistoryLine(historyFileOf(deckPath(), computer), formatLine(line));
    }
    std::filesystem::path deckPath() const { return folder / "deck.dat"; }
    Schedule opened() const { return openSchedule(deck, deckPath(), Fsrs(), folder / "cache"); }
    Schedule fromScratch() const {
        return Schedule(deck, readHistory(historyFolderOf(deckPath())), Fsrs(),
                        deckFolderOf(deckPath()));
    }

    // The cached way gives what reading the whole history gives.
    void expectAsFromScratch(const char* when) const {
        Schedule cached = opened();
        Schedule scratch = fromScratch();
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

TEST_F(ScheduleCacheTest, IsTakenAsItIsWhileTheFilesLookTheSame) {
    const Schedule first = opened();
    // The same size and times, other reviews: only the cache can still say Cat was reviewed.
    const auto file = historyFileOf(deckPath(), "own");
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    std::string bytes = testing_support::readFile(file);
    for (const char* grade : {"\tgood\t", "\thard\t"})
        for (auto at = bytes.find(grade); at != std::string::npos; at = bytes.find(grade))
            bytes.replace(at, 6, "\teasy\t");
    ASSERT_EQ(bytes.size(), before.st_size);
    const core::FileDescriptor descriptor(::open(file.c_str(), O_WRONLY | O_TRUNC));
    ASSERT_EQ(::write(descriptor.get(), bytes.data(), bytes.size()), before.st_size);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::futimens(descriptor.get(), times), 0);

    EXPECT_EQ(opened().memory(0).stability, first.memory(0).stability);
    EXPECT_NE(fromScratch().memory(0).stability, first.memory(0).stability);
}

} // namespace
