#pragma once

// A deck and a year of its history as a learner whose memory follows other parameters than the
// defaults would leave it: enough reviews to fit, written to the history folder beside the deck.
// Header only: the tests that use it link the review library; the support library does not.
#include "core/DeckLayout.h"
#include "core/LineList.h"
#include "review/CardIdentity.h"
#include "review/Fsrs.h"
#include "review/History.h"
#include "review/HistoryLine.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace testing_support {

// First memories twice to four times as stable as the defaults say, a steeper curve.
inline constexpr review::FsrsParameters kSimulatedLearner = {0.8,  3.0, 6.0,  25.0, 5.0, 1.2, 1.5,
                                                             0.02, 1.4, 0.25, 1.2,  2.5, 0.1, 0.4,
                                                             1.8,  0.4, 2.4,  0.7,  0.2, 0.1, 0.35};

// 2025-11-01 12:00 UTC: the year of reviews lies before any clock these tests run at.
inline constexpr review::Seconds kSimulationStart = 1'761'998'400;

// A deck of cards, all learned.
inline core::LineList simulatedDeck(int cards) {
    core::LineList deck;
    deck.append("学習者");
    deck.append("0");
    deck.append("12");
    for (int card = 0; card < cards; ++card) {
        deck.append(core::Text("単語 " + std::to_string(card)));
        deck.append(core::Text("word " + std::to_string(card)));
        deck.append("");
    }
    return deck;
}

// The deck's reviews, drawn (seeded) from the learner's recall on the days a schedule with the
// defaults sets, over a year. Reviews from forgetFrom on are all forgotten, as by a learner who
// stopped learning: the newest reviews then belie the older ones.
inline void writeSimulatedHistory(const std::filesystem::path& deckPath, const core::LineList& deck,
                                  review::Seconds forgetFrom = UINT32_MAX, std::uint64_t seed = 7) {
    const review::Fsrs learner(0.9, kSimulatedLearner);
    const review::Fsrs schedule(0.9);
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> uniform(0, 1);
    std::filesystem::create_directories(review::historyFolderOf(deckPath));
    std::ofstream file(review::historyFileOf(deckPath, "simulated"), std::ios::binary);
    file << review::kHistoryHeader << '\n';
    std::uint64_t id = 0;
    namespace layout = core::deck_layout;
    const int cards = layout::cardCount(static_cast<std::int32_t>(deck.count()));
    for (int card = 0; card < cards; ++card) {
        review::Review line;
        line.card = review::identityOf(deck.peek(layout::questionLine(card)),
                                       deck.peek(layout::answerLine(card)));
        line.answerMilliseconds = 1000;
        const auto write = [&](std::int32_t day, review::Grade grade) {
            line.time = kSimulationStart + static_cast<review::Seconds>(day) * 86'400;
            line.grade = line.time >= forgetFrom ? review::Grade::Again : grade;
            line.id = ++id;
            file << review::formatLine(line) << '\n';
        };
        std::int32_t day = static_cast<std::int32_t>(uniform(random) * 120);
        review::MemoryState truth = learner.next(std::nullopt, 0, review::Grade::Good);
        review::MemoryState scheduled = schedule.next(std::nullopt, 0, review::Grade::Good);
        write(day, review::Grade::Good);
        while (true) {
            const std::int32_t elapsed = schedule.intervalDays(scheduled.stability);
            day += elapsed;
            if (day >= 365)
                break;
            const bool recalled =
                uniform(random) < learner.retrievability(truth.stability, elapsed);
            const review::Grade grade = recalled ? review::Grade::Good : review::Grade::Again;
            write(day, grade);
            truth = learner.next(truth, elapsed, grade);
            scheduled = schedule.next(scheduled, elapsed, grade);
        }
    }
}

} // namespace testing_support
