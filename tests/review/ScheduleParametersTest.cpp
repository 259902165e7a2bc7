// The schedule with parameters other than the defaults: they change what it computes, and what
// the caches keep for one set is never taken for another.
#include "TemporaryFolder.h"
#include "TimeZone.h"
#include "core/DeckLayout.h"
#include "review/DeckFolder.h"
#include "review/HistoryAppend.h"
#include "review/HistoryLine.h"
#include "review/IsoTime.h"
#include "review/ScheduleCache.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace review;
using testing_support::TemporaryFolder;

FsrsParameters slowForgetter() {
    FsrsParameters w = kDefaultParameters;
    w[2] = 20;   // a first good lasts twenty days
    w[8] = 2.5;  // recalls strengthen more
    w[20] = 0.5; // a steeper curve
    return w;
}

TEST(ScheduleParameters, MoveTheCurveAndTheIntervals) {
    const Fsrs usual(0.8);
    const Fsrs other(0.8, slowForgetter());
    EXPECT_EQ(other.parameters(), slowForgetter());
    // Whatever the decay, the probability of recall is 0.9 when the days equal the stability,
    // and the steeper curve falls faster after.
    EXPECT_NEAR(other.retrievability(10, 10), 0.9, 1e-12);
    EXPECT_LT(other.retrievability(10, 30), usual.retrievability(10, 30));
    EXPECT_LT(other.intervalDays(100), usual.intervalDays(100));
    EXPECT_EQ(other.next(std::nullopt, 0, Grade::Good).stability, 20);
    FsrsParameters outside = kDefaultParameters;
    outside[9] = 0.9;
    EXPECT_THROW(Fsrs(0.9, outside), ParametersError);
    outside[9] = std::nan("");
    EXPECT_THROW(Fsrs(0.9, outside), ParametersError);
}

TEST(ScheduleParameters, AreKeptApartInTheCaches) {
    const review_testing::TimeZone zone("Asia/Tokyo");
    const TemporaryFolder folder;
    const std::filesystem::path deckPath = folder.path() / "deck.dat";
    core::LineList deck;
    deck.append("動物");
    deck.append("0");
    deck.append("12");
    for (const char* word : {"cat", "dog"}) {
        deck.append(core::Text(std::string("「") + word + "」"));
        deck.append(word);
        deck.append("");
    }
    std::uint64_t id = 0;
    for (const auto& [card, time, grade] :
         {std::tuple{0, "2026-01-01T20:00:00+09:00", Grade::Good},
          std::tuple{1, "2026-01-01T20:01:00+09:00", Grade::Easy},
          std::tuple{0, "2026-01-04T20:00:00+09:00", Grade::Good}}) {
        Review line;
        line.time = parseIsoTime(time).value();
        line.card = identityOf(deck.peek(core::deck_layout::questionLine(card)),
                               deck.peek(core::deck_layout::answerLine(card)));
        line.grade = grade;
        line.id = ++id;
        appendHistoryLine(historyFileOf(deckPath, "own"), formatLine(line));
    }
    const std::filesystem::path cache = folder.path() / "cache";
    const MergedHistory history = readHistory(historyFolderOf(deckPath));
    // Each opened twice in turn: the second open of each comes from what the caches kept.
    for (int round = 0; round < 2; ++round) {
        for (const FsrsParameters& w : {kDefaultParameters, slowForgetter()}) {
            const Fsrs fsrs(0.9, w);
            Schedule cached = openSchedule(deck, deckPath, fsrs, cache);
            const Schedule scratch(deck, history, fsrs, deckFolderOf(deckPath));
            for (std::int32_t card = 0; card < 2; ++card) {
                EXPECT_EQ(cached.memory(card).stability, scratch.memory(card).stability);
                EXPECT_EQ(cached.memory(card).dueDay, scratch.memory(card).dueDay);
            }
        }
    }
    const DeckFolder alone = deckFolderOf(deckPath);
    EXPECT_NE(Schedule(deck, history, Fsrs(0.9, slowForgetter()), alone).memory(0).dueDay,
              Schedule(deck, history, Fsrs(), alone).memory(0).dueDay);
}

} // namespace
