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
    const Fsrs fsrs;
    for (const PublishedSequence& sequence : sequences) {
        std::optional<MemoryState> state;
        for (const Step& step : sequence.steps)
            state = fsrs.next(state, step.elapsedDays, step.grade);
        expectFourFigures(state->stability, sequence.stability, "stability", sequence.source);
        expectFourFigures(state->difficulty, sequence.difficulty, "difficulty", sequence.source);
    }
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
        EXPECT_NE(std::string(error.what()).find("0.70 から 0.97"), std::string::npos);
    }
}

} // namespace
