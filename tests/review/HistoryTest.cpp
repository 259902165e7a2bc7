#include "review/History.h"

#include "TemporaryFolder.h"
#include "TimeZone.h"
#include "review/HistoryAppend.h"
#include "review/HistoryLine.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace review;
using testing_support::readFile;
using testing_support::TemporaryFolder;
using testing_support::writeFile;

const CardIdentity kCat = identityOf("猫", "cat");
const CardIdentity kDog = identityOf("犬", "dog");

Review reviewOf(const CardIdentity& card, Seconds time, Grade grade, std::uint64_t id) {
    Review review;
    review.time = time;
    review.card = card;
    review.grade = grade;
    review.answerMilliseconds = 1500;
    review.id = id;
    return review;
}

bool mentions(const MergedHistory& history, const std::string& words) {
    for (const std::string& problem : history.problems) {
        if (problem.find(words) != std::string::npos)
            return true;
    }
    return false;
}

class History : public ::testing::Test {
protected:
    std::filesystem::path folder() const { return scratch / "pelnaro-history"; }
    std::filesystem::path file(const char* name) const { return folder() / name; }

    TemporaryFolder scratch;
    review_testing::TimeZone zone{"Asia/Tokyo"};
};

TEST_F(History, LinesAreWrittenAsDocumentedAndReadBack) {
    Review withExtra = reviewOf(kDog, 1767574800, Grade::Hard, 0x0123456789abcdefULL);
    withExtra.extra = "wrong=2";
    appendHistoryLine(file("reviews-a.tsv"), formatLine(withExtra));
    appendHistoryLine(file("reviews-a.tsv"),
                      formatLine(reviewOf(kCat, 1767574700, Grade::Again, 7)));
    appendHistoryLine(file("reviews-a.tsv"), formatLine(Carry{{1767574900, kCat, kDog}, 8}));

    EXPECT_EQ(readFile(file("reviews-a.tsv")), "pelnaro-review-history\t1\n"
                                               "2026-01-05T10:00:00+09:00\t" +
                                                   toHex(kDog) +
                                                   "\thard\t1500\t0123456789abcdef\twrong=2\n"
                                                   "2026-01-05T09:58:20+09:00\t" +
                                                   toHex(kCat) +
                                                   "\tagain\t1500\t0000000000000007\n"
                                                   "2026-01-05T10:01:40+09:00\t" +
                                                   toHex(kCat) + " -> " + toHex(kDog) +
                                                   "\t0000000000000008\n");
    const auto parsed = parseLine(formatLine(withExtra));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(std::get<Review>(*parsed).extra, "wrong=2");

    const MergedHistory history = readHistory(folder());
    EXPECT_TRUE(history.problems.empty());
    ASSERT_EQ(history.reviews.size(), 2u);
    // In the order of time, whatever the order of the lines.
    EXPECT_EQ(history.identities[history.reviews[0].identity()], kCat);
    EXPECT_EQ(history.reviews[0].grade(), Grade::Again);
    EXPECT_EQ(history.identities[history.reviews[1].identity()], kDog);
    EXPECT_EQ(history.reviews[1].grade(), Grade::Hard);
    ASSERT_EQ(history.carries.size(), 1u);
    EXPECT_EQ(history.carries[0].to, kDog);
}

// The deck editor's moves and deletions: lines of their own, read apart from the reviews, so the
// schedule, the statistics and the fitting never count one. A malformed one is a bad line.
TEST_F(History, EditorEventLinesAreReadApartFromTheReviews) {
    const std::string cat = toHex(kCat);
    const struct {
        EditorEvent event;
        std::string line;
    } cases[] = {
        {{{1767574800, kCat, CardEventKind::Learned}, 1},
         "2026-01-05T10:00:00+09:00\t" + cat + "\tlearned\t0000000000000001"},
        {{{1767574801, kCat, CardEventKind::Unlearned}, 2},
         "2026-01-05T10:00:01+09:00\t" + cat + "\tunlearned\t0000000000000002"},
        {{{1767574802, kDog, CardEventKind::Deleted}, 0xfedcba9876543210ULL},
         "2026-01-05T10:00:02+09:00\t" + toHex(kDog) + "\tdeleted\tfedcba9876543210"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatLine(c.event), c.line);
        const auto parsed = parseLine(c.line);
        ASSERT_TRUE(parsed && std::holds_alternative<EditorEvent>(*parsed)) << c.line;
        const EditorEvent& read = std::get<EditorEvent>(*parsed);
        EXPECT_EQ(
            std::tuple(read.event.time, read.event.card, read.event.kind, read.id),
            std::tuple(c.event.event.time, c.event.event.card, c.event.event.kind, c.event.id));
        appendHistoryLine(file("reviews-a.tsv"), c.line);
    }
    for (const std::string& wrong :
         {"2026-01-05T10:00:00+09:00\t" + cat + "\tdeleted",
          "2026-01-05T10:00:00+09:00\t" + cat + "\tdeleted\t1\tx",
          "2026-01-05T10:00:00+09:00\t" + cat + "\tdeleted\t0000000000000001\tx=1"})
        EXPECT_FALSE(parseLine(wrong)) << wrong;
    appendHistoryLine(file("reviews-a.tsv"),
                      formatLine(reviewOf(kCat, 1767574900, Grade::Good, 4)));

    const MergedHistory history = readHistory(folder());
    EXPECT_TRUE(history.problems.empty());
    ASSERT_EQ(history.reviews.size(), 1u);
    ASSERT_EQ(history.events.size(), 3u);
    EXPECT_EQ(history.events[1].kind, CardEventKind::Unlearned);
    EXPECT_EQ(history.events[2].card, kDog);
}

// How a program without the editor's event lines reads a file that has them: a line of a kind
// it does not know is counted out as one it cannot read, and every other line is read.
TEST_F(History, ALineOfAKindNotKnownIsCountedOutAndTheRestRead) {
    std::filesystem::create_directories(folder());
    writeFile(file("reviews-a.tsv"),
              "pelnaro-review-history\t1\n" +
                  formatLine(reviewOf(kCat, 1767574800, Grade::Good, 1)) + "\n" +
                  "2026-01-05T10:00:01+09:00\t" + toHex(kCat) + "\tsuspended\t0000000000000002\n" +
                  formatLine(reviewOf(kDog, 1767574802, Grade::Good, 3)) + "\n");
    const MergedHistory history = readHistory(folder());
    EXPECT_EQ(history.reviews.size(), 2u);
    EXPECT_TRUE(mentions(history, "1 行が履歴の行として読めません (3 行目)"));
}

TEST_F(History, ATornLastLineIsReportedAndTheNextAppendStartsAfreshLine) {
    const std::string good = formatLine(reviewOf(kCat, 1767574800, Grade::Good, 1));
    std::filesystem::create_directories(folder());
    writeFile(file("reviews-a.tsv"),
              "pelnaro-review-history\t1\n" + good + "\n" + good.substr(0, 30));
    MergedHistory history = readHistory(folder());
    EXPECT_EQ(history.reviews.size(), 1u);
    EXPECT_TRUE(mentions(history, "最後の行 (3 行目) が途中で切れています"));

    appendHistoryLine(file("reviews-a.tsv"),
                      formatLine(reviewOf(kDog, 1767578400, Grade::Easy, 2)));
    history = readHistory(folder());
    EXPECT_EQ(history.reviews.size(), 2u);
    EXPECT_TRUE(mentions(history, "1 行が履歴の行として読めません (3 行目)"));
    EXPECT_FALSE(mentions(history, "途中で切れています"));
}

TEST_F(History, BadFilesAreReportedAndTheRestIsRead) {
    appendHistoryLine(file("reviews-a.tsv"),
                      formatLine(reviewOf(kCat, 1767574800, Grade::Good, 1)));
    const std::string later = formatLine(reviewOf(kDog, 1767578400, Grade::Good, 2));
    writeFile(file("binary.tsv"), std::string("\x7f"
                                              "ELF\0\0\x01\x02",
                                              8));
    writeFile(file("newer.tsv"), "pelnaro-review-history\t2\n" + later + "\n");
    writeFile(file("other.tsv"), "question\tanswer\n");
    writeFile(file("empty.tsv"), "");
    writeFile(file("notes.txt"), "not read at all");
    writeFile(file("mixed.tsv"), "pelnaro-review-history\t1\n" + later + "\nrubbish\n" +
                                     std::string("\0\0\n", 3) + later.substr(0, 20) + "\t" +
                                     later.substr(20) + "\n");
    std::filesystem::create_directories(file("folder.tsv"));

    const MergedHistory history = readHistory(folder());
    EXPECT_EQ(history.reviews.size(), 2u);
    EXPECT_TRUE(mentions(history, "binary.tsv は復習の履歴のファイルではありません"));
    EXPECT_TRUE(mentions(history, "other.tsv は復習の履歴のファイルではありません"));
    EXPECT_TRUE(mentions(history, "newer.tsv は新しい版 (2) のプログラムが書いた履歴です"));
    EXPECT_TRUE(mentions(history, "mixed.tsv の 3 行が履歴の行として読めません (3、4、5 行目)"));
    EXPECT_TRUE(mentions(history, "folder.tsv を読めません"));
    EXPECT_EQ(history.problems.size(), 5u);
    EXPECT_EQ(readFile(file("newer.tsv")), "pelnaro-review-history\t2\n" + later + "\n");
}

TEST_F(History, TwoComputersMergedByCopyingFilesGiveEveryReviewOnce) {
    // Each computer writes its own file in its own copy of the deck's folder.
    const TemporaryFolder other;
    const auto otherFile = other / "pelnaro-history" / "reviews-b.tsv";
    for (int i = 0; i < 3; ++i) {
        appendHistoryLine(file("reviews-a.tsv"),
                          formatLine(reviewOf(kCat, 1767574800 + i * 86400, Grade::Good, 10 + i)));
        appendHistoryLine(otherFile,
                          formatLine(reviewOf(kDog, 1767574800 + i * 86400, Grade::Hard, 20 + i)));
    }
    // The folders meet: the other computer's file comes over, and a stale copy of this
    // computer's own file, shorter by a line, is copied in beside it too.
    std::filesystem::copy_file(otherFile, file("reviews-b.tsv"));
    const std::string own = readFile(file("reviews-a.tsv"));
    writeFile(file("reviews-a (conflicted copy).tsv"),
              own.substr(0, own.rfind('\n', own.size() - 2) + 1));

    const MergedHistory history = readHistory(folder());
    EXPECT_TRUE(history.problems.empty());
    ASSERT_EQ(history.reviews.size(), 6u);
    std::vector<std::uint64_t> ids;
    for (const auto& entry : history.reviews)
        ids.push_back(entry.id);
    EXPECT_EQ(ids, (std::vector<std::uint64_t>{10, 20, 11, 21, 12, 22}));
}

TEST_F(History, AKillDuringAppendsLosesNoEarlierReview) {
    appendHistoryLine(file("reviews-a.tsv"),
                      formatLine(reviewOf(kCat, 1767574800, Grade::Good, 1)));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (std::uint64_t id = 2;; ++id) {
            Review review = reviewOf(kCat, 1767574800 + static_cast<Seconds>(id), Grade::Good, id);
            review.extra = "note=" + std::string(4000, 'x'); // long lines widen the window
            appendHistoryLine(file("reviews-a.tsv"), formatLine(review));
        }
    }
    ::usleep(200 * 1000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    const std::string bytes = readFile(file("reviews-a.tsv"));
    const auto completeLines = std::count(bytes.begin(), bytes.end(), '\n') - 1;
    MergedHistory history = readHistory(folder());
    ASSERT_GE(completeLines, 2);
    EXPECT_EQ(static_cast<std::int64_t>(history.reviews.size()), completeLines);
    for (std::size_t i = 0; i < history.reviews.size(); ++i)
        EXPECT_EQ(history.reviews[i].id, i + 1);

    appendHistoryLine(file("reviews-a.tsv"),
                      formatLine(reviewOf(kDog, 1777574800, Grade::Easy, 99)));
    history = readHistory(folder());
    EXPECT_EQ(static_cast<std::int64_t>(history.reviews.size()), completeLines + 1);
    EXPECT_EQ(history.reviews.back().id, 99u);
}

TEST_F(History, AReviewMoreThanADayAheadOfTheClockIsLeftOutAndNamedWithItsLine) {
    const Seconds now = 1767574800; // 2026-01-05T10:00:00+09:00
    for (const auto& [time, id] :
         {std::pair{now - 3600, 1}, {now + 86400, 2}, {now + 86401, 3}, {now + 400 * 86400, 4}})
        appendHistoryLine(file("reviews-wrong-clock.tsv"),
                          formatLine(reviewOf(kCat, time, Grade::Good, id)));

    MergedHistory history = readHistory(folder(), nullptr, now);
    ASSERT_EQ(history.reviews.size(), 2u); // a day ahead is still taken
    EXPECT_EQ(history.reviews.back().id, 2u);
    ASSERT_EQ(history.problems.size(), 1u);
    EXPECT_TRUE(mentions(history, "reviews-wrong-clock.tsv の 2 件の復習 (4、5 行目、早いもので "
                                  "2026-01-06T10:00:01+09:00) はこのコンピューターの時計より"));
    EXPECT_TRUE(mentions(history, "時計を確かめてください"));
    EXPECT_EQ(history.times.latestTaken, now + 86400);
    EXPECT_EQ(history.times.earliestLeftOut, now + 86401);
    EXPECT_TRUE(history.times.sameAt(now));
    EXPECT_FALSE(history.times.sameAt(now + 1));
    EXPECT_FALSE(history.times.sameAt(now - 1));

    // Once the clock has come that far, the review counts like any other.
    history = readHistory(folder(), nullptr, now + 2 * 86400);
    EXPECT_EQ(history.reviews.size(), 3u);
    EXPECT_EQ(history.problems.size(), 1u);
}

TEST_F(History, AFileConvertedToCrLfLineEndsReadsAsBefore) {
    const std::string line = formatLine(reviewOf(kCat, 1767574800, Grade::Good, 1));
    std::filesystem::create_directories(folder());
    writeFile(file("reviews-a.tsv"), "pelnaro-review-history\t1\r\n" + line + "\r\n");
    const MergedHistory history = readHistory(folder());
    EXPECT_TRUE(history.problems.empty());
    EXPECT_EQ(history.reviews.size(), 1u);
}

} // namespace

namespace {

// A file is read a piece at a time: lines that straddle two pieces, a CR LF split between them
// and a line longer than a piece all read as they would whole.
TEST_F(History, LinesAcrossThePiecesOfALargeFileReadAsInASmallOne) {
    std::string text = std::string(kHistoryHeader) + "\n";
    constexpr int kReviews = 9000;
    const Seconds first = 1767225600;
    for (int i = 0; i < kReviews; ++i) {
        text += formatLine(reviewOf(i % 2 ? kCat : kDog, first + i, Grade::Good, i + 1));
        text += i % 3 ? "\n" : "\r\n";
        if (i == 4000)
            text += std::string(300 * 1024, 'x') + "\n";
    }
    std::filesystem::create_directories(folder());
    writeFile(file("reviews-a.tsv"), text);
    std::vector<FileExtent> extents;
    const MergedHistory history = readHistory(folder(), &extents, first + kReviews);
    ASSERT_EQ(history.reviews.size(), static_cast<std::size_t>(kReviews));
    for (int i = 0; i < kReviews; ++i) {
        const MergedHistory::Entry& entry = history.reviews[static_cast<std::size_t>(i)];
        EXPECT_EQ(entry.time, static_cast<std::uint32_t>(first + i));
        EXPECT_EQ(history.identities[static_cast<std::size_t>(entry.identity())],
                  i % 2 ? kCat : kDog);
    }
    ASSERT_EQ(history.problems.size(), 1u);
    EXPECT_TRUE(mentions(history, "1 行が履歴の行として読めません (4003 行目)"));
    ASSERT_EQ(extents.size(), 1u);
    EXPECT_EQ(extents[0].lines, kReviews + 2);
    EXPECT_EQ(extents[0].bytes, text.size());
    Xxh64Stream whole;
    whole.add(text);
    EXPECT_EQ(extents[0].counted.digest(), whole.digest());
}

} // namespace
