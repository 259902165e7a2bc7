#include "review/Fsrs.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using review::Fsrs;
using review::Grade;
using review::MemoryState;

struct Step {
    int elapsedDays;
    Grade grade;
};

struct PublishedSequence {
    const char* source;
    std::vector<Step> steps;
    double stability;
    double difficulty;
};

// Four significant figures, as the reference implementations publish their states.
void expectFourFigures(double actual, double expected, const char* what, const char* source) {
    EXPECT_LE(std::abs(actual - expected), std::abs(expected) * 5e-5)
        << what << " of " << source << ": " << actual << " against " << expected;
}

void expectReplays(const std::vector<PublishedSequence>& sequences) {
    const Fsrs fsrs;
    for (const PublishedSequence& sequence : sequences) {
        std::optional<MemoryState> state;
        for (const Step& step : sequence.steps)
            state = fsrs.next(state, step.elapsedDays, step.grade);
        expectFourFigures(state->stability, sequence.stability, "stability", sequence.source);
        expectFourFigures(state->difficulty, sequence.difficulty, "difficulty", sequence.source);
    }
}

TEST(Fsrs, ReplaysThePublishedReviewSequences) {
    const std::vector<PublishedSequence> sequences = {
        // fsrs-rs, inference test_memory_state; the same sequence and figures in ts-fsrs,
        // FSRS-6.test.ts, "memory state[short-term]" and "memory state using next_state".
        {"fsrs-rs test_memory_state",
         {{0, Grade::Again},
          {0, Grade::Good},
          {1, Grade::Good},
          {3, Grade::Good},
          {8, Grade::Good},
          {21, Grade::Good}},
         53.62691,
         6.3574867},
        // ts-fsrs, FSRS-6.test.ts, "first repeat": the state after one review of each grade.
        {"ts-fsrs first repeat, again", {{0, Grade::Again}}, 0.212, 6.4133},
        {"ts-fsrs first repeat, hard", {{0, Grade::Hard}}, 1.2931, 5.11217071},
        {"ts-fsrs first repeat, good", {{0, Grade::Good}}, 2.3065, 2.11810397},
        {"ts-fsrs first repeat, easy", {{0, Grade::Easy}}, 8.2956, 1.0},
    };
    expectReplays(sequences);
}

TEST(Fsrs, ASameDayHardNeverLowersStability) {
    // Worked out by hand, outside this program, from the formulas of ts-fsrs 5.x as of 5.3
    // (packages/fsrs/src/algorithm.ts, next_state) with the default parameters; fsrs-rs 6.x has
    // the same rule (stability_short_term). FSRS-6 as first released gave a same-day hard less
    // stability: 256.3 instead of 642.0 in the first case, so the card came back 386 days early.
    const std::vector<PublishedSequence> sequences = {
        {"good after 200 days, then hard the same day",
         {{0, Grade::Good},
          {31, Grade::Good},
          {119, Grade::Good},
          {200, Grade::Good},
          {0, Grade::Hard}},
         642.047371,
         4.73915102},
        {"a first hard, then hard again", {{0, Grade::Hard}, {0, Grade::Hard}}, 1.2931, 6.74045951},
        {"a first again, then hard twice",
         {{0, Grade::Again}, {0, Grade::Hard}, {0, Grade::Hard}},
         0.212,
         8.39479117},
        {"hard three times after a good",
         {{0, Grade::Good}, {5, Grade::Good}, {0, Grade::Hard}, {0, Grade::Hard}, {0, Grade::Hard}},
         18.1678502,
         7.66103176},
        {"a lapse, then hard and good the same day, hard three days on",
         {{0, Grade::Good},
          {1, Grade::Again},
          {0, Grade::Hard},
          {0, Grade::Good},
          {3, Grade::Hard}},
         2.12354145,
         8.81855160},
        {"hard after ten days, hard and easy the same day",
         {{0, Grade::Easy}, {10, Grade::Hard}, {0, Grade::Hard}, {0, Grade::Easy}},
         43.1187086,
         4.66087764},
        // "again" on the same day still lowers it, as before.
        {"good, then again the same day",
         {{0, Grade::Good}, {0, Grade::Again}},
         0.775083983,
         7.39450274},
    };
    expectReplays(sequences);
}

TEST(Fsrs, RetrievabilityFollowsThePublishedCurve) {
    const Fsrs fsrs;
    // ts-fsrs, FSRS-6.test.ts, "get retrievability": a first "easy", eight days on.
    expectFourFigures(fsrs.retrievability(8.2956, 8), 0.9024733, "retrievability",
                      "ts-fsrs get retrievability");
    EXPECT_DOUBLE_EQ(fsrs.retrievability(5.0, 0), 1.0);
    EXPECT_NEAR(fsrs.retrievability(5.0, 5), 0.9, 1e-12);
}

TEST(Fsrs, IntervalKeepsTheDesiredRetention) {
    const Fsrs usual;
    EXPECT_EQ(usual.intervalDays(10.0), 10); // stability is the interval at 0.9
    EXPECT_EQ(usual.intervalDays(0.01), 1);
    EXPECT_EQ(usual.intervalDays(1e6), Fsrs::kMaximumInterval);
    for (const double retention : {0.70, 0.80, 0.97}) {
        const Fsrs fsrs(retention);
        const int days = fsrs.intervalDays(50.0);
        EXPECT_NEAR(fsrs.retrievability(50.0, days), retention, 0.005) << retention;
    }
    EXPECT_GT(Fsrs(0.80).intervalDays(50.0), Fsrs(0.95).intervalDays(50.0));
}

TEST(Fsrs, RefusesARetentionOutsideItsRange) {
    for (const double retention : {0.69, 0.98, 0.0, 1.0, std::nan("")})
        EXPECT_THROW(Fsrs{retention}, review::RetentionError) << retention;
    try {
        Fsrs{0.5};
    } catch (const review::RetentionError& error) {
        EXPECT_NE(std::string(error.what()).find("0.70〜0.97"), std::string::npos);
    }
}

} // namespace
